// Launchers and the ".mnu" file type, checked with the desktop's own tools.
#include "setup/launchers.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QThread>
#include <cstdlib>
#include <optional>

#include "setup/fileassoc.h"
#include "setup/installer.h"
#include "setup_fixture.h"
#include "support/scripted_prompter.h"

namespace corvale::setup {
namespace {

using namespace corvale::testing;

TEST(LaunchersTest, ExecWordsAreQuotedByTheDesktopEntryRules) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"/U", "/U"},
      {"/opt/corvale/editor", "/opt/corvale/editor"},
      {"/opt/Autorun Corvale 8/Sample Menu", "\"/opt/Autorun Corvale 8/Sample Menu\""},
      {"/opt/a$b`c\"d\\e", "\"/opt/a\\$b\\`c\\\"d\\\\e\""},
      {"/opt/100%", "/opt/100%%"},
      {"/opt/it's (new)", "\"/opt/it's (new)\""},
      {"", "\"\""},
  };
  for (const auto& [word, quoted] : cases) EXPECT_EQ(QuoteExecArgument(word), quoted) << word;
  // The backslash is doubled and the newline is written as \n, so a value stays on the entry's one
  // line.
  EXPECT_EQ(EscapeEntryValue("a\\b\nc"), "a\\\\b\\nc");
  // The space is written as %20 and "#" as %23, so the "#" is not read as the start of a fragment.
  EXPECT_EQ(FileUrl("/opt/Autorun Corvale 8/Help #1.html"),
            "file:///opt/Autorun%20Corvale%208/Help%20%231.html");
}

// Programs are started, documents and web pages opened as links; a missing target gives none.
TEST(LaunchersTest, EachKindOfTargetGetsItsEntry) {
  // A scratch installation folder whose name contains spaces, so the Exec lines below must quote
  // or percent-encode it.
  SetupSandbox sandbox;
  const fs::path dest = sandbox.root() / "Autorun Corvale 8";
  fs::create_directories(dest);
  for (const auto& file : ProductFiles()) PutFileBytes(dest / file.name, file.content);
  // Only the editor and the setup image are made executable; the help page is left as a document.
  fs::permissions(dest / kEditorFileName, fs::perms(0755));
  PutFileBytes(dest / kSetupFileName, TextBytes("image"));
  fs::permissions(dest / kSetupFileName, fs::perms(0755));

  // Only the opening quote is here; the Exec word closes it after the file name in the expected
  // text.
  const std::string quotedDest = "\"" + dest.string();
  // The extra argument "/U" follows the quoted program. Terminal=false appears in this program
  // entry but not in the help page's entry below.
  EXPECT_EQ(LauncherText((dest / kSetupFileName).string(), "Autorun Corvale Software Uninstall",
                         "/U", "Development;"),
            "[Desktop Entry]\nType=Application\nName=Autorun Corvale Software Uninstall\n"
            "Exec=" +
                quotedDest +
                "/Autorun Corvale Software Setup\" /U\n"
                "Icon=corvale\nTerminal=false\nCategories=Development;\n");
  // Documents are opened by their address; "%" is doubled in Exec.
  EXPECT_EQ(LauncherText((dest / kHelpFileName).string(), "Autorun Corvale Help", "",
                         "Development;Documentation;"),
            "[Desktop Entry]\nType=Application\nName=Autorun Corvale Help\nExec=xdg-open file://" +
                sandbox.root().string() +
                "/Autorun%%20Corvale%%208/Autorun%%20Corvale%%20Help.html\nIcon=corvale\n"
                "Categories=Development;Documentation;\n");
  // An entry of the installation: its own command, or its link's address opened.
  const std::vector<std::pair<std::string, std::string>> entries{
      {"Type=Application\nName=Online\nExec=xdg-open https://corvale.org/\n",
       "Exec=xdg-open https://corvale.org/\n"},
      {"Type=Link\nName=Online\nURL=https://corvale.org/a b\n",
       "Exec=xdg-open \"https://corvale.org/a b\"\n"},
      {"Type=Link\nName=Online\n", ""},
  };
  // The three online entry forms: an Application entry's Exec is copied; a Link's URL is opened
  // with xdg-open and quoted because it has a space; a Link with no URL gives no launcher text at
  // all.
  for (const auto& [entry, exec] : entries) {
    SCOPED_TRACE(entry);
    WriteText(dest / kOnlineFileName, "[Desktop Entry]\n" + entry);
    EXPECT_EQ(LauncherText((dest / kOnlineFileName).string(), "Autorun Corvale Online", "",
                           "Development;"),
              exec.empty() ? ""
                           : "[Desktop Entry]\nType=Application\nName=Autorun Corvale Online\n" +
                                 exec + "Icon=corvale\nCategories=Development;\n");
  }
  // A target that does not exist gives empty text.
  EXPECT_EQ(LauncherText((dest / "missing").string(), "Missing", "", "Development;"), "");
  std::string error;
  // CreateShortcut still returns true for a missing target but writes no file, so a missing target
  // is skipped rather than reported as an error.
  EXPECT_TRUE(CreateShortcut((dest / "missing").string(), (dest / "Missing.desktop").string(),
                             "Missing", "", "Development;", error));
  EXPECT_FALSE(fs::exists(dest / "Missing.desktop"));
}

TEST(LaunchersTest, DefaultApplicationEditsKeepTheRestOfMimeApps) {
  const std::string type(kMenuMimeType);
  struct Case {
    std::string before, entry, after;
  };
  // In order: an empty file gets the section; a file with another section gets the new section
  // after a blank line; an existing key is replaced in place, keeping the other keys and sections;
  // an empty entry removes the key.
  const std::vector<Case> cases{
      {"", "e.desktop", "[Default Applications]\n" + type + "=e.desktop;\n"},
      {"[Added Associations]\ntext/plain=v.desktop;\n", "e.desktop",
       "[Added Associations]\ntext/plain=v.desktop;\n\n[Default Applications]\n" + type +
           "=e.desktop;\n"},
      {"[Default Applications]\ntext/plain=v.desktop\n" + type + "=old.desktop;\n\n[Other]\nk=v\n",
       "e.desktop",
       "[Default Applications]\ntext/plain=v.desktop\n" + type + "=e.desktop;\n\n[Other]\nk=v\n"},
      {"[Default Applications]\n" + type + "=e.desktop;\ntext/plain=v.desktop\n", "",
       "[Default Applications]\ntext/plain=v.desktop\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    EXPECT_EQ(SetDefaultApplication(c.before, type, c.entry), c.after);
    // The value is written with a trailing ";", but DefaultApplication gives the entry without it
    // ("e.desktop;" reads as "e.desktop"), and empty text when the key is absent.
    EXPECT_EQ(DefaultApplication(c.after, type), c.entry);
  }
}

// The type is known to the desktop while installed and forgotten after; a second removal
// finds nothing to take back.
TEST(LaunchersTest, TheMenuTypeComesAndGoes) {
  if (!HaveTool("update-mime-database") || !HaveTool("xdg-mime") || !HaveTool("gio")) {
    GTEST_SKIP() << "needs update-mime-database, xdg-mime and gio (shared-mime-info, "
                    "xdg-utils, libglib2.0-bin)";
  }
  SetupSandbox sandbox;
  const fs::path menu = sandbox.root() / "Start.MNU";
  WriteText(menu, "not really a menu");
  // Both folders are inside the sandbox, so the user's own MIME database and mimeapps.list are
  // never touched.
  const AssociationFolders folders{sandbox.folders().dataHome, sandbox.folders().configHome};
  auto typeOfMenu = [&] {
    return RunTool("xdg-mime", {"query", "filetype", QString::fromStdString(menu.string())},
                   sandbox.ProcessEnvironment())
        .output;
  };
  // The file's extension is in capitals, so the match after the association shows the extension is
  // matched without regard to case.
  EXPECT_NE(typeOfMenu(), kMenuMimeType);

  // An existing default for another type, which the association must keep and the removal must
  // leave as it was.
  WriteText(sandbox.folders().configHome + "/mimeapps.list",
            "[Default Applications]\ntext/plain=v.desktop\n");
  std::string error;
  ASSERT_TRUE(AssociateExtension(".mnu", "/opt/Autorun Corvale 8/Autorun Corvale Menu Editor",
                                 "Autorun Corvale Menu", folders, error))
      << error;
  EXPECT_EQ(typeOfMenu(), kMenuMimeType);
  const std::string mimeApps = ReadText(sandbox.folders().configHome + "/mimeapps.list");
  EXPECT_EQ(DefaultApplication(mimeApps, kMenuMimeType), kHandlerEntryName);
  EXPECT_EQ(DefaultApplication(mimeApps, "text/plain"), "v.desktop");
  const auto query = RunTool("xdg-mime", {"query", "default", QString(kMenuMimeType.data())},
                             sandbox.ProcessEnvironment());
  EXPECT_EQ(query.output, kHandlerEntryName);
  const fs::path handler = fs::path(folders.dataHome) / "applications" / kHandlerEntryName;
  // The handler quotes the editor's path because of its spaces and passes the opened file as %f.
  EXPECT_NE(
      ReadText(handler).find("Exec=\"/opt/Autorun Corvale 8/Autorun Corvale Menu Editor\" %f\n"),
      std::string::npos);
  // The validator is optional, so this check runs only where it is installed.
  if (HaveTool("desktop-file-validate")) {
    const auto check = RunTool("desktop-file-validate", {QString::fromStdString(handler.string())},
                               sandbox.ProcessEnvironment());
    EXPECT_EQ(check.exitCode, 0) << check.output << check.errors;
  }

  // The first removal, which finds the association, returns false; the repeat at the end, with
  // nothing left to take back, returns true.
  EXPECT_FALSE(RemoveExtensionKey(".mnu", folders));
  EXPECT_NE(typeOfMenu(), kMenuMimeType);
  EXPECT_FALSE(fs::exists(handler));
  // The file is back to exactly its text before the association, with no empty section added.
  EXPECT_EQ(ReadText(sandbox.folders().configHome + "/mimeapps.list"),
            "[Default Applications]\ntext/plain=v.desktop\n");
  EXPECT_TRUE(RemoveExtensionKey(".mnu", folders));
}

// The removal takes back the defaults file and the MIME database only where nothing else of
// them is left; what others still use stays.
TEST(LaunchersTest, RemovalLeavesWhatOthersStillUse) {
  if (!HaveTool("update-mime-database")) {
    GTEST_SKIP() << "needs update-mime-database (shared-mime-info)";
  }
  struct Case {
    // When empty, the file does not exist before the association.
    std::optional<std::string> mimeAppsBefore;  // nothing: the installation makes the file
    bool otherPackage;
    std::optional<std::string> mimeAppsAfter;  // nothing: the file is gone
  };
  const std::string added = "[Default Applications]\n\n[Added Associations]\nx/y=v.desktop;\n";
  // A file made by the association, or one holding only an empty section, is removed. One with a
  // comment, or with another entry and another package, is kept as it was.
  const std::vector<Case> cases{
      {std::nullopt, false, std::nullopt},
      {"[Default Applications]\n", false, std::nullopt},
      {"# mine\n[Default Applications]\n", false, "# mine\n[Default Applications]\n"},
      {added, true, added},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mimeAppsBefore.value_or("(none)"));
    SetupSandbox sandbox;
    const AssociationFolders folders{sandbox.folders().dataHome, sandbox.folders().configHome};
    const fs::path mime = fs::path(folders.dataHome) / "mime";
    const fs::path mimeApps = fs::path(folders.configHome) / "mimeapps.list";
    if (c.mimeAppsBefore) WriteText(mimeApps, *c.mimeAppsBefore);
    if (c.otherPackage) {
      WriteText(mime / "packages/other.xml",
                "<?xml version=\"1.0\"?>\n<mime-info "
                "xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                "<mime-type type=\"application/x-other\"><glob pattern=\"*.oth\"/></mime-type>\n"
                "</mime-info>\n");
    }
    std::string error;
    ASSERT_TRUE(AssociateExtension(".mnu", "/opt/Corvale/Editor", "Menu", folders, error)) << error;
    // The association must have built the MIME database, so the removal has a cache to take back.
    ASSERT_TRUE(fs::exists(mime / "mime.cache"));

    EXPECT_FALSE(RemoveExtensionKey(".mnu", folders));
    EXPECT_EQ(fs::exists(mimeApps), c.mimeAppsAfter.has_value());
    if (c.mimeAppsAfter) {
      EXPECT_EQ(ReadText(mimeApps), *c.mimeAppsAfter);
    }
    // The folders themselves are the installation's to remove, by its log.
    EXPECT_TRUE(fs::is_directory(mime / "packages"));
    // Everything in the MIME folder other than packages is database output. It all goes when no
    // other package is left, and with the other package the database is rebuilt and still holds
    // its type.
    std::vector<std::string> database;
    for (const fs::directory_entry& entry : fs::directory_iterator(mime)) {
      if (entry.path().filename() != "packages") database.push_back(entry.path().string());
    }
    EXPECT_EQ(database.empty(), !c.otherPackage) << ::testing::PrintToString(database);
    EXPECT_EQ(fs::exists(mime / "application/x-other.xml"), c.otherPackage);
  }
}

// Exec writes "%" as "%%", but GLib looks for the first word as a program before it expands
// it: each program launcher of an installation into a folder with a "%" still starts its
// program, from the group, the desktop and as the menu type's handler.
TEST(LaunchersTest, ProgramsInAFolderWithAPercentSignStart) {
  if (!HaveTool("gio")) GTEST_SKIP() << "needs gio (libglib2.0-bin)";
  std::vector<core::PayloadFile> files = ProductFiles();
  // The editor and the sample menu are replaced by scripts that append a line to $HOME/started.
  // The editor's line includes its arguments, so the handler case can check the file it was given.
  files[0].content = TextBytes("#!/bin/sh\necho \"editor $*\" >> \"$HOME/started\"\n");
  files[1].content = TextBytes("#!/bin/sh\necho sample >> \"$HOME/started\"\n");
  SetupSandbox sandbox(TextBytes("setup image"), files);
  InstallChoices choices;
  choices.destination = (sandbox.root() / "100% Corvale").string();
  choices.group = "Menus 50%";
  // The first and third desktop boxes; the cases below show these as the editor and the sample
  // menu launchers on the desktop.
  choices.desktop = {true, false, true, false, false};
  ScriptedPrompter prompter;
  ASSERT_TRUE(InstallSoftware(choices, sandbox.Environment(), prompter, nullptr))
      << ::testing::PrintToString(prompter.Texts());

  const fs::path started = fs::path(sandbox.folders().home) / "started";
  // The opened document also has a "%" in its name, so the handler's %f expansion must pass it
  // through unchanged.
  const fs::path menu = sandbox.root() / "Start 5%.mnu";
  WriteText(menu, "a menu");
  const std::string group = sandbox.folders().applications + "/Menus 50%/";
  const std::string desktop = sandbox.folders().desktop + "/";
  struct Case {
    std::string launcher;
    QStringList files;
    std::string line;  // what the program writes when it starts
  };
  // Only the handler case passes a file; its expected line is "editor " plus that file's full
  // path.
  const std::vector<Case> cases{
      {group + "Autorun Corvale Menu Editor.desktop", {}, "editor "},
      {group + "Sample Menu.desktop", {}, "sample"},
      {desktop + "Autorun Corvale Menu Editor.desktop", {}, "editor "},
      {desktop + "Sample Menu.desktop", {}, "sample"},
      {sandbox.folders().applications + "/" + std::string(kHandlerEntryName),
       {QString::fromStdString(menu.string())},
       "editor " + menu.string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.launcher);
    // Each case starts without the file, so a line left by an earlier launch cannot satisfy this
    // case.
    fs::remove(started);
    const ProgramRun launch =
        RunTool("gio", QStringList{"launch", QString::fromStdString(c.launcher)} + c.files,
                sandbox.ProcessEnvironment());
    EXPECT_EQ(launch.exitCode, 0) << launch.errors;
    if (HaveTool("desktop-file-validate")) {
      const auto check = RunTool("desktop-file-validate", {QString::fromStdString(c.launcher)},
                                 sandbox.ProcessEnvironment());
      EXPECT_EQ(check.exitCode, 0) << check.output << check.errors;
    }
    // gio returns once the program is spawned; it writes its line right after.
    for (int i = 0; i < 100 && ReadText(started).empty(); ++i) QThread::msleep(50);
    // The poll before this line waits at most 100 × 50 ms = 5 seconds for the line to appear.
    EXPECT_EQ(ReadText(started), c.line + "\n");
  }
}

// The entry the build packs for the home page is the one the tests' payload carries, and one
// that every desktop can start.
TEST(LaunchersTest, TheShippedOnlineEntryOpensThePage) {
  // CORVALE_PAYLOAD_DIR comes from the build; when it holds no online entry, the test is skipped.
  const fs::path entry = fs::path(CORVALE_PAYLOAD_DIR) / kOnlineFileName;
  if (!fs::exists(entry)) GTEST_SKIP() << "this build packs no installer payload";
  // The tests' payload lists the online entry as its last file.
  EXPECT_EQ(FileBytes(entry), ProductFiles().back().content);
  if (HaveTool("desktop-file-validate")) {
    const auto check = RunTool("desktop-file-validate", {QString::fromStdString(entry.string())},
                               QProcessEnvironment::systemEnvironment());
    EXPECT_EQ(check.exitCode, 0) << check.output << check.errors;
    // Empty output means the validator printed no warnings either, not only that it passed.
    EXPECT_EQ(check.output, "");
  }
}

// With CORVALE_DEBUG set, the group and the shortcut steps say what they work on.
TEST(LaunchersTest, ShortcutStepsAreTracedWhenAsked) {
  SetupSandbox sandbox;
  const std::string group = sandbox.folders().applications + "/Traced/";
  const std::string target = (sandbox.root() / "help.html").string();
  WriteText(target, "help");
  // The old value is copied into a string before setenv, since setenv may replace the text that
  // getenv's pointer refers to.
  const char* before = std::getenv("CORVALE_DEBUG");
  const std::string saved = before != nullptr ? before : "";
  setenv("CORVALE_DEBUG", "1", 1);
  ::testing::internal::CaptureStderr();
  std::string error;
  // The shortcut is made only if the group folder was, so a failed folder leaves just its own
  // trace.
  const bool made = CreateGroupFolder(group, error) &&
                    CreateShortcut(target, group + "Help.desktop", "Help", "", "", error);
  // The capture ends before CORVALE_DEBUG is restored, so the restore cannot change what was
  // traced.
  const std::string traced = ::testing::internal::GetCapturedStderr();
  if (before != nullptr) {
    setenv("CORVALE_DEBUG", saved.c_str(), 1);
  } else {
    unsetenv("CORVALE_DEBUG");
  }
  EXPECT_TRUE(made) << error;
  // Each traced line is wrapped in "**** ... ****": the group folder first, then the start of the
  // shortcut step with its target, link path and description, in that order.
  EXPECT_EQ(traced, "**** FolderLoc: " + group + " ****\n" +
                        "**** Starting Create Shortcut ****\n" + "**** TargetPath: " + target +
                        " ****\n" + "**** LinkPath: " + group + "Help.desktop ****\n" +
                        "**** Description: Help ****\n");
}

}  // namespace
}  // namespace corvale::setup
