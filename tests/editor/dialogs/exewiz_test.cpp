/*
 * These tests drive the autorun wizard TfrmEXEWizCls page by page against menus saved in scratch
 * folders. A scripted prompter stands in for message boxes, and injected choosers stand in for the
 * folder and file dialogs. Each test clicks Next and Back, then checks the page number, the
 * prompts' texts and kinds, and the files left on disk. ReadBuiltPackage reopens a built
 * application to check that the player program's bytes come first, and it reads each packed menu's
 * name and title. Most cases are tables run in loops, each with its own ScratchFolder and
 * prompter, so one case's files and answers do not carry into the next.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <filesystem>
#include <string>
#include <vector>

#include "core/formats/autorunfiles.h"
#include "core/formats/menufile.h"
#include "core/formats/package.h"
#include "core/foundation/fieldio.h"
#include "wizard_fixture.h"

namespace corvale::testing {
namespace {

namespace fs = std::filesystem;
using core::MessageAnswer;

// This error text follows every build failure below except the one where the old target cannot be
// deleted.
constexpr const char* kCompileFailed = "Error, application compile failed";

// The bytes are copied unchanged into the string, so \r\n line ends stay as written.
std::string FileText(const fs::path& path) {
  const std::vector<std::uint8_t> bytes = FileBytes(path);
  return {bytes.begin(), bytes.end()};
}

// Reads the package of an autorun application as the player does: the titles of its menus in
// package order, and whether the bytes before the package are the player's.
struct BuiltPackage {
  // Stored names from the package index, in index order.
  std::vector<std::string> names;
  // Title of each menu loaded at its offset, parallel to names.
  std::vector<std::string> titles;
  // True only when the package begins right after a byte-for-byte copy of the player program.
  bool templateIntact = false;
};

// Returns an empty BuiltPackage when the index cannot be read, so callers then see no names and
// templateIntact false.
BuiltPackage ReadBuiltPackage(const fs::path& target) {
  BuiltPackage built;
  core::SilentPrompter prompter;
  core::MenuStream stream(prompter, "Test");
  core::PackageIndex index;
  if (!index.ReadPackageIndex(stream, target.string())) return built;
  const std::vector<std::uint8_t> bytes = FileBytes(target);
  const std::vector<std::uint8_t> player = FileBytes(CORVALE_PLAYER_PROGRAM);
  // Both conditions are needed. Matching leading bytes alone would also accept extra data between
  // the player and the package.
  built.templateIntact = index.Base() == static_cast<std::int64_t>(player.size()) &&
                         std::equal(player.begin(), player.end(), bytes.begin());
  for (int i = 0; i < index.Count(); ++i) {
    built.names.push_back(index.StoredName(i));
    core::TZVMenu menu;
    core::MenuReadReport report;
    // Each menu is loaded from its offset to the end of the file, not from an exact slice.
    const std::vector<std::uint8_t> rest(bytes.begin() + index.Offset(i), bytes.end());
    menus::LoadMenuBytes(rest, menu, {}, report);
    built.titles.push_back(menu.title);
  }
  return built;
}

using ExeWizardTest = WizardFixture;

TEST_F(ExeWizardTest, BuildsThePackageTheAutorunInfAndTheScriptAndBuildsAgainFromPageFour) {
  for (const char* name : {"a.mnu", "b.mnu", "c.mnu"}) WriteMenu(name);
  PutFileBytes(folder_.path() / "Autorun.inf", {'o', 'l', 'd'});
  // Opening on b.mnu makes b the reference menu. The target defaults to Autorun in the menu
  // folder.
  auto wizard = OpenWizard("b.mnu");
  EXPECT_EQ(wizard->TargetEdit()->text().toStdString(), Path("Autorun"));
  EXPECT_TRUE(wizard->BackButton()->isHidden());
  EXPECT_EQ(wizard->NextButton()->text(), "&Create Autorun >");

  wizard->NextButton()->click();
  ASSERT_EQ(wizard->Step(), 2);
  EXPECT_FALSE(wizard->BackButton()->isHidden());
  EXPECT_EQ(wizard->NextButton()->text(), "N&ext >");
  const std::vector<QCheckBox*>& checks = wizard->MenuChecks();
  // The reference menu is listed first, followed by the remaining menus, here a and c.
  ASSERT_EQ(Captions(checks), (std::vector<std::string>{"b", "a", "c"}));
  for (std::size_t i = 0; i < checks.size(); ++i) {
    EXPECT_EQ(checks[i]->objectName().toStdString(), "ChkOptn" + std::to_string(i + 1));
    // Check boxes are named ChkOptn1 onward and stacked 20 pixels apart from (8,10), so the third
    // sits at (8,50).
    EXPECT_EQ(checks[i]->pos(), QPoint(8, 10 + 20 * static_cast<int>(i)));
  }
  EXPECT_EQ(Ticked(checks), (std::vector<std::string>{"b"}));
  // Only the reference b is ticked at first. Swapping that for a and c leaves two menus for page
  // three to choose the start menu from.
  checks[0]->setChecked(false);
  checks[1]->setChecked(true);
  checks[2]->setChecked(true);

  wizard->NextButton()->click();
  ASSERT_EQ(wizard->Step(), 3);
  const std::vector<QRadioButton*>& radios = wizard->MenuRadios();
  ASSERT_EQ(radios.size(), 2u);
  EXPECT_EQ(radios[0]->objectName(), "RadOptn1");
  EXPECT_EQ(radios[1]->objectName(), "RadOptn2");
  EXPECT_EQ(radios[1]->text(), "c");
  // The first ticked menu, a, is selected by default. Choosing c puts it first in the package.
  EXPECT_TRUE(radios[0]->isChecked());
  radios[1]->setChecked(true);

  wizard->NextButton()->click();
  // Page four is reached only after a successful build. On failure, the prompt texts are printed
  // to show why.
  ASSERT_EQ(wizard->Step(), 4) << ::testing::PrintToString(prompter_.Texts());
  EXPECT_TRUE(prompter_.shown.empty());
  EXPECT_FALSE(wizard->NextButton()->isEnabled());
  // Both the source list and the package put the chosen start menu c first, then a.
  EXPECT_EQ(wizard->SourceList(), (std::vector<std::string>{Path("c.mnu"), Path("a.mnu")}));
  BuiltPackage built = ReadBuiltPackage(Path("Autorun"));
  EXPECT_TRUE(built.templateIntact);
  EXPECT_EQ(built.names, (std::vector<std::string>{"c.mnu", "a.mnu"}));
  EXPECT_EQ(built.titles, (std::vector<std::string>{"c.mnu", "a.mnu"}));
  // Autorun.inf uses CRLF line ends and names the application both as the program to open and as
  // the icon.
  EXPECT_EQ(FileText(Path("Autorun.inf")), "[autorun]\r\nopen=Autorun\r\nicon=Autorun\r\n");
  // The script must launch the application from the script's own folder.
  EXPECT_NE(FileText(Path("autorun.sh")).find("./Autorun"), std::string::npos);
  for (const char* name : {"Autorun", "autorun.sh"}) {
    // Both files must carry the owner execute permission.
    EXPECT_NE(fs::status(Path(name)).permissions() & fs::perms::owner_exec, fs::perms::none)
        << name;
  }

  // Back to page 3 selects the first menu again; building replaces the application.
  wizard->BackButton()->click();
  // Returning to page three selects a again, so the rebuild puts a first and overwrites the
  // application built before.
  ASSERT_EQ(wizard->Step(), 3);
  EXPECT_TRUE(wizard->NextButton()->isEnabled());
  wizard->NextButton()->click();
  ASSERT_EQ(wizard->Step(), 4);
  // Rebuilding over the application just made raises no prompt.
  EXPECT_TRUE(prompter_.shown.empty());
  built = ReadBuiltPackage(Path("Autorun"));
  EXPECT_EQ(built.names, (std::vector<std::string>{"a.mnu", "c.mnu"}));
}

struct PageOneCase {
  const char* label;
  const char* target;  // "{}" stands for the menu folder
  bool withMenus;
  // Scripted replies, consumed one for each question the page asks.
  std::vector<MessageAnswer> answers;
  // Expected prompt texts in order. An empty list means no prompt appears.
  std::vector<std::string> messages;
  int step;                 // after pressing the forward button
  const char* finalTarget;  // the edit afterwards
  int pickerCalls = 0;      // the folder picker opens for a name without a folder
  // When false, the picker returns nullopt, as a cancelled dialog would.
  bool pickerGivesFolder = true;
};

// Prompt texts separate lines with \r. When a name breaks both rules, this question is asked
// before kSpaces.
constexpr const char* kLong =
    "For compatibility with all Microsoft\u00ae Windows\u00ae operating systems we recommend\rthe "
    "application name is no longer than eight characters.\r\rWould you like to continue?";
constexpr const char* kSpaces =
    "For compatibility with all Microsoft\u00ae Windows\u00ae operating systems we recommend\rthe "
    "application name does not contain spaces.\r\rWould you like to continue?";

// Replaces only the first {} and returns the text unchanged when there is none. For example,
// {}Start with folder /x/ becomes /x/Start.
std::string Expand(const std::string& text, const std::string& folder) {
  std::string out = text;
  if (const std::size_t at = out.find("{}"); at != std::string::npos) out.replace(at, 2, folder);
  return out;
}

TEST_F(ExeWizardTest, PageOneChecksRunInOrderAndAFailedOneStaysOnThePage) {
  // A name of exactly eight characters passes silently, while a longer one asks kLong and a space
  // asks kSpaces. With both problems, the length question comes first. No or Cancel to any
  // question keeps page one.
  const std::vector<PageOneCase> cases = {
      {"empty", "", true, {}, {"You must specify a filename."}, 1, ""},
      {"no menus",
       "{}Start",
       false,
       {},
       {"No saved menus could be found.\r\rPlease open or save the menu you wish to use to "
        "create your autorun EXE"},
       1,
       "{}Start"},
      {"short name", "{}Start", true, {}, {}, 2, "{}Start"},
      {"eight characters", "{}Autorun1", true, {}, {}, 2, "{}Autorun1"},
      {"long, no", "{}LongerName", true, {MessageAnswer::No}, {kLong}, 1, "{}LongerName"},
      {"long, yes", "{}LongerName", true, {MessageAnswer::Yes}, {kLong}, 2, "{}LongerName"},
      {"space, cancel", "{}my run", true, {MessageAnswer::Cancel}, {kSpaces}, 1, "{}my run"},
      {"long with space, yes twice",
       "{}my autorun",
       true,
       {MessageAnswer::Yes, MessageAnswer::Yes},
       {kLong, kSpaces},
       2,
       "{}my autorun"},
      {"long with space, yes then no",
       "{}my autorun",
       true,
       {MessageAnswer::Yes, MessageAnswer::No},
       {kLong, kSpaces},
       1,
       "{}my autorun"},
      {"no folder: the picker gives one", "Start", true, {}, {}, 2, "{}Start", 1},
      {"no folder: the picker is cancelled", "Start", true, {}, {}, 1, "Start", 1, false},
  };
  for (const PageOneCase& c : cases) {
    SCOPED_TRACE(c.label);
    // A fresh folder per case means main.mnu exists only when withMenus is set.
    ScratchFolder folder;
    if (c.withMenus) {
      core::TZVMenu menu = menus::MakeButtonMenu(1);
      menus::ShrinkPictures(menu);
      PutFileBytes(folder.path() / "main.mnu", menus::SaveMenuBytes(menu));
    }
    ScriptedPrompter prompter({c.answers.begin(), c.answers.end()});
    editor::TfrmEXEWizCls wizard(folder.Folder(), "main.mnu", framed_, prompter);
    int pickerCalls = 0;
    // The picker returns the scratch folder, the same folder Expand uses, so a bare Start becomes
    // {}Start.
    wizard.SetFolderChooser([&](QWidget*) -> std::optional<std::string> {
      ++pickerCalls;
      if (!c.pickerGivesFolder) return std::nullopt;
      return folder.path().string();
    });
    wizard.TargetEdit()->setText(QString::fromStdString(Expand(c.target, folder.Folder())));
    wizard.NextButton()->click();
    EXPECT_EQ(prompter.Texts(), c.messages);
    EXPECT_EQ(wizard.Step(), c.step);
    EXPECT_EQ(wizard.TargetEdit()->text().toStdString(), Expand(c.finalTarget, folder.Folder()));
    EXPECT_EQ(pickerCalls, c.pickerCalls);
    for (const auto& shown : prompter.shown) {
      EXPECT_EQ(shown.caption, "Autorun Corvale Menu Editor");
      // Prompts with only an OK button are warnings, and those asking for an answer are
      // confirmations.
      EXPECT_EQ(shown.kind, shown.buttons == core::MessageButtons::Ok
                                ? core::MessageKind::Warning
                                : core::MessageKind::Confirmation);
    }
  }
}

// A target folder that does not exist is offered to be made when page one is left, so that
// the build does not fail only at its end.
TEST_F(ExeWizardTest, AMissingTargetFolderIsMadeOnlyWhenTheAuthorSaysYes) {
  struct Case {
    const char* label;
    const char* folder;  // below the menu folder; "blocker" is a file there
    MessageAnswer answer;
    std::vector<std::string> messages;  // "{}" stands for the target folder
    int step;
  };
  // Lines are separated by \r. Below, {} is replaced by the target folder with a trailing slash.
  const std::string question = "The folder\r{}\rdoes not exist.\r\rWould you like to create it?";
  const std::vector<Case> cases = {
      {"yes", "new/deeper", MessageAnswer::Yes, {question}, 2},
      {"no", "new/deeper", MessageAnswer::No, {question}, 1},
      {"cancel", "new", MessageAnswer::Cancel, {question}, 1},
      {"cannot be made",
       "blocker/new",
       MessageAnswer::Yes,
       {question,
        "The folder\r{}\rcould not be created: Not a directory\r\rPlease choose another place "
        "for your autorun application."},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ScratchFolder folder;
    core::TZVMenu menu = menus::MakeButtonMenu(1);
    menus::ShrinkPictures(menu);
    menu.Object(1).command = "$Hello";
    PutFileBytes(folder.path() / "main.mnu", menus::SaveMenuBytes(menu));
    // A plain file named blocker makes blocker/new impossible to create, which gives the Not a
    // directory case.
    PutFileBytes(folder.path() / "blocker", {'x'});
    const fs::path targetFolder = folder.path() / c.folder;
    ScriptedPrompter prompter({c.answer});
    editor::TfrmEXEWizCls wizard(folder.Folder(), "main.mnu", framed_, prompter);
    wizard.TargetEdit()->setText(QString::fromStdString((targetFolder / "Start").string()));
    wizard.NextButton()->click();

    std::vector<std::string> expected;
    for (const std::string& text : c.messages)
      expected.push_back(Expand(text, targetFolder.string() + "/"));
    EXPECT_EQ(prompter.Texts(), expected);
    ASSERT_EQ(wizard.Step(), c.step);
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_EQ(prompter.shown[0].kind, core::MessageKind::Confirmation);
    if (prompter.shown.size() > 1) {
      EXPECT_EQ(prompter.shown[1].kind, core::MessageKind::Error);
    }
    // The folder exists afterwards exactly when page two was reached.
    EXPECT_EQ(fs::is_directory(targetFolder), c.step == 2);
    if (c.step == 1) {
      // When the answer is not Yes, or creation fails, not even the first level, new, is created.
      EXPECT_FALSE(fs::exists(folder.path() / "new"));
      continue;
    }
    // Two more Nexts build from page two. The folder question stays the only prompt.
    wizard.NextButton()->click();
    wizard.NextButton()->click();
    EXPECT_EQ(wizard.Step(), 4);
    EXPECT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(ReadBuiltPackage(targetFolder / "Start").names,
              (std::vector<std::string>{"main.mnu"}));
    EXPECT_TRUE(fs::is_regular_file(targetFolder / "Autorun.inf"));
  }
}

// Building replaces only an earlier autorun application: a typed name of a menu or another
// document is refused on page one and the file stays as it was.
TEST_F(ExeWizardTest, ATargetThatIsNotAnApplicationIsRefusedAndKept) {
  ScratchFolder folder;
  core::TZVMenu menu = menus::MakeButtonMenu(1);
  menus::ShrinkPictures(menu);
  PutFileBytes(folder.path() / "main.mnu", menus::SaveMenuBytes(menu));
  PutFileBytes(folder.path() / "note.txt", {'h', 'i'});
  // Starts with the ELF magic, like an earlier built application.
  PutFileBytes(folder.path() / "Old", {0x7F, 'E', 'L', 'F', 2, 1});
  PutFileBytes(folder.path() / "run.sh", {'#', '!', '/', 'b'});
  std::filesystem::create_directory(folder.path() / "Dir");
  const struct {
    const char* target;
    bool refused;
  } cases[] = {{"main.mnu", true}, {"note.txt", true}, {"Dir", false},
               {"Old", false},     {"run.sh", false},  {"New", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    // Only existing regular files are snapshotted. An empty snapshot, as for Dir and New, skips
    // the unchanged check.
    const std::vector<std::uint8_t> before =
        std::filesystem::is_regular_file(folder.path() / c.target)
            ? FileBytes(folder.path() / c.target)
            : std::vector<std::uint8_t>{};
    ScriptedPrompter prompter;
    editor::TfrmEXEWizCls wizard(folder.Folder(), "main.mnu", framed_, prompter);
    wizard.TargetEdit()->setText(QString::fromStdString(folder.Folder() + c.target));
    wizard.NextButton()->click();
    EXPECT_EQ(wizard.Step(), c.refused ? 1 : 2);
    EXPECT_EQ(prompter.shown.size(), c.refused ? 1u : 0u);
    if (c.refused && !prompter.shown.empty()) {
      EXPECT_EQ(prompter.shown[0].kind, core::MessageKind::Warning);
      EXPECT_NE(prompter.shown[0].text.find("is not an autorun application"), std::string::npos);
    }
    if (!before.empty()) {
      EXPECT_EQ(FileBytes(folder.path() / c.target), before);
    }
  }
}

TEST_F(ExeWizardTest, EveryVisitToPageTwoStartsAgainWithOnlyTheReferenceTicked) {
  for (const char* name : {"a.mnu", "b.mnu"}) WriteMenu(name);
  auto wizard = OpenWizard("b.mnu");
  wizard->NextButton()->click();
  ASSERT_EQ(wizard->Step(), 2);
  // Unticking b leaves no menu ticked, so Next stops with an error and stays on page two.
  wizard->MenuChecks()[0]->setChecked(false);
  wizard->NextButton()->click();
  EXPECT_EQ(prompter_.Texts(),
            (std::vector<std::string>{"You must select your saved settings file."}));
  EXPECT_EQ(prompter_.shown.at(0).kind, core::MessageKind::Error);
  EXPECT_EQ(wizard->Step(), 2);

  // Add All ticks every menu, with the reference still listed first.
  wizard->AddAllButton()->click();
  EXPECT_EQ(Ticked(wizard->MenuChecks()), (std::vector<std::string>{"b", "a"}));
  wizard->NextButton()->click();
  ASSERT_EQ(wizard->Step(), 3);
  EXPECT_EQ(wizard->MenuRadios().size(), 2u);
  wizard->BackButton()->click();
  ASSERT_EQ(wizard->Step(), 2);
  // Coming back resets the ticks to the reference alone, dropping a.
  EXPECT_EQ(Ticked(wizard->MenuChecks()), (std::vector<std::string>{"b"}));
  wizard->BackButton()->click();
  EXPECT_EQ(wizard->Step(), 1);
  EXPECT_TRUE(wizard->BackButton()->isHidden());
}

TEST_F(ExeWizardTest, BrowseAppliesTheNameRulesAndRemembersTheFolder) {
  WriteMenu("main.mnu");
  auto wizard = OpenWizard("main.mnu");
  // The chooser must open in the remembered folder, and the chosen file's folder then replaces it.
  wizard->SetLastExecutableFolder("/somewhere/");
  std::string initialFolder;
  wizard->SetSaveFileChooser([&](QWidget*, const std::string& initial) {
    initialFolder = initial;
    return std::optional<std::string>(Path("main.mnu"));
  });
  wizard->BrowseButton()->click();
  EXPECT_EQ(initialFolder, "/somewhere/");
  // The .mnu extension is stripped from the chosen name.
  EXPECT_EQ(wizard->TargetEdit()->text().toStdString(), Path("main"));
  EXPECT_EQ(wizard->LastExecutableFolder(), folder_.Folder());

  // Cancelling the dialog still tidies the edit.
  wizard->SetSaveFileChooser([](QWidget*, const std::string&) { return std::nullopt; });
  // With the chooser cancelled, the typed name still loses .mnu and the remembered folder is kept.
  wizard->TargetEdit()->setText("/cd/start.mnu");
  wizard->BrowseButton()->click();
  EXPECT_EQ(wizard->TargetEdit()->text(), "/cd/start");
  EXPECT_EQ(wizard->LastExecutableFolder(), folder_.Folder());
}

struct FailedBuildCase {
  const char* label;
  std::vector<std::string> messages;  // "{}" in a text stands for the target
};

TEST_F(ExeWizardTest, AFailedBuildStaysOnPageThreeAndLeavesNothingBehind) {
  const std::string cannotReplace =
      "Autorun Corvale Menu Editor could not create the destination EXE.\r\rCheck that you do "
      "not have the autorun exe currently open and\rtry again.";
  // Every failure is staged after page one, so the name checks pass first. The first four failures
  // end with kCompileFailed, while an undeletable old target shows only cannotReplace.
  const std::vector<FailedBuildCase> cases = {
      {"target folder replaced by a file", {"Could not create the file:", kCompileFailed}},
      {"menu removed after choosing", {"Could not find all files.", kCompileFailed}},
      {"program without a player", {"Could not retrieve menu executable", kCompileFailed}},
      {"program missing",
       {"The wizard cannot locate the Menu Editor (Autorun Corvale Menu Editor.exe) which is "
        "required to create the autorun application.",
        kCompileFailed}},
      {"old target cannot be deleted", {cannotReplace}},
  };
  for (const FailedBuildCase& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string label = c.label;
    ScratchFolder folder;
    core::TZVMenu menu = menus::MakeButtonMenu(1);
    menus::ShrinkPictures(menu);
    PutFileBytes(folder.path() / "a.mnu", menus::SaveMenuBytes(menu));
    PutFileBytes(folder.path() / "b.mnu", menus::SaveMenuBytes(menu));
    std::string program = framed_;
    if (label == "program without a player") {
      program = (folder.path() / "plain-program").string();
      // 64 filler bytes give a program file that exists but carries no player.
      PutFileBytes(program, std::vector<std::uint8_t>(64, 7));
    } else if (label == "program missing") {
      // This path is never created, so the program is missing.
      program = (folder.path() / "gone").string();
    }
    fs::path targetFolder = folder.path();
    if (label == "target folder replaced by a file") {
      targetFolder = folder.path() / "gone";
      // Created now so that page one accepts the target, then replaced by a file just before the
      // build.
      fs::create_directory(targetFolder);
    }
    if (label == "old target cannot be deleted") {
      // A non-empty folder named Autorun stands where the target goes, so it cannot be removed as
      // an old target.
      fs::create_directories(folder.path() / "Autorun" / "inside");
    }
    ScriptedPrompter prompter;
    editor::TfrmEXEWizCls wizard(folder.Folder(), "a.mnu", program, prompter);
    wizard.TargetEdit()->setText(QString::fromStdString((targetFolder / "Autorun").string()));
    wizard.NextButton()->click();
    ASSERT_EQ(wizard.Step(), 2);
    wizard.AddAllButton()->click();
    wizard.NextButton()->click();
    ASSERT_EQ(wizard.Step(), 3);
    // Add All ticked b.mnu, so removing it now makes the build miss a source file.
    if (label == "menu removed after choosing") fs::remove(folder.path() / "b.mnu");
    if (label == "target folder replaced by a file") {
      fs::remove(targetFolder);
      PutFileBytes(targetFolder, {'x'});
    }
    wizard.NextButton()->click();

    const std::vector<std::string> texts = prompter.Texts();
    ASSERT_EQ(texts.size(), c.messages.size()) << ::testing::PrintToString(texts);
    for (std::size_t i = 0; i < texts.size(); ++i) {
      // Texts are compared by prefix, because some of them go on with details such as the path.
      EXPECT_EQ(texts[i].rfind(c.messages[i], 0), 0u) << texts[i];
      EXPECT_EQ(prompter.shown[i].kind, core::MessageKind::Error);
    }
    EXPECT_EQ(wizard.Step(), 3);
    EXPECT_FALSE(wizard.NextButton()->isEnabled());
    EXPECT_FALSE(wizard.BackButton()->isHidden());
    // Checked as a regular file, because the last case keeps its Autorun folder.
    EXPECT_FALSE(fs::is_regular_file(targetFolder / "Autorun"));
    EXPECT_FALSE(fs::exists(folder.path() / "Autorun.inf"));
    EXPECT_FALSE(fs::exists(folder.path() / "autorun.sh"));
    // No half-written file beside the menus either.
    for (const auto& entry : fs::directory_iterator(folder.path())) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == "a.mnu" || name == "b.mnu" || name == "gone" || name == "plain-program" ||
                  name == "Autorun")
          << name;
    }

    // Going back to page two re-enables Next and resets the ticks to the reference a.
    wizard.BackButton()->click();
    EXPECT_EQ(wizard.Step(), 2);
    EXPECT_TRUE(wizard.NextButton()->isEnabled());
    EXPECT_EQ(Ticked(wizard.MenuChecks()), (std::vector<std::string>{"a"}));
  }
}

// Buttons of the packed menus that will not find their menu or file on the disc are listed in
// one warning after the build, which still reaches its last page.
TEST_F(ExeWizardTest, WarnsOnceAboutButtonsThatMissAMenuOrAFileAndStillBuilds) {
  const std::string head =
      "Your autorun application has been created, but some of its buttons will not find what "
      "they open:\r\r";
  const std::string tail =
      "\r\rInclude those menus, and copy those files beside the application, before you make "
      "your CD.";
  struct Case {
    const char* label;
    std::vector<std::string> commands;  // of a.mnu, packed with b.mnu; c.mnu stays out
    bool readmeThere;
    std::vector<std::string> lines;  // the warning's list, none for no warning
  };
  std::vector<std::string> many;
  std::vector<std::string> manyLines;
  // Seventeen missing files: the warning lists the first 15 and sums up the other 2 in one closing
  // line.
  for (int i = 1; i <= 17; ++i) {
    many.push_back("%gone" + std::to_string(i) + ".txt");
    if (i <= 15) {
      manyLines.push_back("a.mnu, button " + std::to_string(i) + " (%gone" + std::to_string(i) +
                          ".txt): the file gone" + std::to_string(i) +
                          ".txt is not beside the application");
    }
  }
  manyLines.push_back("... and 2 more");
  const std::vector<Case> cases = {
      {"all there", {"%README.txt", "B.mnu", "http://example.com/"}, true, {}},
      {"missing",
       {"%readme.txt", "c.mnu", "b.mnu", "docs\\"},
       false,
       {"a.mnu, button 1 (%readme.txt): the file readme.txt is not beside the application",
        "a.mnu, button 2 (c.mnu): the menu c.mnu is not in the package",
        "a.mnu, button 4 (docs\\): the folder docs/ is not beside the application"}},
      {"many", many, false, manyLines},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ScratchFolder folder;
    core::TZVMenu menu = menus::MakeButtonMenu(static_cast<int>(c.commands.size()));
    menus::ShrinkPictures(menu);
    for (std::size_t i = 0; i < c.commands.size(); ++i) {
      menu.Object(static_cast<int>(i) + 1).command = c.commands[i];
    }
    PutFileBytes(folder.path() / "a.mnu", menus::SaveMenuBytes(menu));
    core::TZVMenu other = menus::MakeButtonMenu(1);
    menus::ShrinkPictures(other);
    // b and c both point back at a, which is packed as the reference.
    other.Object(1).command = "a.mnu";
    PutFileBytes(folder.path() / "b.mnu", menus::SaveMenuBytes(other));
    PutFileBytes(folder.path() / "c.mnu", menus::SaveMenuBytes(other));
    if (c.readmeThere) PutFileBytes(folder.path() / "readme.txt", {'r'});

    ScriptedPrompter prompter;
    editor::TfrmEXEWizCls wizard(folder.Folder(), "a.mnu", framed_, prompter);
    wizard.NextButton()->click();
    ASSERT_EQ(wizard.Step(), 2);
    // a is the reference, so it is listed first and already ticked. Ticking b packs a and b, while
    // c stays out.
    ASSERT_EQ(Captions(wizard.MenuChecks()), (std::vector<std::string>{"a", "b", "c"}));
    wizard.MenuChecks()[1]->setChecked(true);
    wizard.NextButton()->click();
    wizard.NextButton()->click();
    EXPECT_EQ(wizard.Step(), 4);
    EXPECT_TRUE(fs::is_regular_file(folder.path() / "Autorun"));
    if (c.lines.empty()) {
      EXPECT_TRUE(prompter.shown.empty()) << ::testing::PrintToString(prompter.Texts());
      continue;
    }
    std::string list;
    for (const std::string& line : c.lines) {
      // Lines are joined with \r and each gets a bullet, except the "... and N more" line.
      list += (list.empty() ? "" : "\r") + (line.starts_with("...") ? line : "\u2022 " + line);
    }
    EXPECT_EQ(prompter.Texts(), (std::vector<std::string>{head + list + tail}));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].kind, core::MessageKind::Warning);
  }
}

TEST_F(ExeWizardTest, AFailedRebuildTakesTheOldStartFilesAlongButNoOneElses) {
  struct Case {
    const char* label;
    std::string oldInf;
    bool infStays;
  };
  const std::vector<Case> cases = {
      {"written for this application", core::AutorunInfText("Autorun"), false},
      {"written for another one", "[autorun]\r\nopen=Other\r\nicon=Other\r\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ScratchFolder folder;
    core::TZVMenu menu = menus::MakeButtonMenu(1);
    menus::ShrinkPictures(menu);
    PutFileBytes(folder.path() / "a.mnu", menus::SaveMenuBytes(menu));
    PutFileBytes(folder.path() / "b.mnu", menus::SaveMenuBytes(menu));
    // The ELF magic marks this as an earlier build, so page one accepts it as the target.
    PutFileBytes(folder.path() / "Autorun", {0x7F, 'E', 'L', 'F', 'o', 'l', 'd'});  // built before
    PutFileBytes(folder.path() / "Autorun.inf", {c.oldInf.begin(), c.oldInf.end()});
    const std::string script = core::AutorunScriptText("Autorun");
    PutFileBytes(folder.path() / "autorun.sh", {script.begin(), script.end()});
    ScriptedPrompter prompter;
    editor::TfrmEXEWizCls wizard(folder.Folder(), "a.mnu", framed_, prompter);
    wizard.NextButton()->click();
    wizard.AddAllButton()->click();
    wizard.NextButton()->click();
    ASSERT_EQ(wizard.Step(), 3);
    // Removing a ticked menu after page two makes the build fail.
    fs::remove(folder.path() / "b.mnu");
    wizard.NextButton()->click();

    EXPECT_EQ(prompter.Texts(),
              (std::vector<std::string>{"Could not find all files.", kCompileFailed}));
    EXPECT_FALSE(fs::exists(folder.path() / "Autorun"));
    // The old script, identical to what the wizard writes, is removed along with the old
    // application.
    EXPECT_FALSE(fs::exists(folder.path() / "autorun.sh"));
    EXPECT_EQ(fs::exists(folder.path() / "Autorun.inf"), c.infStays);
  }
}

// The runtime folder beside the program that carries the template goes beside the application
// and is named on page 4; a program without one builds as before.
TEST_F(ExeWizardTest, WritesTheRuntimeBesideTheProgramNextToTheApplication) {
  for (const bool withRuntime : {true, false}) {
    SCOPED_TRACE(withRuntime ? "runtime beside the editor" : "no runtime");
    ScratchFolder editorFolder;
    const fs::path program = editorFolder.path() / "corvale-editor";
    // The copied program carries the template, so the build succeeds in both cases. Only the
    // runtime folder beside it differs.
    fs::copy_file(framed_, program);
    if (withRuntime) {
      fs::create_directories(editorFolder.path() / "autorun-runtime" / "platforms");
      PutFileBytes(editorFolder.path() / "autorun-runtime" / "libQt6Core.so.6", {'q'});
      PutFileBytes(editorFolder.path() / "autorun-runtime" / "platforms" / "libqxcb.so", {'x'});
    }
    ScratchFolder folder;
    core::TZVMenu menu = menus::MakeButtonMenu(1);
    menus::ShrinkPictures(menu);
    PutFileBytes(folder.path() / "a.mnu", menus::SaveMenuBytes(menu));
    ScriptedPrompter prompter;
    editor::TfrmEXEWizCls wizard(folder.Folder(), "a.mnu", program.string(), prompter);
    // Three Nexts from page one reach page four when no prompt interrupts.
    for (int i = 0; i < 3; ++i) wizard.NextButton()->click();
    ASSERT_EQ(wizard.Step(), 4) << ::testing::PrintToString(prompter.Texts());
    // isVisibleTo checks the label's own visibility whether or not the wizard itself is shown.
    EXPECT_EQ(wizard.RuntimeLabel()->isVisibleTo(&wizard), withRuntime);
    // The label text is set either way; only its visibility differs.
    EXPECT_EQ(wizard.RuntimeLabel()->text().toStdString(), "autorun-runtime (folder)");
    const fs::path runtime = folder.path() / "autorun-runtime";
    EXPECT_EQ(fs::exists(runtime), withRuntime);
    if (withRuntime) {
      // Runtime files are copied with their contents, including those in subfolders.
      EXPECT_EQ(FileText(runtime / "libQt6Core.so.6"), "q");
      EXPECT_EQ(FileText(runtime / "platforms" / "libqxcb.so"), "x");
    }
  }
}

}  // namespace
}  // namespace corvale::testing
