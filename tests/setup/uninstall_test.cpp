// Removal by the log: only what it lists, never through a link, every failure reported.
#include <gtest/gtest.h>

#include <algorithm>

#include "setup/fileassoc.h"
#include "setup/installer.h"
#include "setup/uninstaller.h"
#include "setup_fixture.h"
#include "support/scripted_prompter.h"

namespace corvale::setup {
namespace {

using namespace corvale::testing;

// Holds what one removal produced: the UninstallSoftware result, the steps its stepDone hook
// reported in the order they came, and the prompter it was given, so a test can check the messages
// the removal showed.
struct Removal {
  UninstallResult result;
  std::vector<UninstallStep> steps;
  ScriptedPrompter prompter;
};

// Runs UninstallSoftware on the given folder with the sandbox's folders, appending each step the
// hook reports to removal.steps; the hook captures removal by reference, so the caller's Removal
// receives both the steps and the result.
void Uninstall(const SetupSandbox& sandbox, const std::string& folder, Removal& removal) {
  UninstallHooks hooks;
  hooks.stepDone = [&removal](UninstallStep step) { removal.steps.push_back(step); };
  removal.result = UninstallSoftware(folder, sandbox.folders(), removal.prompter, hooks);
}

// Returns, for each log line starting with kind, the text after the first "): "; for example
// "Created file (3): /a/b" gives "/a/b". The prefix match is case-sensitive and keeps the log's
// order.
std::vector<std::string> LoggedPaths(const fs::path& log, std::string_view kind) {
  std::vector<std::string> paths;
  for (const std::string& line : TextLines(log)) {
    if (line.starts_with(kind)) paths.push_back(line.substr(line.find("): ") + 3));
  }
  return paths;
}

// Installs into the sandbox, reads the file and folder lists back from the log, adds files of the
// user's, then removes and checks what went and what was reported as left.
TEST(UninstallTest, RemovesWhatTheLogListsAndReportsWhatRemains) {
  SetupSandbox sandbox;
  const fs::path dest = sandbox.root() / "Apps/Corvale";
  InstallChoices choices;
  choices.destination = dest.string();
  choices.group = "Autorun Corvale";
  ScriptedPrompter prompter;
  ASSERT_TRUE(InstallSoftware(choices, sandbox.Environment(), prompter, nullptr));
  const auto files = LoggedPaths(dest / "setup.log", "Created file (");
  const auto folders = LoggedPaths(dest / "setup.log", "Created folder (");
  // The exact counts pin the log's shape; folders[0] and folders[2] are used below to name the two
  // folders expected to stay.
  ASSERT_EQ(files.size(), 19u);  // 5 extracted, 5 launchers, 2 desktop copies, 7 icons
  // Apps, Apps/Corvale, the group, 16 of the icon theme, mime, mime/packages
  ASSERT_EQ(folders.size(), 21u);
  for (const auto& file : files) EXPECT_TRUE(fs::exists(file)) << file;

  // The editor's settings go with it; a file the user added to the group stays.
  WriteText(dest / kEditorSettingsFileName, "[settings]");
  // Only the owner may read the help file; it is still expected to go with the other logged files,
  // since on POSIX unlinking needs write permission on the folder, not on the file.
  fs::permissions(dest / kHelpFileName, fs::perms::owner_read);
  const fs::path group = sandbox.folders().applications + "/Autorun Corvale";
  WriteText(group / "mine.desktop", "user's");
  // keep.txt holds Apps (folders[0]) open as mine.desktop holds the group (folders[2]); these are
  // the only failures expected, the group before Apps.
  WriteText(sandbox.root() / "Apps/keep.txt", "also the user's");

  Removal removal;
  // The folder is passed with a trailing slash here, and without one in the next test; both forms
  // are expected to find setup.log.
  Uninstall(sandbox, dest.string() + "/", removal);
  ASSERT_TRUE(removal.result.ran);
  // A removal whose log is found asks nothing.
  EXPECT_TRUE(removal.prompter.shown.empty());
  for (const auto& file : files) EXPECT_FALSE(fs::exists(file)) << file;
  // The editor's settings file was written after installation and so is not in the log, yet it is
  // expected to go.
  EXPECT_FALSE(fs::exists(dest / kEditorSettingsFileName));
  EXPECT_FALSE(fs::exists(dest));  // the log went with the files
  EXPECT_EQ(ReadText(group / "mine.desktop"), "user's");
  EXPECT_EQ(removal.result.unremoved,
            (std::vector<std::string>{"Error Removing Folder: \"" + folders[2] + "\"",
                                      "Error Removing Folder: \"" + folders[0] + "\""}));
  // The hook reports files, then folders, then associations, once each.
  EXPECT_EQ(removal.steps, (std::vector<UninstallStep>{UninstallStep::Files, UninstallStep::Folders,
                                                       UninstallStep::Associations}));
  EXPECT_FALSE(fs::exists(sandbox.folders().dataHome + "/mime/packages/corvale-menu.xml"));
}

// Numbers 1-3 are removed, the gap at 4 ends the files; a file already gone is no failure.
TEST(UninstallTest, TheFirstMissingNumberEndsTheList) {
  SetupSandbox sandbox;
  const fs::path dest = sandbox.root() / "dest";
  // A hand-written log: files 1, 2, 3, 5, 6, 7 with no 4, and file 2 never written. It spells
  // "Created File" with a capital F, and files 1 and 3 are still expected gone, so the removal
  // accepts that spelling.
  std::string log = "Installation Path: " + dest.string() + "/\n";
  for (int n : {1, 2, 3, 5, 6, 7}) {
    const fs::path file = dest / ("f" + std::to_string(n));
    if (n != 2) WriteText(file, "x");
    log += "Created File (" + std::to_string(n) + "): " + file.string() + "\n";
  }
  // The only folder entry is dest itself, which f5 to f7 keep from being removed.
  log += "Created folder (1): " + dest.string() + "\n";
  WriteText(dest / "setup.log", log);

  Removal removal;
  Uninstall(sandbox, dest.string(), removal);
  EXPECT_FALSE(fs::exists(dest / "f1"));
  EXPECT_FALSE(fs::exists(dest / "f3"));
  EXPECT_TRUE(fs::exists(dest / "f5"));
  // setup.log goes even though its folder stays.
  EXPECT_FALSE(fs::exists(dest / "setup.log"));
  // Files 5-7 keep the folder; the association was never made.
  EXPECT_EQ(removal.result.unremoved,
            (std::vector<std::string>{"Error Removing Folder: \"" + dest.string() + "\"",
                                      "Error removing file association"}));
}

// Logged paths that pass through a link must not reach the link's target: a link is removed as
// itself, or reported.
TEST(UninstallTest, LinksAreRemovedNeverFollowed) {
  SetupSandbox sandbox;
  const fs::path dest = sandbox.root() / "dest";
  const fs::path outside = sandbox.root() / "outside";
  WriteText(outside / "precious", "keep");
  WriteText(outside / "target", "keep too");
  fs::create_directories(dest);
  // A folder of the destination replaced by a link out of it, and a file replaced by a link.
  fs::create_directory_symlink(outside, dest / "sub");
  fs::create_symlink(outside / "target", dest / "linked");
  WriteText(dest / "setup.log", "Installation Path: " + dest.string() + "/\n" +
                                    "Created file (1): " + (dest / "sub/precious").string() +
                                    "\nCreated file (2): " + (dest / "linked").string() +
                                    "\nCreated folder (1): " + (dest / "sub").string() + "\n");
  Removal removal;
  Uninstall(sandbox, dest.string(), removal);
  EXPECT_EQ(ReadText(outside / "precious"), "keep");
  EXPECT_EQ(ReadText(outside / "target"), "keep too");
  // The file link itself is gone while its target is kept.
  EXPECT_FALSE(fs::is_symlink(dest / "linked"));
  // The folder link stays and is reported, together with the file reached through it.
  EXPECT_TRUE(fs::is_symlink(dest / "sub"));
  EXPECT_EQ(
      removal.result.unremoved,
      (std::vector<std::string>{"Error Deleting File: \"" + (dest / "sub/precious").string() + "\"",
                                "Error Removing Folder: \"" + (dest / "sub").string() + "\"",
                                "Error removing file association"}));
}

// Every folder the installation makes is in its log: from a home that held nothing, the
// removal leaves nothing, the file type's database, the icon theme and the defaults file
// included; also after an installation again over the first, with other desktop copies.
TEST(UninstallTest, AnInstallationIntoAnEmptyHomeIsTakenBackWhole) {
  using Desktop = std::array<bool, 5>;
  // Each case is a sequence of installations over the same destination, each with its five desktop
  // choices: one run, then two alike, then two that differ.
  const std::vector<std::vector<Desktop>> cases{
      {{true, true, true, false, true}},
      {{true, true, false, false, false}, {true, true, false, false, false}},
      {{false, false, true, false, true}, {true, false, false, false, false}},
  };
  for (const std::vector<Desktop>& runs : cases) {
    // Only the number of runs is traced, so the second and third cases show the same trace.
    SCOPED_TRACE(runs.size());
    SetupSandbox sandbox(TextBytes("setup image"), ProductFiles(), Home::Empty);
    const fs::path home = sandbox.folders().home;
    InstallChoices choices;
    choices.destination = sandbox.folders().programFiles + "/Autorun Corvale 8";
    choices.group = "Autorun Corvale";
    for (const Desktop& desktop : runs) {
      choices.desktop = desktop;
      ScriptedPrompter prompter;
      ASSERT_TRUE(InstallSoftware(choices, sandbox.Environment(), prompter, nullptr))
          << ::testing::PrintToString(prompter.Texts());
    }
    // These paths must exist after installing, so the empty home found after removal shows they
    // were taken back, not never made.
    for (const char* made :
         {"Desktop", ".local/share/mime/mime.cache",
          ".local/share/icons/hicolor/48x48/apps/corvale.png",
          ".local/share/applications/corvale-menu-editor.desktop", ".config/mimeapps.list"}) {
      EXPECT_TRUE(fs::exists(home / made)) << made;
    }

    Removal removal;
    Uninstall(sandbox, choices.destination + "/", removal);
    EXPECT_TRUE(removal.result.unremoved.empty())
        << ::testing::PrintToString(removal.result.unremoved);
    std::vector<std::string> left;
    // Walks every entry left under home; home itself is not listed, so the check asks only that it
    // be empty.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(home)) {
      left.push_back(entry.path().string());
    }
    EXPECT_TRUE(left.empty()) << ::testing::PrintToString(left);
  }
}

// Blanks around the entries are dropped before anything is made, so that the removal finds
// the folders the log names.
TEST(UninstallTest, BlanksAroundTheEntriesAreDropped) {
  SetupSandbox sandbox;
  const std::string dest = (sandbox.root() / "Corvale").string();
  InstallChoices choices;
  // Spaces and a tab around the destination, and spaces around the group.
  choices.destination = "  " + dest + " \t";
  choices.group = "  Menus ";
  ScriptedPrompter prompter;
  ASSERT_TRUE(InstallSoftware(choices, sandbox.Environment(), prompter, nullptr))
      << ::testing::PrintToString(prompter.Texts());
  const auto log = TextLines(dest + "/setup.log");
  // The log records the trimmed path with one trailing slash.
  EXPECT_NE(std::find(log.begin(), log.end(), "Installation Path: " + dest + "/"), log.end());
  EXPECT_TRUE(fs::exists(sandbox.folders().applications + "/Menus/Sample Menu.desktop"));

  Removal removal;
  Uninstall(sandbox, dest + "/", removal);
  EXPECT_TRUE(removal.result.unremoved.empty())
      << ::testing::PrintToString(removal.result.unremoved);
  EXPECT_FALSE(fs::exists(dest));
  // The group folder "Menus" is gone, so the removal found the trimmed name the log recorded.
  EXPECT_FALSE(fs::exists(sandbox.folders().applications + "/Menus"));
}

TEST(UninstallTest, WithoutItsLogNothingIsRemoved) {
  SetupSandbox sandbox;
  const fs::path dest = sandbox.root() / "dest";
  // A file in the folder, but no setup.log beside it.
  WriteText(dest / "Autorun Corvale Menu Editor", "x");
  Removal removal;
  Uninstall(sandbox, dest.string() + "/", removal);
  EXPECT_FALSE(removal.result.ran);
  EXPECT_TRUE(removal.steps.empty());
  // The single message names setup.log; nothing is removed and no step is reported.
  ASSERT_EQ(removal.prompter.shown.size(), 1u);
  EXPECT_NE(removal.prompter.shown[0].text.find("setup.log"), std::string::npos);
  EXPECT_TRUE(fs::exists(dest / "Autorun Corvale Menu Editor"));
}

}  // namespace
}  // namespace corvale::setup
