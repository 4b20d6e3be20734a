// The installation run: folders, files, launchers and file type, each logged in order.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QImage>
#include <cstdlib>
#include <iterator>
#include <sstream>

#include "setup/installer.h"
#include "setup/launchers.h"
#include "setup_fixture.h"
#include "support/scripted_prompter.h"

namespace corvale::setup {
namespace {

using namespace corvale::testing;

// The lines of the one log a stopped run leaves in TEMP; empty when there is none or more.
std::vector<std::string> LeftInTemp(const SetupSandbox& sandbox) {
  std::vector<fs::path> logs;
  for (const fs::directory_entry& entry : fs::directory_iterator(sandbox.folders().temp)) {
    logs.push_back(entry.path());
  }
  if (logs.size() != 1) return {};
  std::vector<std::string> lines;
  std::istringstream text(ReadText(logs[0]));
  for (std::string line; std::getline(text, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The paths the log lists under a kind ("Created file (", "Created folder (").
std::vector<std::string> LoggedPaths(const fs::path& log, std::string_view kind) {
  std::vector<std::string> paths;
  for (const std::string& line : TextLines(log)) {
    if (line.starts_with(kind)) paths.push_back(line.substr(line.find("): ") + 3));
  }
  return paths;
}

struct InstallRun {
  bool ok = false;
  std::vector<int> progress;
  ScriptedPrompter prompter;
};

void Install(const SetupSandbox& sandbox, const InstallChoices& choices, InstallRun& run) {
  run.ok = InstallSoftware(choices, sandbox.Environment(), run.prompter,
                           [&run](int position) { run.progress.push_back(position); });
}

InstallChoices Choices(const fs::path& destination, bool associate = true) {
  InstallChoices choices;
  choices.destination = destination.string();
  choices.group = "Autorun Corvale";
  choices.desktop = {false, false, true, false, false};  // Sample Menu only
  choices.associate = associate;
  return choices;
}

// Only Apps exists: New and Sub are created folders 1 and 2, the group folder is 3.
TEST(InstallTest, LogsEveryStepInOrder) {
  SetupSandbox sandbox;
  const fs::path apps = sandbox.root() / "Apps";
  fs::create_directory(apps);
  const std::string dest = (apps / "New/Sub").string() + "/";
  const std::string group = sandbox.folders().applications + "/Autorun Corvale/";
  const std::string desktop = sandbox.folders().desktop + "/";
  const std::string root = sandbox.root().string();
  InstallRun run;
  Install(sandbox, Choices(apps / "New/Sub"), run);
  ASSERT_TRUE(run.ok) << ::testing::PrintToString(run.prompter.Texts());
  EXPECT_TRUE(run.prompter.shown.empty());

  std::vector<std::string> expected{
      "Setup start: TIME",
      "Desktop directory detected as: " + desktop,
      "Installation Path: " + dest,
      "Beginning folder creation",
  };
  // Every folder of the destination below the root, outer first, with its search.
  std::size_t at = 0;
  while ((at = dest.find('/', at + 1)) != std::string::npos) {
    expected.push_back("Looking for Next Slash in " + dest);
    expected.push_back("Slash Location: " + std::to_string(at + 1));
    const std::string folder = dest.substr(0, at);
    expected.push_back("Looking at folder: " + folder);
    if (folder == apps / "New") {
      expected.insert(expected.end(),
                      {"Creating folder: " + folder, "Created folder (1): " + folder});
    } else if (folder == apps / "New/Sub") {
      expected.insert(expected.end(),
                      {"Creating folder: " + folder, "Created folder (2): " + folder});
    }
  }
  expected.insert(expected.end(),
                  {"Looking for Next Slash in " + dest, "Slash Location: 0",
                   "Beginning File Extraction, please wait...",
                   "Created file (1): " + dest + "Autorun Corvale Software Setup",
                   "Created file (2): " + dest + "Autorun Corvale Menu Editor",
                   "Created file (3): " + dest + "Sample Menu",
                   "Created file (4): " + dest + "Autorun Corvale Help.html",
                   "Created file (5): " + dest + "Autorun Corvale Online.desktop",
                   "File extraction complete.", "Created folder (3): " + group,
                   "Created file (6): " + group + "Autorun Corvale Menu Editor.desktop",
                   "Created file (7): " + group + "Autorun Corvale Help.desktop",
                   "Created file (8): " + group + "Sample Menu.desktop",
                   "Created file (9): " + desktop + "Sample Menu.desktop",
                   "Created file (10): " + group + "Autorun Corvale Software Uninstall.desktop",
                   "Created file (11): " + group + "Autorun Corvale Online.desktop"});
  // The suite's icon in the hicolor theme, with each folder made on the way.
  int folders = 3;
  int files = 11;
  auto made = [&](const std::string& kind, int& counter, const std::string& path) {
    expected.push_back("Created " + kind + " (" + std::to_string(++counter) + "): " + path);
  };
  const std::string theme = sandbox.folders().dataHome + "/icons/hicolor";
  made("folder", folders, sandbox.folders().dataHome + "/icons");
  made("folder", folders, theme);
  std::vector<std::pair<std::string, int>> icons;
  for (const char* size : {"16x16", "32x32", "48x48", "64x64", "128x128", "256x256", "scalable"}) {
    made("folder", folders, theme + "/" + size);
    made("folder", folders, theme + "/" + size + "/apps");
    made("file", files,
         theme + "/" + size + (size[0] == 's' ? "/apps/corvale.svg" : "/apps/corvale.png"));
    icons.emplace_back(expected.back().substr(expected.back().find("): ") + 3), std::atoi(size));
  }
  // The file type's folders, made by the installation as well.
  made("folder", folders, sandbox.folders().dataHome + "/mime");
  made("folder", folders, sandbox.folders().dataHome + "/mime/packages");
  expected.insert(expected.end(), {"Created association: .mnu", "Setup End: TIME"});
  EXPECT_EQ(sandbox.LogLines(), expected);
  // Each size's folder holds the icon drawn at that size; the drawing itself is the SVG.
  for (const auto& [path, size] : icons) {
    const QImage icon(QString::fromStdString(path));
    if (size == 0) {
      EXPECT_NE(ReadText(path).find("<svg"), std::string::npos);
    } else {
      EXPECT_EQ(icon.size(), QSize(size, size)) << path;
    }
  }
  EXPECT_EQ(TextLines(dest + "setup.log"), sandbox.LogLines());
  EXPECT_TRUE(fs::is_empty(sandbox.folders().temp));
  EXPECT_EQ(run.progress, (std::vector<int>{5, 20, 40, 60, 70, 75, 80, 85, 90, 100}));

  // The installed copy carries no payload; the files are the payload's, byte for byte.
  EXPECT_EQ(core::ReadTrailerMarker(dest + kSetupFileName), "INSTSTAT");
  for (const auto& file : ProductFiles()) {
    EXPECT_EQ(FileBytes(dest + file.name), file.content) << file.name;
  }
  EXPECT_TRUE(fs::exists(sandbox.folders().dataHome + "/mime/packages/corvale-menu.xml"));
  const auto desktopCopy = fs::status(desktop + "Sample Menu.desktop").permissions();
  EXPECT_NE(desktopCopy & fs::perms::owner_exec, fs::perms::none);
}

TEST(InstallTest, WithoutTheFileTypeThereIsNoAssociationLine) {
  SetupSandbox sandbox;
  InstallRun run;
  Install(sandbox, Choices(sandbox.root() / "Corvale", false), run);
  ASSERT_TRUE(run.ok);
  const auto& lines = sandbox.LogLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Created association: .mnu"), 0);
  EXPECT_EQ(lines.back(), "Setup End: TIME");
  EXPECT_FALSE(fs::exists(sandbox.folders().dataHome + "/mime/packages/corvale-menu.xml"));
  EXPECT_FALSE(fs::exists(sandbox.folders().configHome + "/mimeapps.list"));
}

TEST(InstallTest, ARelativeDestinationEndsTheLogAndCreatesNothing) {
  SetupSandbox sandbox;
  InstallRun run;
  Install(sandbox, Choices("Corvale"), run);
  EXPECT_FALSE(run.ok);
  EXPECT_EQ(run.prompter.Texts(), std::vector<std::string>{"Invalid installation path entered."});
  EXPECT_EQ(
      sandbox.LogLines(),
      (std::vector<std::string>{
          "Setup start: TIME", "Desktop directory detected as: " + sandbox.folders().desktop + "/",
          "Installation Path: Corvale/", "Invalid installation path entered."}));
  EXPECT_TRUE(run.progress.empty());
  EXPECT_TRUE(fs::is_empty(sandbox.folders().applications));
  // The log of the stopped run stays in TEMP.
  EXPECT_EQ(LeftInTemp(sandbox), sandbox.LogLines());
}

// A failing step stops the run there: what was made before stays and is in the log.
TEST(InstallTest, AFailureStopsTheRunWithItsReport) {
  SetupSandbox sandbox;
  InstallRun run;
  Install(sandbox, Choices(sandbox.root() / "Corvale"), run);
  ASSERT_TRUE(run.ok);
  // The group's name is taken by a file: the launchers cannot be made.
  WriteText(sandbox.folders().applications + "/Taken", "x");
  InstallRun second;
  InstallChoices choices = Choices(sandbox.root() / "Corvale");
  choices.group = "Taken";
  Install(sandbox, choices, second);
  EXPECT_FALSE(second.ok);
  ASSERT_EQ(second.prompter.shown.size(), 1u);
  EXPECT_EQ(second.prompter.shown[0].kind, core::MessageKind::Error);
  EXPECT_NE(second.prompter.shown[0].text.find("Taken"), std::string::npos);
  const auto& lines = sandbox.LogLines();
  EXPECT_TRUE(lines.back().starts_with("Created folder (")) << lines.back();
  EXPECT_TRUE(lines.back().ends_with("): " + sandbox.folders().applications + "/Taken/"))
      << lines.back();
  EXPECT_EQ(second.progress.back(), 40);
  // What was made before the stop is listed in the log left in TEMP.
  EXPECT_EQ(LeftInTemp(sandbox), lines);
}

TEST(InstallTest, ExistingDesktopFilesAreReplacedAndLinksNotFollowed) {
  SetupSandbox sandbox;
  const fs::path desktop = sandbox.folders().desktop;
  WriteText(desktop / "Autorun Corvale Menu Editor.desktop", "old");
  WriteText(sandbox.root() / "elsewhere", "keep");
  fs::create_symlink(sandbox.root() / "elsewhere", desktop / "Autorun Corvale Help.desktop");
  InstallChoices choices = Choices(sandbox.root() / "Corvale");
  choices.desktop = {true, true, false, true, false};  // the uninstall box is never offered
  InstallRun run;
  Install(sandbox, choices, run);
  ASSERT_TRUE(run.ok);
  EXPECT_NE(ReadText(desktop / "Autorun Corvale Menu Editor.desktop"), "old");
  EXPECT_FALSE(fs::is_symlink(desktop / "Autorun Corvale Help.desktop"));
  EXPECT_EQ(ReadText(sandbox.root() / "elsewhere"), "keep");
  EXPECT_FALSE(fs::exists(desktop / "Autorun Corvale Software Uninstall.desktop"));
}

TEST(InstallTest, ExtractOnlyWritesBesideTheInstallerAndLogsNothing) {
  SetupSandbox sandbox;
  ScriptedPrompter prompter;
  ASSERT_TRUE(ExtractOnly(sandbox.Environment(), prompter));
  const std::string folder = sandbox.installer().parent_path().string() + "/";
  EXPECT_EQ(prompter.Texts(), std::vector<std::string>{"Files extracted to:\r\r" + folder});
  for (const auto& file : ProductFiles()) EXPECT_EQ(FileBytes(folder + file.name), file.content);
  EXPECT_TRUE(sandbox.LogLines().empty());
  EXPECT_TRUE(fs::is_empty(sandbox.folders().temp));
  EXPECT_TRUE(fs::is_empty(sandbox.folders().applications));

  // The copy it wrote carries no payload and refuses.
  SetupEnvironment installed = sandbox.Environment();
  installed.executable = folder + kSetupFileName;
  ScriptedPrompter refused;
  EXPECT_FALSE(ExtractOnly(installed, refused));
  ASSERT_EQ(refused.shown.size(), 1u);
  EXPECT_NE(refused.shown[0].text.find("carries no files to extract"), std::string::npos);
}

// A second run over the same folder replaces every file; an empty file stays empty.
TEST(InstallTest, InstallingTwiceReplacesEveryFile) {
  auto files = ProductFiles();
  files.push_back({"Empty.txt", {}});
  SetupSandbox sandbox(TextBytes("setup image"), files);
  const fs::path dest = sandbox.root() / "Corvale";
  const std::string group = sandbox.folders().applications + "/Autorun Corvale/";
  std::vector<std::string> firstFolders;
  std::vector<std::string> firstFiles;
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    InstallRun run;
    Install(sandbox, Choices(dest), run);
    ASSERT_TRUE(run.ok) << ::testing::PrintToString(run.prompter.Texts());
    for (const auto& file : files) EXPECT_EQ(FileBytes(dest / file.name), file.content);
    EXPECT_EQ(FileBytes(dest / kSetupFileName),
              Concat({TextBytes("setup image"), TextBytes("INSTSTAT")}));
    const auto folders = LoggedPaths(dest / "setup.log", "Created folder (");
    const auto made = LoggedPaths(dest / "setup.log", "Created file (");
    if (pass == 0) {
      firstFolders = folders;
      firstFiles = made;
      EXPECT_NE(std::find(folders.begin(), folders.end(), dest.string()), folders.end());
    } else {
      // The second log replaces the first: it lists the folders the first run made, ahead of
      // its own (the group folder, logged as every run does), and every file once.
      std::vector<std::string> expected = firstFolders;
      expected.push_back(group);
      EXPECT_EQ(folders, expected);
      EXPECT_EQ(made, firstFiles);
    }
    PutFileBytes(dest / kHelpFileName, TextBytes("stale"));
    PutFileBytes(dest / "Empty.txt", TextBytes("stale"));
  }
}

// A payload naming a file outside the destination is refused before anything is written.
TEST(InstallTest, ACraftedPayloadIsRefusedBeforeAnythingIsWritten) {
  SetupSandbox sandbox;
  const std::vector<std::uint8_t> image = TextBytes("setup image");
  const std::string self = kSetupFileName;
  const std::string name = "../escaped";
  const std::vector<std::uint8_t> stored =
      Concat({Le32(0), {0x78, 0xDA, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}});  // nothing, deflated
  PutFileBytes(sandbox.installer(),
               Concat({image, Le32(static_cast<std::int64_t>(self.size())), TextBytes(self),
                       Le32(static_cast<std::int64_t>(stored.size())),
                       Le32(static_cast<std::int64_t>(name.size())), TextBytes(name), stored,
                       Le32(static_cast<std::int64_t>(image.size())), TextBytes("INSREADY")}));
  const fs::path dest = sandbox.root() / "Corvale";
  InstallRun run;
  Install(sandbox, Choices(dest), run);
  EXPECT_FALSE(run.ok);
  ASSERT_EQ(run.prompter.shown.size(), 1u);
  EXPECT_NE(run.prompter.shown[0].text.find("not a plain file name"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(dest));
  EXPECT_FALSE(fs::exists(sandbox.root() / "escaped"));
  EXPECT_EQ(sandbox.LogLines().back(), "Beginning File Extraction, please wait...");
}

// Installing over the folder the installer came from would replace the running installer.
TEST(InstallTest, TheInstallerIsNeverReplacedByItsOwnCopy) {
  SetupSandbox sandbox;
  const fs::path self = sandbox.installer().parent_path() / kSetupFileName;
  fs::rename(sandbox.installer(), self);
  SetupEnvironment environment = sandbox.Environment();
  environment.executable = self.string();
  ScriptedPrompter prompter;
  EXPECT_FALSE(ExtractOnly(environment, prompter));
  EXPECT_FALSE(InstallSoftware(Choices(self.parent_path()), environment, prompter, nullptr));
  EXPECT_EQ(prompter.shown.size(), 2u);
  EXPECT_EQ(core::ReadTrailerMarker(self.string()), "INSREADY");
}

// The log in TEMP has a name of its own, is its owner's only, never goes through a file or
// link already there, and goes once its copy is in the destination; a run that stopped keeps it.
TEST(InstallTest, TheLogInTempIsPrivateAndGoesOnceCopied) {
  SetupSandbox sandbox;
  const fs::path temp = sandbox.folders().temp;
  WriteText(sandbox.root() / "victim", "keep");
  fs::create_symlink(sandbox.root() / "victim", temp / "setup.log");
  for (const fs::path& destination : {sandbox.root() / "Corvale", fs::path("relative")}) {
    SCOPED_TRACE(destination);
    SetupEnvironment environment = sandbox.Environment();
    std::vector<fs::path> during;
    fs::perms permissions = fs::perms::unknown;
    environment.logged = [&](std::string_view) {
      if (!during.empty()) return;
      for (const fs::directory_entry& entry : fs::directory_iterator(temp)) {
        if (entry.path().filename() != "setup.log") during.push_back(entry.path());
      }
      if (during.size() == 1) permissions = fs::symlink_status(during[0]).permissions();
    };
    ScriptedPrompter prompter;
    EXPECT_EQ(InstallSoftware(Choices(destination), environment, prompter, nullptr),
              destination.is_absolute());
    ASSERT_EQ(during.size(), 1u);
    EXPECT_EQ(permissions, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::exists(fs::symlink_status(during[0])), !destination.is_absolute());
    EXPECT_EQ(ReadText(sandbox.root() / "victim"), "keep");
    EXPECT_TRUE(fs::is_symlink(temp / "setup.log"));
    fs::remove(during[0]);
    EXPECT_EQ(std::distance(fs::directory_iterator(temp), fs::directory_iterator()), 1);
  }
}

// The log's time reads like the clock labels: the year in four digits, no time-zone name.
TEST(InstallTest, TheLogTimeHasAFullYearAndNoZone) {
  const QDateTime before = QDateTime::currentDateTime();
  const std::string stamp = LocalTimestamp();
  const QDateTime after = QDateTime::currentDateTime();
  EXPECT_TRUE(stamp.find(std::to_string(before.date().year())) != std::string::npos ||
              stamp.find(std::to_string(after.date().year())) != std::string::npos)
      << stamp;
  const std::string zone = before.timeZoneAbbreviation().toStdString();
  if (!zone.empty()) {
    EXPECT_EQ(stamp.find(zone), std::string::npos) << stamp;
  }
}

}  // namespace
}  // namespace corvale::setup
