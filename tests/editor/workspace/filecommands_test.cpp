// File commands: Save, Save As, Open, the menu list and Create Autorun EXE's questions.
#include "editor/workspace/workspace_fixture.h"

namespace corvale::testing {
namespace {

using core::MessageAnswer;

TEST_F(WorkspaceTest, SaveOfUpperCaseMenuFileWritesWithoutAskingForAName) {
  const auto path = WriteMenu(work.path(), "OLD.MNU");
  // The bytes are kept so the test can show that Save really rewrote the file, not only cleared
  // the modified flag.
  const auto before = FileBytes(path);
  StartWindow();
  ASSERT_TRUE(window->OpenMenuFile("OLD.MNU", work.Folder()));
  // Marks slot 1 as edited by writing to the document directly, without going through the canvas.
  window->documents().Slot(1)->menu.title = "Changed";
  window->documents().Slot(1)->modified = true;
  // The menu came from a file, so Save writes under that name and no save dialog is asked for.
  Trigger("mnuSave");
  EXPECT_TRUE(files.saveAsked.empty());
  EXPECT_FALSE(window->documents().Slot(1)->modified);
  EXPECT_NE(FileBytes(path), before);
  // The tab text joins the file name and the new title in parentheses.
  EXPECT_EQ(window->pages()->tabText(0), "OLD.MNU (Changed)");
  // The name stays upper-case as opened: on a case-sensitive file system a lower-cased copy would
  // stand beside the original, and none does.
  EXPECT_FALSE(std::filesystem::exists(work.path() / "OLD.mnu"));
}

// Older menus carry no text pictures: opening one draws its text button and the default
// accessory text from the converted texts.
TEST_F(WorkspaceTest, OpeningAnOlderMenuDrawsItsTexts) {
  // Both older versions go through the same steps, and StartWindow is called again for each one.
  for (int version : {6, 7}) {
    const std::string name = "old" + std::to_string(version) + ".mnu";
    // The older file is written straight to disk, so OpenMenuFile has to read and convert it.
    PutFileBytes(work.path() / name, menus::OldMenuBytes(version));
    StartWindow();
    ASSERT_TRUE(window->OpenMenuFile(name, work.Folder())) << version;
    const core::TZVMenu& menu = window->documents().Slot(window->currentSlot())->menu;
    bool sawTextButton = false;
    // Objects are numbered from 1 to objectCount, and every text button must have a picture after
    // the conversion.
    for (int n = 1; n <= menu.objectCount; ++n) {
      if (menu.Object(n).kind != static_cast<std::int32_t>(core::ObjectKind::TextButton)) continue;
      sawTextButton = true;
      EXPECT_FALSE(menu.Object(n).objectImage.Empty()) << version;
    }
    // Without this the loop would pass by default on a menu that has no text button.
    EXPECT_TRUE(sawTextButton) << version;
    EXPECT_FALSE(menu.defaultMenuImage.Empty()) << version;
  }
}

// A menu that was never saved goes through Save As. The answer's extension is upper-case, yet the
// slot and the file on disk end in lower-case ".mnu", and the folder is stored with a trailing
// "/".
TEST_F(WorkspaceTest, SaveOfNewMenuRunsSaveAsAndFollowsItsFolder) {
  StartWindow();
  Trigger("mnuNew");
  std::filesystem::create_directory(work.path() / "disc.v2");
  // files.answers queues the path that the save dialog hands back.
  files.answers = {(work.path() / "disc.v2" / "Start.MNU").string()};
  Trigger("ToolButton4");  // Save on the tool bar
  ASSERT_EQ(files.saveAsked.size(), 1u);
  // The dialog is offered the untitled name "Menu 1".
  EXPECT_TRUE(files.saveAsked[0].ends_with("Menu 1"));
  const editor::DocumentSlot* slot = window->documents().Slot(1);
  EXPECT_EQ(slot->fileName, "Start.mnu");
  EXPECT_EQ(slot->folder, (work.path() / "disc.v2").string() + "/");
  EXPECT_TRUE(slot->savedBefore);
  EXPECT_FALSE(slot->modified);
  EXPECT_TRUE(std::filesystem::exists(work.path() / "disc.v2" / "Start.mnu"));
  // The File menu now lists the new menu's folder.
  EXPECT_EQ(window->menuFolder(), slot->folder);
  // disc.v2 holds only the menu just saved, so the first list item shows it.
  EXPECT_EQ(window->Command("mnuMenuName000")->text(), "Start.mnu");
}

// No answer is queued, so the save dialog returns nothing. The name and the modified flag stay as
// they were.
TEST_F(WorkspaceTest, SaveAsCancelledChangesNothing) {
  StartWindow();
  Trigger("mnuNew");
  Trigger("mnuSaveAs");
  EXPECT_EQ(files.saveAsked.size(), 1u);
  EXPECT_EQ(window->documents().Slot(1)->fileName, "Menu 1");
  EXPECT_TRUE(window->documents().Slot(1)->modified);
}

TEST_F(WorkspaceTest, OpenMenuOfMissingFileSaysSoAndOpensNothing) {
  StartWindow();
  files.answers = {work.Folder() + "gone.mnu"};
  Trigger("mnuOpen");
  // The message is compared word for word, so its wording must stay exactly as the editor shows
  // it.
  EXPECT_EQ(prompter.Texts(), std::vector<std::string>{"The menu \"gone.mnu\" could no be found."});
  // The status box went before the message: it would cover the OK button.
  EXPECT_EQ(watchingPrompter.noteUpWhenShown, std::vector<bool>{false});
  // PageSlots lists the slots that have a page, so an empty list means no tab was added.
  EXPECT_TRUE(PageSlots().empty());
}

// Broken files are made by cutting a good two-button menu at chosen lengths. Each case checks
// which messages appear, in what order, that the status note closes first, and whether a page
// opens.
TEST_F(WorkspaceTest, FailedOpenClosesTheStatusBoxFirstAndNamesTheFileOnce) {
  const std::vector<std::uint8_t> good = menus::SaveMenuBytes(menus::MakeButtonMenu(2));
  // ImageRecords gives the byte position at which each stored picture starts, and the cut points
  // below come from it.
  const std::vector<menus::ImageRecordInfo> records = menus::ImageRecords(good, false, false);
  // At least three records are needed so that records[1] exists and the counts in the messages are
  // real.
  ASSERT_GE(records.size(), 3u);
  ASSERT_EQ(records[0].object, 0);  // the background comes first
  // cut(size) keeps only the first size bytes of the good file.
  const auto cut = [&good](std::int64_t size) {
    return std::vector<std::uint8_t>(good.begin(), good.begin() + size);
  };
  // A picture's file under a menu's name: its signature, then the start of its head.
  const std::string png = std::string("\x89PNG\r\n\x1a\n") + std::string(3, '\0') + "\rIHDR";
  struct Case {
    std::string name;
    std::vector<std::uint8_t> bytes;
    std::vector<std::string> messages;  // the first one without the file's line
    bool opens;
  };
  // images.mnu is cut five bytes into the second record, so only the first picture (the
  // background) is whole: "Only 1 of N", and the menu still opens. settings.mnu, at 60 bytes,
  // holds no whole picture, so the no-background message is added and nothing opens. The 7-byte
  // head and the picture file are both refused as not a menu.
  const std::vector<Case> cases = {
      {"picture.mnu",
       std::vector<std::uint8_t>(png.begin(), png.end()),
       {core::kNotAMenuMessage, core::kMenuCouldNotBeReadEditor},
       false},
      {"head.mnu", cut(7), {core::kNotAMenuMessage, core::kMenuCouldNotBeReadEditor}, false},
      {"settings.mnu",
       cut(60),
       {"Only 0 of " + std::to_string(records.size()) + " images loaded.",
        core::kErrorLoadingMenuData, core::kNoBackgroundMessage},
       false},
      {"images.mnu",
       cut(records[1].position + 5),
       {"Only 1 of " + std::to_string(records.size()) + " images loaded.",
        core::kErrorLoadingMenuData},
       true},
  };
  StartWindow();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PutFileBytes(work.path() / c.name, c.bytes);
    // Every recorder is cleared so that each case's expectations cover only its own open.
    prompter.shown.clear();
    watchingPrompter.noteUpWhenShown.clear();
    dialogs.events.clear();
    const std::size_t pagesBefore = PageSlots().size();
    files.answers = {work.Folder() + c.name};
    Trigger("mnuOpen");

    std::vector<std::string> expected = c.messages;
    // Only the first message names the file, after two "\r" breaks, e.g.
    // "…\r\r<folder>picture.mnu".
    expected[0] += "\r\r" + work.Folder() + c.name;
    EXPECT_EQ(prompter.Texts(), expected);
    // Every message must appear after the note has closed.
    EXPECT_EQ(watchingPrompter.noteUpWhenShown, std::vector<bool>(expected.size(), false));
    ASSERT_GE(dialogs.events.size(), 2u);
    EXPECT_EQ(dialogs.events[0], "note Loading Menu...");
    EXPECT_EQ(dialogs.events[1], "note closed");
    // opens decides whether the page count grows by one.
    EXPECT_EQ(PageSlots().size(), pagesBefore + (c.opens ? 1 : 0));
  }

  // A menu that opens without a word keeps its status box until "Settings Loaded.".
  WriteMenu(work.path(), "fine.mnu");
  // The recorders are cleared again so only this good open is checked.
  dialogs.events.clear();
  prompter.shown.clear();
  files.answers = {work.Folder() + "fine.mnu"};
  Trigger("mnuOpen");
  EXPECT_TRUE(prompter.shown.empty());
  // A good open shows no message, and its note is never reported closed.
  EXPECT_EQ(dialogs.events,
            (std::vector<std::string>{"note Loading Menu...", "note Settings Loaded. 200"}));
}

// The files are written from m25 down to m01, so the expected m01…m20 order cannot come from the
// order of writing. readme.txt must not be listed.
TEST_F(WorkspaceTest, MenuListShowsFirstTwentyMenusInOrder) {
  for (int i = 25; i >= 1; --i) {
    // Names are padded to two digits: m05.mnu, m25.mnu.
    WriteMenu(work.path(), "m" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".mnu", 1);
  }
  WriteMenu(work.path(), "readme.txt", 1);
  // The start choice points the window at work.Folder(), which fills the list at start-up.
  dialogs.start = editor::StartChoice{false, work.Folder(), "m01.mnu"};
  StartWindow();
  for (int i = 0; i < 20; ++i) {
    // Item names are "mnuMenuName" plus a three-digit index: i = 4 gives mnuMenuName004.
    QAction* item = window->Command(QString("mnuMenuName%1").arg(i, 3, 10, QChar('0')));
    // Item i shows m(i + 1): index 0 is m01.mnu and index 19 is m20.mnu, so m21 to m25 are left
    // out.
    EXPECT_EQ(item->text(), QString("m%1.mnu").arg(i + 1, 2, 10, QChar('0')));
    EXPECT_TRUE(item->isVisible());
    EXPECT_TRUE(item->isEnabled());
  }
  // Choosing an item opens that menu into a new slot.
  Trigger("mnuMenuName004");
  // Slot 1 holds m01.mnu, opened at start-up, and the chosen item adds slot 2.
  EXPECT_EQ(PageSlots(), (std::vector<int>{1, 2}));
  EXPECT_EQ(window->documents().Slot(2)->fileName, "m05.mnu");

  // A listed menu that has gone away.
  std::filesystem::remove(work.path() / "m06.mnu");
  // m06.mnu is still listed, so choosing it reports the missing file with its full path and adds
  // no page.
  Trigger("mnuMenuName005");
  EXPECT_EQ(prompter.Texts().back(),
            "The following menu could no be found:\r\r" + work.Folder() + "m06.mnu");
  EXPECT_EQ(PageSlots().size(), 2u);
}

// Save As into the new "none" folder moves the list there. Removing the file then leaves that
// folder with no menus.
TEST_F(WorkspaceTest, MenuListOfEmptyFolderShowsOneDisabledItem) {
  StartWindow();
  files.answers = {(work.path() / "none" / "x.mnu").string()};
  std::filesystem::create_directory(work.path() / "none");
  Trigger("mnuNew");
  Trigger("mnuSaveAs");
  std::filesystem::remove(work.path() / "none" / "x.mnu");
  // The list is read again here, after the file was removed.
  window->RefreshMenuList();
  QAction* first = window->Command("mnuMenuName000");
  // With no menus found, the first item becomes a disabled placeholder and the next one is hidden.
  EXPECT_EQ(first->text(), "No menus found");
  EXPECT_FALSE(first->isEnabled());
  EXPECT_TRUE(first->isVisible());
  EXPECT_FALSE(window->Command("mnuMenuName001")->isVisible());
}

// With no menu open, Create EXE shows one information message and no event starting with "wizard".
TEST_F(WorkspaceTest, CreateExeWithoutMenuSaysSoAndShowsNoWizard) {
  StartWindow();
  Trigger("mnuCreateEXE");
  EXPECT_EQ(prompter.Texts(),
            std::vector<std::string>{"Please open a menu you wish to create an application from "
                                     "first."});
  EXPECT_EQ(prompter.shown[0].kind, core::MessageKind::Information);
  for (const std::string& event : dialogs.events) EXPECT_FALSE(event.starts_with("wizard"));
}

// Slots 1 and 2 are edited and slot 3 is new. Yes to the first question saves one.mnu. Cancel to
// the second stops the questions, yet the wizard still opens for the current menu.
TEST_F(WorkspaceTest, CreateExeAsksPerChangedMenuAndCancelStillOpensWizard) {
  WriteMenu(work.path(), "one.mnu");
  WriteMenu(work.path(), "two.mnu");
  StartWindow();
  ASSERT_TRUE(window->OpenMenuFile("one.mnu", work.Folder()));
  ASSERT_TRUE(window->OpenMenuFile("two.mnu", work.Folder()));
  Trigger("mnuNew");  // slot 3, never saved
  for (int slot : {1, 2}) {
    window->documents().Slot(slot)->menu.title = "Edited";
    window->documents().Slot(slot)->modified = true;
  }
  // Page index 1 is slot 2.
  window->pages()->setCurrentIndex(1);  // two.mnu is the reference menu
  const auto oneBefore = FileBytes(work.path() / "one.mnu");
  const auto twoBefore = FileBytes(work.path() / "two.mnu");
  // The answers are used in the order the questions appear.
  prompter.Answer(MessageAnswer::Yes);
  prompter.Answer(MessageAnswer::Cancel);
  Trigger("ToolButton6");

  // Each question ends with the file's name and " now?", and "\r" breaks its lines.
  const std::string question =
      "Your autorun application will be created using the last saved\rcopy of your menu/s, do "
      "you want to save your changes to\r";
  std::vector<std::string> questions;
  for (const auto& shown : prompter.shown) {
    // Only YesNoCancel messages are the save questions; any other message shown is left out.
    if (shown.buttons == core::MessageButtons::YesNoCancel) questions.push_back(shown.text);
  }
  EXPECT_EQ(questions,
            (std::vector<std::string>{question + "one.mnu now?", question + "two.mnu now?"}));
  // Yes wrote one.mnu and cleared its flag; Cancel left two.mnu's bytes and its flag as they were.
  EXPECT_NE(FileBytes(work.path() / "one.mnu"), oneBefore);
  EXPECT_EQ(FileBytes(work.path() / "two.mnu"), twoBefore);
  EXPECT_FALSE(window->documents().Slot(1)->modified);
  EXPECT_TRUE(window->documents().Slot(2)->modified);
  EXPECT_TRUE(files.saveAsked.empty());  // slot 3 was not asked about after Cancel
  // The page that was current stays current, and the wizard is given its full path.
  EXPECT_EQ(window->currentSlot(), 2);
  EXPECT_EQ(dialogs.events.back(), "wizard " + work.Folder() + "two.mnu");
}

// Slot 1 is edited and has a file, slot 2 is unchanged, and slot 3 is new and never saved.
TEST_F(WorkspaceTest, SaveAllSavesChangedMenusAndReturnsToTheActivePage) {
  WriteMenu(work.path(), "a.mnu");
  WriteMenu(work.path(), "b.mnu");
  StartWindow();
  ASSERT_TRUE(window->OpenMenuFile("a.mnu", work.Folder()));
  ASSERT_TRUE(window->OpenMenuFile("b.mnu", work.Folder()));
  Trigger("mnuNew");
  window->documents().Slot(1)->menu.title = "Edited";
  window->documents().Slot(1)->modified = true;
  const auto bBefore = FileBytes(work.path() / "b.mnu");
  window->pages()->setCurrentIndex(1);
  std::filesystem::create_directory(work.path() / "other");
  // The answer has no extension, and ".mnu" is added: "fresh" becomes fresh.mnu.
  files.answers = {(work.path() / "other" / "fresh").string()};
  Trigger("SaveAll1");

  EXPECT_EQ(files.saveAsked.size(), 1u);  // only the new menu needs a name
  for (int slot : {1, 2, 3}) EXPECT_FALSE(window->documents().Slot(slot)->modified) << slot;
  // The saved slot's tab shows the edited title.
  EXPECT_EQ(window->pages()->tabText(0), "a.mnu (Edited)");
  EXPECT_EQ(FileBytes(work.path() / "b.mnu"), bBefore);  // unchanged: not written
  EXPECT_TRUE(std::filesystem::exists(work.path() / "other" / "fresh.mnu"));
  EXPECT_EQ(window->documents().Slot(3)->fileName, "fresh.mnu");
  // After saving slot 3, the window goes back to page index 1, which was current before Save All.
  EXPECT_EQ(window->currentSlot(), 2);
  EXPECT_EQ(window->pages()->currentIndex(), 1);
  // The menu list follows the menu saved under its new name, not the page shown.
  EXPECT_EQ(window->menuFolder(), (work.path() / "other").string() + "/");
  EXPECT_EQ(window->Command("mnuMenuName000")->text(), "fresh.mnu");
}

}  // namespace
}  // namespace corvale::testing
