/*
 * Tests the start dialog, which lists the menu files of a folder and reports how the session
 * should begin: a new menu, a listed file, an open-file dialog, or cancel. Each case builds a
 * fresh dialog over a scratch folder holding two menus and a text file. It acts on the dialog with
 * real mouse events or button clicks, then checks the outcome, the file name, the folder and
 * whether exec's result is Accepted. The browse chooser is injected so that no real file dialog
 * opens.
 */
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <string>

#include "editor/dialogs/tfrmstartcls.h"
#include "support/temp_files.h"

namespace corvale::editor {
namespace {

void ClickFile(TfrmStartCls& dialog, int row, bool doubleClick = false) {
  QListWidget* list = dialog.File1();
  // Clicks at the row's centre in the viewport, where the list takes its mouse input.
  const QPoint at = list->visualItemRect(list->item(row)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  // A double click follows a single click, as a user's would.
  if (doubleClick) QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

class StartDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"b.mnu", "a.mnu", "readme.txt"}) {
      // Only the extensions matter; each file holds a single byte.
      testing::PutFileBytes(folder_.path() / name, {'x'});
    }
  }

  testing::ScratchFolder folder_;
};

TEST_F(StartDialogTest, ListsTheFolderMenusWithNewMenuPreselected) {
  TfrmStartCls dialog(folder_.Folder(), true, nullptr);
  // Only the two .mnu files are listed, in name order.
  ASSERT_EQ(dialog.File1()->count(), 2);
  EXPECT_EQ(dialog.File1()->item(0)->text(), "a.mnu");
  EXPECT_TRUE(dialog.OptNew()->isChecked());
  EXPECT_EQ(dialog.File1()->toolTip(), "Existing File in Current Folder");
  // Before any choice is made, the result reads as cancelled.
  EXPECT_EQ(dialog.Result().Outcome(), StartOutcome::Cancelled);
  TfrmStartCls quiet(folder_.Folder(), false, nullptr);
  // With false as the second argument, no tooltips are set.
  EXPECT_TRUE(quiet.OptNew()->toolTip().isEmpty());
}

TEST_F(StartDialogTest, EachWayOutGivesItsResult) {
  struct Case {
    const char* label;
    std::function<void(TfrmStartCls&)> act;
    StartOutcome outcome;
    std::string fileName;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {"OK on the preselected new menu",
       [](TfrmStartCls& d) { d.findChild<QPushButton*>("cmdOK")->click(); },
       StartOutcome::CreateNew, "", true},
      {"a file clicked, then OK",
       [](TfrmStartCls& d) {
         ClickFile(d, 1);
         EXPECT_TRUE(d.OptOpen()->isChecked());
         d.findChild<QPushButton*>("cmdOK")->click();
       },
       StartOutcome::OpenFile, "b.mnu", true},
      {"a file double-clicked", [](TfrmStartCls& d) { ClickFile(d, 0, true); },
       StartOutcome::OpenFile, "a.mnu", true},
      {"open chosen after a file: the selection is cleared",
       [](TfrmStartCls& d) {
         ClickFile(d, 0);
         // Choosing open after clicking a file clears the selection, so OK asks for an open dialog
         // and gives no name.
         d.OptOpen()->click();
         EXPECT_TRUE(d.File1()->selectedItems().isEmpty());
         d.findChild<QPushButton*>("cmdOK")->click();
       },
       StartOutcome::OpenWithDialog, "", true},
      {"the new-menu choice double-clicked",
       [](TfrmStartCls& d) {
         // Double-clicking the new-menu option accepts at once; x 4 at mid-height lands on the
         // button.
         QTest::mouseDClick(d.OptNew(), Qt::LeftButton, {}, QPoint(4, d.OptNew()->height() / 2));
       },
       StartOutcome::CreateNew, "", true},
      {"cancel", [](TfrmStartCls& d) { d.findChild<QPushButton*>("cmdCancel")->click(); },
       StartOutcome::Cancelled, "null", false},
      {"new chosen again after a file",
       [](TfrmStartCls& d) {
         ClickFile(d, 0);
         d.OptNew()->click();
         d.findChild<QPushButton*>("cmdOK")->click();
       },
       StartOutcome::CreateNew, "a.mnu", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TfrmStartCls dialog(folder_.Folder(), true, nullptr);
    dialog.show();
    c.act(dialog);
    EXPECT_EQ(dialog.Result().Outcome(), c.outcome);
    EXPECT_EQ(dialog.Result().menuFileName, c.fileName);
    EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
    // The folder is checked only for accepted outcomes.
    if (c.accepted) {
      EXPECT_EQ(dialog.Result().menuFolder, folder_.Folder());
    }
  }
}

TEST_F(StartDialogTest, BrowseOpensTheChosenMenuAndACancelledBrowseKeepsTheDialog) {
  TfrmStartCls dialog(folder_.Folder(), true, nullptr);
  dialog.show();
  // A chooser that returns nothing leaves the dialog open and its result unchanged.
  dialog.SetOpenFileChooser([](QWidget*) { return std::nullopt; });
  dialog.findChild<QPushButton*>("cmdBrowse")->click();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.Result().Outcome(), StartOutcome::Cancelled);

  dialog.SetOpenFileChooser(
      [](QWidget*) { return std::optional<std::string>("/discs/one/Main Menu.mnu"); });
  dialog.findChild<QPushButton*>("cmdBrowse")->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Result().Outcome(), StartOutcome::OpenFile);
  // The chosen path is split into its folder, with a trailing slash, and its file name.
  EXPECT_EQ(dialog.Result().menuFolder, "/discs/one/");
  EXPECT_EQ(dialog.Result().menuFileName, "Main Menu.mnu");
}

}  // namespace
}  // namespace corvale::editor
