// Commands of the menus and tool bars: screen position, status bar
// preview, help and web pages, the expiry dialog and the Menu menu's captions.
#include <QLabel>
#include <QMenu>

#include "editor/dialogs/helptopics.h"
#include "editor/document/undo.h"
#include "editor/workspace/workspace_fixture.h"

namespace corvale::testing {
namespace {

// Setting the screen position marks the menu modified but takes no snapshot, so undoCount stays 0.
// The Yes answer to the close prompt then saves the file, and the file is read back from disk to
// check the position.
TEST_F(WorkspaceTest, ScreenPositionMarksTheMenuModifiedWithoutASnapshot) {
  WriteMenu(work.path(), "pos.mnu");
  StartWindow();
  ASSERT_TRUE(window->OpenMenuFile("pos.mnu", work.Folder()));
  // The slot pointer is kept across the triggers below and read after each one, so it shows the
  // document's state as each command leaves it.
  const editor::DocumentSlot* slot = window->documents().Slot(1);
  // The position the menu already has changes nothing.
  const QByteArray kept =
      QString("mnuScreenPos%1").arg(slot->menu.screenPosition, 3, 10, QChar('0')).toLatin1();
  // The command name uses the same three-digit zero-padded format as the others, so a position of
  // 3 gives mnuScreenPos003, which is the command already checked.
  Trigger(kept.constData());
  EXPECT_FALSE(slot->modified);
  Trigger("mnuScreenPos007");
  EXPECT_EQ(slot->menu.screenPosition, 7);
  EXPECT_TRUE(slot->modified);
  EXPECT_EQ(slot->undoCount, 0);
  // The eleven commands 000 through 010 form one group: only the one matching the menu's position,
  // here 7, is checked.
  for (int i = 0; i <= 10; ++i) {
    EXPECT_EQ(window->Command(QString("mnuScreenPos%1").arg(i, 3, 10, QChar('0')))->isChecked(),
              i == 7);
  }
  EXPECT_EQ(window->Command("mnuScreenPos010")->text(), "10 &Upper Middle Right");

  // Closing asks; Yes writes the new position into the file.
  prompter.Answer(core::MessageAnswer::Yes);
  Trigger("mnuClose");
  ASSERT_FALSE(prompter.shown.empty());
  EXPECT_EQ(prompter.shown.front().text, "Do you want to save the changes you made to pos.mnu");
  // The saved file is parsed afresh, so the check covers what was written rather than what is in
  // memory.
  core::TZVMenu saved;
  core::MenuReadReport report;
  ASSERT_TRUE(menus::LoadMenuBytes(FileBytes(work.path() / "pos.mnu"), saved,
                                   core::MenuReadOptions{}, report));
  EXPECT_EQ(saved.screenPosition, 7);
}

// hoverObjectChanged is emitted directly on the canvas, with no mouse events. An object number
// shows that object's command, an empty command shows (none), and -1 leaves both panels as they
// were.
TEST_F(WorkspaceTest, HoveredButtonShowsItsCommandInTheStatusBar) {
  core::TZVMenu menu = menus::MakeButtonMenu(2);
  menu.Object(1).command = "setup.exe";
  menu.Object(2).command.clear();
  PutFileBytes(work.path() / "hover.mnu", menus::SaveMenuBytes(menu));
  StartWindow();
  ASSERT_TRUE(window->OpenMenuFile("hover.mnu", work.Folder()));
  auto* panel0 = window->findChild<QLabel*>("StatusPanel0");
  auto* panel1 = window->findChild<QLabel*>("StatusPanel1");
  EXPECT_EQ(panel1->text(), " Version: 8.0.0.1");

  editor::MenuCanvas* canvas = window->CanvasOf(1);
  emit canvas->hoverObjectChanged(1);
  EXPECT_EQ(panel0->text(), " Command: ");
  EXPECT_EQ(panel1->text(), "setup.exe");
  emit canvas->hoverObjectChanged(-1);  // back to the menu: the panels stay
  EXPECT_EQ(panel1->text(), "setup.exe");
  emit canvas->hoverObjectChanged(2);
  EXPECT_EQ(panel1->text(), "(none)");
}

// opened collects each address the window asks to open, in order. The two help commands go through
// HelpTopicUrl under the program folder, and the three web commands use the fixed page constants.
TEST_F(WorkspaceTest, HelpAndWebCommandsOpenTheirAddresses) {
  StartWindow();
  Trigger("mnuHelpContents");
  Trigger("mnuMainHelp003");
  Trigger("mnuGotoWeb");
  Trigger("mnuOnline");
  Trigger("mnuFeedback");
  EXPECT_EQ(opened, (std::vector<std::string>{editor::HelpTopicUrl(program.Folder(), "qlet2bjj"),
                                              editor::HelpTopicUrl(program.Folder(), "qlet3koj"),
                                              editor::kHomePage, editor::kSupportPage,
                                              editor::kFeedbackPage}));
  // The help topic travels as the fragment after #, so the address ends with it.
  EXPECT_TRUE(opened[0].ends_with("#qlet2bjj"));
  Trigger("mnuAbout");
  EXPECT_EQ(dialogs.events.back(), "about");
}

TEST_F(WorkspaceTest, ExpiryDialogMarksTheMenuModifiedOnlyWhenItChangedIt) {
  WriteMenu(work.path(), "exp.mnu");
  StartWindow();
  ASSERT_TRUE(window->OpenMenuFile("exp.mnu", work.Folder()));
  editor::DocumentSlot* slot = window->documents().Slot(1);
  // The dialog answers with the year the menu already has, so confirming it must leave modified
  // false.
  dialogs.expiryYear = slot->menu.expiryYear;
  Trigger("ToolButton58");
  EXPECT_FALSE(slot->modified);
  // A different year is answered this time: the menu takes it and is marked modified.
  dialogs.expiryYear = "2031";
  Trigger("MenuExpiryDate1");
  EXPECT_EQ(slot->menu.expiryYear, "2031");
  EXPECT_TRUE(slot->modified);
}

// The captions are set when the Menu menu is about to show, from two tool buttons. N8 follows
// ToolButton37 (checked gives Hide Time). ShowDate1 follows ToolButton38 (unchecked gives Show
// Date). Both states are tried, with the two buttons always opposite.
TEST_F(WorkspaceTest, MenuMenuCaptionsFollowTheTimeAndDateButtons) {
  StartWindow();
  Trigger("mnuNew");
  auto* menu = window->findChild<QMenu*>("mnuMenu");
  for (const bool pressed : {true, false}) {
    window->Command("ToolButton37")->setChecked(pressed);
    window->Command("ToolButton38")->setChecked(!pressed);
    // aboutToShow is emitted by hand instead of opening the menu, and that alone refreshes the
    // captions.
    emit menu->aboutToShow();
    EXPECT_EQ(window->Command("N8")->text(), pressed ? "Hide Time" : "Show Time");
    EXPECT_EQ(window->Command("ShowDate1")->text(), pressed ? "Show Date" : "Hide Date");
  }
}

TEST_F(WorkspaceTest, UndoAndRedoCommandsRestoreTheCurrentMenuAndItsPage) {
  WriteMenu(work.path(), "undo.mnu", 3);
  StartWindow();
  ASSERT_TRUE(window->OpenMenuFile("undo.mnu", work.Folder()));
  editor::DocumentSlot* slot = window->documents().Slot(1);
  // An editing operation of a later version: snapshot first, then the change.
  core::SilentPrompter quiet;
  core::MenuStream stream(quiet, "Test");
  // This store writes its snapshot into the program folder. The window's Undo command then finds
  // the snapshot there, so the window's undo files live in that same folder.
  editor::UndoStore store(program.path(), stream);
  ASSERT_TRUE(store.TakeSnapshot(*slot, editor::SnapshotImages::With));
  slot->menu.SetObjectCount(2);
  // ShowMenu redraws the canvas from the two-object menu, so object 3's button is gone before the
  // undo.
  window->CanvasOf(1)->ShowMenu();
  ASSERT_EQ(window->CanvasOf(1)->ImageButton(3), nullptr);

  // ToolButton12 brings back the three objects, moves the level to the redo side and rebuilds
  // object 3's button.
  Trigger("ToolButton12");
  EXPECT_EQ(slot->menu.objectCount, 3);
  EXPECT_EQ(slot->undoCount, 0);
  EXPECT_EQ(slot->redoCount, 1);
  EXPECT_NE(window->CanvasOf(1)->ImageButton(3), nullptr);
  // With undoCount at 0, mnuUndo leaves the menu as it is.
  Trigger("mnuUndo");  // nothing left to undo
  EXPECT_EQ(slot->menu.objectCount, 3);

  // The redo reads the file the undo wrote and goes back to two objects, removing object 3's
  // button again.
  Trigger("mnuRedo");
  EXPECT_EQ(slot->menu.objectCount, 2);
  EXPECT_EQ(slot->redoCount, 0);
  EXPECT_EQ(window->CanvasOf(1)->ImageButton(3), nullptr);

  // Closing the menu takes its snapshot files away.
  slot->modified = false;
  Trigger("mnuClose");
  // No .und file may remain in the folder after the close, including the redo file.
  for (const auto& entry : std::filesystem::directory_iterator(program.path())) {
    EXPECT_NE(entry.path().extension(), ".und") << entry.path();
  }
}

}  // namespace
}  // namespace corvale::testing
