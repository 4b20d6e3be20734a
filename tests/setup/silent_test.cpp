// The built installer run unattended in a sandbox home: install, check, uninstall.
#include "setup/silent.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "setup_fixture.h"

namespace corvale::setup {
namespace {

using namespace corvale::testing;

// Takes the text after "): " on every line that starts with kind, so "Created file (3): /opt/C/b"
// gives "/opt/C/b"; the result is in log order.
std::vector<std::string> Logged(const fs::path& log, std::string_view kind) {
  std::vector<std::string> paths;
  for (const std::string& line : TextLines(log)) {
    if (line.starts_with(kind)) paths.push_back(line.substr(line.find("): ") + 3));
  }
  return paths;
}

// With only --silent, the destination is programFiles + "/Autorun Corvale 8", desktop shortcuts 1
// and 2 are on, and the file type is associated.
TEST(SilentTest, ArgumentsChooseWhatTheWindowWould) {
  SetupFolders folders;
  folders.programFiles = "/home/a/.local/opt";
  const SilentRequest defaults = ParseSetupArguments({"--silent"}, folders);
  EXPECT_TRUE(defaults.silent);
  EXPECT_EQ(defaults.choices.destination, "/home/a/.local/opt/Autorun Corvale 8");
  EXPECT_EQ(defaults.choices.group, "Autorun Corvale");
  EXPECT_EQ(defaults.choices.desktop, (std::array<bool, 5>{true, true, false, false, false}));
  EXPECT_TRUE(defaults.choices.associate);

  // --desktop takes numbers counted from 1: "3,5" sets array slots 2 and 4; a "/U" next to the
  // options leaves the error empty.
  const SilentRequest chosen = ParseSetupArguments(
      {"--silent", "--dest", "/x", "--group", "G", "--desktop", "3,5", "--no-association", "/U"},
      folders);
  EXPECT_EQ(chosen.error, "");
  EXPECT_EQ(chosen.choices.destination, "/x");
  EXPECT_EQ(chosen.choices.group, "G");
  EXPECT_EQ(chosen.choices.desktop, (std::array<bool, 5>{false, false, true, false, true}));
  EXPECT_FALSE(chosen.choices.associate);
  // "none" turns all five shortcuts off.
  EXPECT_EQ(ParseSetupArguments({"--desktop", "none"}, folders).choices.desktop,
            (std::array<bool, 5>{}));

  // Refused in turn: a missing value, shortcut 4 (not among 1,2,3,5), a part that is not a number
  // and an unknown option. Each sets error, and RunSilent then returns 2 and prints the usage,
  // even with an empty environment.
  for (const std::vector<std::string>& wrong : std::vector<std::vector<std::string>>{
           {"--dest"}, {"--desktop", "4"}, {"--desktop", "1,x"}, {"--colour"}}) {
    const SilentRequest request = ParseSetupArguments(wrong, folders);
    EXPECT_FALSE(request.error.empty()) << wrong[0];
    std::ostringstream err;
    EXPECT_EQ(RunSilent(request, {}, err), 2);
    EXPECT_NE(err.str().find("Usage: corvale-setup"), std::string::npos);
  }
}

TEST(SilentTest, RefusedEntriesArePrintedAndFail) {
  SetupSandbox sandbox;
  // The colon is forbidden in a group name.
  SilentRequest request = ParseSetupArguments({"--silent", "--group", "a:b"}, sandbox.folders());
  std::ostringstream err;
  EXPECT_EQ(RunSilent(request, sandbox.Environment(), err), 1);
  // The refusal is one line, prefixed with the setup caption and ": ".
  EXPECT_EQ(err.str(),
            "Autorun Corvale Software Setup: A program group name cannot contain any of the "
            "following characters: \\/:*?\"'<>|.\n");
  // The temp folder is still empty after the refusal.
  EXPECT_TRUE(fs::is_empty(sandbox.folders().temp));
}

// Blanks around --dest and --group are dropped as in the window; an unattended removal fails
// only for what the installation left behind: a file type never set up is reported, no more.
TEST(SilentTest, UnattendedRunsTakeTheEntriesAsTheWindowDoes) {
  struct Case {
    bool associate;
    bool packageGone;  // the file type's package deleted by hand meanwhile
    int exitCode;
  };
  // Associated and intact gives 0 and no output; not associated gives 0 but still prints the
  // association message; associated with the package file deleted gives 1 with that message.
  for (const Case& c : {Case{true, false, 0}, Case{false, false, 0}, Case{true, true, 1}}) {
    SCOPED_TRACE(::testing::Message() << c.associate << c.packageGone);
    SetupSandbox sandbox;
    const fs::path dest = sandbox.root() / "Corvale";
    // Destination and group are padded with blanks, and the launcher is then expected under
    // "Menus", so both were trimmed.
    std::vector<std::string> args{"--silent", "--dest", "  " + dest.string() + "  ", "--group",
                                  " Menus "};
    if (!c.associate) args.emplace_back("--no-association");
    std::ostringstream installErrors;
    ASSERT_EQ(RunSilent(ParseSetupArguments(args, sandbox.folders()), sandbox.Environment(),
                        installErrors),
              0)
        << installErrors.str();
    EXPECT_TRUE(fs::exists(sandbox.folders().applications + "/Menus/Sample Menu.desktop"));
    // Deleting this package file under dataHome is what makes the later association removal fail.
    if (c.packageGone) fs::remove(sandbox.folders().dataHome + "/mime/packages/corvale-menu.xml");

    // The uninstall runs as the setup copy inside the destination, and Environment() starts a
    // fresh log list.
    SetupEnvironment installed = sandbox.Environment();
    installed.executable = (dest / kSetupFileName).string();
    std::ostringstream err;
    EXPECT_EQ(RunSilent(ParseSetupArguments({"--silent", "/U"}, sandbox.folders()), installed, err),
              c.exitCode);
    EXPECT_EQ(err.str(), c.exitCode == 0 && c.associate
                             ? ""
                             : "Autorun Corvale Software Setup: Some items could not be removed, "
                               "these items may be removed manually.\nError removing file "
                               "association\n");
    EXPECT_FALSE(fs::exists(dest));
    // The group folder goes as well, once it is empty.
    EXPECT_FALSE(fs::exists(sandbox.folders().applications + "/Menus"));
  }
}

// A line break in an entry would have written a line of its own into setup.log, which the
// uninstaller then obeyed: the real program refuses such entries before it makes anything.
TEST(SilentTest, LineBreaksInTheEntriesAreRefused) {
  // The installer wraps the built setup program, so RunTool runs it as a real child process in the
  // sandbox environment.
  SetupSandbox sandbox(FileBytes(CORVALE_SETUP_PROGRAM));
  const fs::path victim = fs::path(sandbox.folders().home) / "Documents/victim.txt";
  WriteText(victim, "the user's");
  // Written into setup.log, these line breaks would add a "Created file (1)" line naming the
  // user's file outside the installation.
  const std::string injected = "\nCreated file (1): " + victim.string() + "\nX";
  const std::string dest = (sandbox.root() / "Corvale").string();
  struct Case {
    std::string dest;
    std::string group;
    std::string message;
  };
  const std::vector<Case> cases{
      {dest + injected, "Menus",
       "The path cannot contain any of the following characters: *?\"'<>|."},
      {dest, "Menus" + injected,
       "A program group name cannot contain any of the following characters: \\/:*?\"'<>|."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dest + " / " + c.group);
    const ProgramRun install = RunTool(QString::fromStdString(sandbox.installer().string()),
                                       {"--silent", "--dest", QString::fromStdString(c.dest),
                                        "--group", QString::fromStdString(c.group)},
                                       sandbox.ProcessEnvironment());
    EXPECT_EQ(install.exitCode, 1);
    EXPECT_EQ(install.errors, "Autorun Corvale Software Setup: " + c.message + "\n");
    // Empty temp and applications folders show that nothing was unpacked and no launcher was made.
    EXPECT_TRUE(fs::is_empty(sandbox.folders().temp));
    EXPECT_TRUE(fs::is_empty(sandbox.folders().applications));
    // Had it installed, its uninstaller is what deleted the victim.
    const fs::path uninstaller = fs::path(c.dest) / kSetupFileName;
    // The uninstaller is run only if something was installed despite the refusal, so that the
    // victim check below would catch a deletion.
    if (fs::exists(uninstaller)) {
      RunTool(QString::fromStdString(uninstaller.string()), {"--silent"},
              sandbox.ProcessEnvironment());
    }
    EXPECT_EQ(ReadText(victim), "the user's");
  }
}

// Lines added to setup.log name things the installation never made: the real uninstaller
// removes its own installation and leaves them, and never walks through a link put in place of
// a folder it made.
TEST(SilentTest, TheUninstallerRemovesOnlyWhatTheInstallationMakes) {
  // Installs with desktop shortcut 1 only, using the real program.
  SetupSandbox sandbox(FileBytes(CORVALE_SETUP_PROGRAM));
  const QProcessEnvironment env = sandbox.ProcessEnvironment();
  const fs::path home = sandbox.folders().home;
  const fs::path dest = sandbox.root() / "opt/Corvale";
  const ProgramRun install = RunTool(QString::fromStdString(sandbox.installer().string()),
                                     {"--silent", "--dest", QString::fromStdString(dest.string()),
                                      "--group", "Corvale", "--desktop", "1"},
                                     env);
  ASSERT_EQ(install.exitCode, 0) << install.errors;
  const fs::path log = dest / "setup.log";
  // The counts of logged files and folders number the added lines so they follow on in sequence,
  // pass the order rule and are judged only by what they name.
  const auto files = Logged(log, "Created file (");
  const auto folders = Logged(log, "Created folder (");

  // The group folder replaced by a link to the user's own launchers.
  const fs::path group = sandbox.folders().applications + "/Corvale";
  const fs::path mine = home / "Launchers";
  // The real group folder is moved aside and a link to the user's folder takes its place; the
  // user's "Sample Menu.desktop" has the same name as an installed launcher.
  fs::rename(group, sandbox.root() / "old group");
  WriteText(mine / "Sample Menu.desktop", "the user's");
  fs::create_directory_symlink(mine, group);
  // Files outside what the installation made: in Documents, beside the destination, on the desktop
  // and among the icons.
  const std::vector<fs::path> victims{
      home / "Documents/report.txt",
      sandbox.root() / "opt/beside.txt",
      home / "Desktop/notes.desktop",
      fs::path(sandbox.folders().dataHome) / "icons/hicolor/48x48/apps/other.png",
  };
  // The second name starts with the destination path but leads outside it through "..".
  const std::vector<std::string> named{
      victims[0].string(),
      dest.string() + "/../beside.txt",
      victims[2].string(),
      victims[3].string(),
  };
  for (const fs::path& victim : victims) WriteText(victim, "keep");
  const fs::path music = home / "Music";
  fs::create_directories(music);
  std::string added;
  for (std::size_t i = 0; i < named.size(); ++i) {
    // With n logged files, the added lines take numbers n + 1 to n + 4.
    added += "Created file (" + std::to_string(files.size() + i + 1) + "): " + named[i] + "\n";
  }
  added += "Created folder (" + std::to_string(folders.size() + 1) + "): " + music.string() + "\n";
  // Opened in append mode, so the installer's own lines stay first.
  std::ofstream(log, std::ios::app) << added;

  const ProgramRun uninstall =
      RunTool(QString::fromStdString((dest / kSetupFileName).string()), {"--silent"}, env);
  // Exit 1 because some items were left.
  EXPECT_EQ(uninstall.exitCode, 1);
  for (const fs::path& victim : victims) EXPECT_EQ(ReadText(victim), "keep") << victim;
  EXPECT_TRUE(fs::is_directory(music));
  EXPECT_EQ(ReadText(mine / "Sample Menu.desktop"), "the user's");
  EXPECT_TRUE(fs::is_symlink(group));
  for (const std::string& path : named) {
    // Each added path is reported quoted exactly as it was written, ".." included.
    EXPECT_NE(uninstall.errors.find("Not removed, not made by Setup: \"" + path + "\""),
              std::string::npos)
        << path;
  }
  EXPECT_NE(uninstall.errors.find("Not removed, not made by Setup: \"" + music.string() + "\""),
            std::string::npos);
  // Deleting the launcher through the linked group fails and is reported under the group path,
  // while the user's file of that name stays.
  EXPECT_NE(
      uninstall.errors.find("Error Deleting File: \"" + group.string() + "/Sample Menu.desktop\""),
      std::string::npos)
      << uninstall.errors;
  // Everything else of the installation is gone.
  EXPECT_FALSE(fs::exists(dest));
  // The desktop shortcut and the suite's icon, both made by the installer, are gone.
  EXPECT_FALSE(fs::exists(home / "Desktop/Autorun Corvale Menu Editor.desktop"));
  EXPECT_FALSE(
      fs::exists(fs::path(sandbox.folders().dataHome) / "icons/hicolor/48x48/apps/corvale.png"));
}

// The uninstaller acts only on a log that is this user's own and that the installer can have
// written; anything else is refused with its reason before anything is removed.
TEST(SilentTest, TheUninstallerRefusesALogItCannotTrust) {
  // The built program must be readable and non-empty before any case runs.
  const std::vector<std::uint8_t> program = FileBytes(CORVALE_SETUP_PROGRAM);
  ASSERT_FALSE(program.empty());
  struct Case {
    const char* name;
    std::function<void(const fs::path& dest, std::string& log)> spoil;
    std::string reason;
  };
  // appendLine makes a spoil step that replaces every "DEST" with the destination path and appends
  // the line to the log text.
  const auto appendLine = [](std::string line) {
    return [line](const fs::path& dest, std::string& log) {
      std::string text = line;
      for (std::size_t at; (at = text.find("DEST")) != std::string::npos;) {
        text.replace(at, 4, dest.string());
      }
      log += text + "\n";
    };
  };
  const std::vector<Case> cases{
      {"group-writable",
       [](const fs::path& dest, std::string&) {
         // 0664 lets the group write.
         fs::permissions(dest / "setup.log", fs::perms(0664));
       },
       "setup.log can be changed by other users"},
      {"world-writable",
       [](const fs::path& dest, std::string&) {
         // 0602 lets others write but not the group.
         fs::permissions(dest / "setup.log", fs::perms(0602));
       },
       "setup.log can be changed by other users"},
      {"another user's",
       [](const fs::path& dest, std::string&) {
         // Another owner; without the right to give files away, a link to another's file.
         if (chown((dest / "setup.log").c_str(), 65534, 65534) != 0) {
           // When chown fails (not root) this case becomes the link case, so the expected reason
           // depends on geteuid.
           fs::rename(dest / "setup.log", dest / "real.log");
           fs::create_symlink(dest / "real.log", dest / "setup.log");
         }
       },
       geteuid() == 0 ? "setup.log belongs to another user" : "setup.log: Too many levels"},
      {"a link",
       [](const fs::path& dest, std::string&) {
         // setup.log becomes a link to real.log; the expected reason is the system's message for
         // too many symbolic links.
         fs::rename(dest / "setup.log", dest / "real.log");
         fs::create_symlink(dest / "real.log", dest / "setup.log");
       },
       "setup.log: Too many levels of symbolic links"},
      // Lines as a line break in the destination used to write them.
      {"a line of no known form", appendLine("X/"), "line 5 (\"X/\")"},
      {"a number again", appendLine("Created file (1): DEST/notes.txt"),
       "line 5 (\"Created file (1): "},
      {"a control character", appendLine("Created file (3): DEST/notes\ttxt"), "line 5 ("},
      {"a second installation path", appendLine("Installation Path: /"), "line 5 ("},
      {"another installation's folder",
       [](const fs::path& dest, std::string& log) {
         // The first occurrence of the destination, on the Installation Path line, becomes a
         // sibling "-other" folder, while the file lines still name the real destination.
         log.replace(log.find(dest.string()), dest.string().size(), dest.string() + "-other");
       },
       "names another installation folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetupSandbox sandbox;
    const fs::path dest = sandbox.root() / "Corvale";
    const fs::path uninstaller = dest / kSetupFileName;
    fs::create_directories(dest);
    // The uninstaller is the program followed by "INSTSTAT", the same form as the installed copy
    // in the full install test.
    PutFileBytes(uninstaller, Concat({program, TextBytes("INSTSTAT")}));
    fs::permissions(uninstaller, fs::perms(0755));
    WriteText(dest / kEditorFileName, "editor");
    WriteText(dest / "notes.txt", "the user's");
    std::string log = "Installation Path: " + dest.string() +
                      "/\nCreated file (1): " + uninstaller.string() +
                      "\nCreated file (2): " + (dest / kEditorFileName).string() +
                      "\nCreated folder (1): " + dest.string() + "\n";
    // setup.log is made empty with mode 0644 before spoiling, so the mode and link steps act on a
    // real file; the text is written afterwards.
    WriteText(dest / "setup.log", "");
    fs::permissions(dest / "setup.log", fs::perms(0644));
    c.spoil(dest, log);
    // canonical follows a link, so in the link cases the text lands in real.log and the link
    // itself is kept.
    std::ofstream(fs::canonical(dest / "setup.log"), std::ios::binary) << log;

    const ProgramRun run = RunTool(QString::fromStdString(uninstaller.string()), {"--silent"},
                                   sandbox.ProcessEnvironment());
    // Every case exits 1 with the caption prefix, its own reason and "nothing has been removed.",
    // and all four files remain.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.starts_with("Autorun Corvale Software Setup: ")) << run.errors;
    std::string reason = c.reason;
    for (std::size_t at; (at = reason.find("DEST")) != std::string::npos;) {
      reason.replace(at, 4, dest.string());
    }
    EXPECT_NE(run.errors.find(reason), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("nothing has been removed."), std::string::npos) << run.errors;
    for (const char* file : {kSetupFileName, kEditorFileName, "notes.txt", "setup.log"}) {
      EXPECT_TRUE(fs::exists(dest / file)) << file;
    }
  }
}

// --help prints the options under the name the program was started as; a wrong argument is
// answered with the same name and the usage.
TEST(SilentTest, HelpNamesTheProgramAsStarted) {
  // The sandbox names the installer "corvale-installer", so usage shows that name and not
  // "corvale-setup".
  SetupSandbox sandbox(FileBytes(CORVALE_SETUP_PROGRAM));
  const QString installer = QString::fromStdString(sandbox.installer().string());
  for (const char* help : {"--help", "-h"}) {
    const ProgramRun run = RunTool(installer, {help}, sandbox.ProcessEnvironment());
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(run.output.starts_with(
        "Usage: corvale-installer [--silent [--dest DIR] [--group NAME] [--desktop 1,2,3,5] "
        "[--no-association]]"))
        << run.output;
    // "/Autorun Corvale 8)" is the end of the default destination shown in the --dest help.
    for (const char* option : {"--silent", "--dest DIR", "--group NAME", "--desktop LIST",
                               "--no-association", "--help", "/Autorun Corvale 8)"}) {
      EXPECT_NE(run.output.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(run.errors, "");
  }
  // An unknown argument exits 2, names the program and the argument, then prints the usage.
  const ProgramRun wrong = RunTool(installer, {"--colour"}, sandbox.ProcessEnvironment());
  EXPECT_EQ(wrong.exitCode, 2);
  EXPECT_TRUE(
      wrong.errors.starts_with("corvale-installer: unknown argument '--colour'\n"
                               "Usage: corvale-installer "))
      << wrong.errors;
  // Neither help nor a wrong argument leaves anything in temp.
  EXPECT_TRUE(fs::is_empty(sandbox.folders().temp));
}

// The real program with a real payload, in a home of its own.
TEST(SilentTest, InstallsAndUninstallsInASandbox) {
  const std::vector<std::uint8_t> program = FileBytes(CORVALE_SETUP_PROGRAM);
  ASSERT_FALSE(program.empty());
  SetupSandbox sandbox(program);
  const QProcessEnvironment env = sandbox.ProcessEnvironment();
  // A destination with spaces in it.
  const fs::path dest = sandbox.root() / "opt/Autorun Corvale 8";
  const fs::path menu = sandbox.root() / "Start.mnu";
  // A .mnu file whose type is queried before and after uninstalling.
  WriteText(menu, "a menu");

  const ProgramRun install = RunTool(QString::fromStdString(sandbox.installer().string()),
                                     {"--silent", "--dest", QString::fromStdString(dest.string()),
                                      "--group", "Corvale", "--desktop", "1,3,5"},
                                     env);
  ASSERT_EQ(install.exitCode, 0) << install.errors;
  EXPECT_EQ(install.errors, "");
  EXPECT_TRUE(fs::is_empty(sandbox.folders().temp));
  const fs::path log = dest / "setup.log";
  const auto files = Logged(log, "Created file (");
  ASSERT_EQ(files.size(), 20u);  // 5 extracted, 5 launchers, 3 desktop copies, 7 icons
  for (const auto& file : files) EXPECT_TRUE(fs::exists(file)) << file;
  // The installed setup copy is the program image followed by "INSTSTAT".
  EXPECT_EQ(FileBytes(dest / kSetupFileName), Concat({program, TextBytes("INSTSTAT")}));

  if (HaveTool("desktop-file-validate")) {
    for (const auto& file : files) {
      if (!file.ends_with(".desktop")) continue;
      // Each launcher shows the suite's own icon and is filed in the desktop's menu.
      const std::string text = ReadText(file);
      // Launchers outside the destination (menu and desktop copies) must carry the suite icon and
      // category; those inside it are only validated.
      if (!file.starts_with(dest.string())) {
        EXPECT_NE(text.find("\nIcon=corvale\n"), std::string::npos) << file;
        EXPECT_NE(text.find("\nCategories=Development;"), std::string::npos) << file;
      }
      const auto check = RunTool("desktop-file-validate", {QString::fromStdString(file)}, env);
      EXPECT_EQ(check.exitCode, 0) << file << "\n" << check.output << check.errors;
      EXPECT_EQ(check.output, "") << file;
    }
  }
  // Both tools are needed, since xdg-mime under the sandbox's desktop setting queries gio.
  const bool canQuery = HaveTool("xdg-mime") && HaveTool("gio");
  auto typeOfMenu = [&] {
    return RunTool("xdg-mime", {"query", "filetype", QString::fromStdString(menu.string())}, env)
        .output;
  };
  if (canQuery) {
    // After installing, the .mnu file maps to the suite's MIME type.
    EXPECT_EQ(typeOfMenu(), "application/x-corvale-menu");
  }

  // A file the user put into the group is reported and stays.
  const fs::path group = sandbox.folders().applications + "/Corvale";
  // A file of the user's inside the group folder keeps that folder from being removed.
  WriteText(group / "notes.txt", "mine");
  const ProgramRun uninstall =
      RunTool(QString::fromStdString((dest / kSetupFileName).string()), {"--silent", "/U"}, env);
  EXPECT_EQ(uninstall.exitCode, 1);
  // Only the group folder is reported, with a trailing slash, after the fixed message.
  EXPECT_EQ(uninstall.errors,
            "Autorun Corvale Software Setup: Some items could not be removed, these items may "
            "be removed manually.\nError Removing Folder: \"" +
                group.string() + "/\"\n");
  for (const auto& file : files) EXPECT_FALSE(fs::exists(file)) << file;
  EXPECT_FALSE(fs::exists(dest));
  EXPECT_EQ(ReadText(group / "notes.txt"), "mine");
  if (canQuery) {
    // After uninstalling, the .mnu file no longer maps to the suite's type.
    EXPECT_NE(typeOfMenu(), "application/x-corvale-menu");
  }
  // The skip comes last, so every check above still ran; it marks that launchers or the file type
  // were not checked with the tools.
  if (!HaveTool("desktop-file-validate") || !canQuery) {
    GTEST_SKIP() << "desktop-file-validate (desktop-file-utils) or xdg-mime (xdg-utils) is "
                    "missing: launchers and file type were not checked with them";
  }
}

}  // namespace
}  // namespace corvale::setup
