/*
 * Tests the command wizard that writes a button's command into the button properties dialog. The
 * first test walks a table of cases, one per action button. Each case opens the properties dialog
 * with a command, arguments and the restore check already set, and builds the wizard with a browse
 * callback that hands out the fixture's queued path. It then clicks Next until the wizard hides,
 * filling the menu-action page and the target page on the way, and checks the dialog's fields and
 * the prompter's messages. The second test calls the click handlers directly to check the browse
 * titles, the Back steps and Cancel.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <filesystem>

#include "buttonprops_fixture.h"
#include "editor/dialogs/buttonprops/tfrmbtnwizcls.h"

namespace corvale::testing {
namespace {

using editor::TfrmBtnWizCls;
using editor::TfrmPropertiesCls;

// Exact text the prompter must have shown for the file, application and folder actions, the cases
// whose filledOutMessage is true; every other case expects no message at all.
constexpr const char* kFilledOut =
    "The Command Wizard has now filled out the command parameters for you.\r\rIf you plan to "
    "move the files when you write the CD, you should adjust any\rpaths in the command now.";

class WizardTest : public ButtonPropsFixture {};

// The menu-action option a case picks on step 1. Skipped marks cases whose page list holds no
// menu-action page; should that page appear anyway, the choice below falls through to Remain.
enum class MenuAction { Remain, Minimize, Close, Skipped };

TEST_F(WizardTest, EachActionWritesItsCommandIntoTheDialog) {
  // Real files and folders for the browsing cases to pick: the file, application, folder and menu
  // actions.
  std::filesystem::create_directories(folder.path() / "docs");
  std::filesystem::create_directories(folder.path() / "tools");
  std::filesystem::create_directories(folder.path() / "extras");
  PutFileBytes(folder.path() / "docs" / "guide.pdf", {'%'});
  PutFileBytes(folder.path() / "tools" / "run.sh", {'#'});
  PutFileBytes(folder.path() / "Sub.MNU", {'m'});
  // One wizard run. Action is the index of the action button clicked, and address, subject,
  // message and target are typed on the target page. The three After flags are the properties
  // dialog's Minimize, Exit and Maximize checks expected once the wizard finishes.
  struct Case {
    int action;
    std::string browse;  // host path chosen with "Browse..."
    QString address, subject, message, target;
    MenuAction menuAction;
    bool maximize;
    QString command;
    bool minimizeAfter, exitAfter, maximizeAfter;
    std::vector<std::string> pages;  // step captions seen, in order
    bool filledOutMessage;
  };
  // The message action writes a typed line break as this character: case 5 types Hello, a newline
  // and World, and expects "$Hello", this character, then "World".
  const QString pilcrow = QString::fromUtf8("\xC2\xB6");
  const std::vector<Case> cases = {
      {0,
       folder.Folder() + "docs/guide.pdf",
       {},
       {},
       {},
       {},
       MenuAction::Minimize,
       true,
       "\\docs\\guide.pdf",
       true,
       false,
       true,
       {"Step 2 - Menu Action", "Step 3 - Button Target"},
       true},
      {1,
       folder.Folder() + "tools/run.sh",
       {},
       {},
       {},
       {},
       MenuAction::Remain,
       false,
       "\\tools\\run.sh",
       false,
       false,
       false,
       {"Step 2 - Menu Action", "Step 3 - Button Target"},
       true},
      {2,
       folder.Folder() + "extras",
       {},
       {},
       {},
       {},
       MenuAction::Close,
       false,
       "\\extras\\",
       false,
       true,
       false,
       {"Step 2 - Menu Action", "Step 3 - Button Target"},
       true},
      {3,
       {},
       "https://corvale.org/",
       {},
       {},
       {},
       MenuAction::Remain,
       true,
       "https://corvale.org/",
       false,
       false,
       true,
       {"Step 2 - Menu Action", "Step 3 - Internet Address"},
       false},
      {4,
       folder.Folder() + "Sub.MNU",
       {},
       {},
       {},
       {},
       MenuAction::Skipped,
       false,
       "Sub.MNU",
       false,
       false,
       false,
       {"Step 3 - Button Target"},
       false},
      {4,
       {},
       {},
       {},
       {},
       "tools",
       MenuAction::Skipped,
       false,
       "tools.mnu",
       false,
       false,
       false,
       {"Step 3 - Button Target"},
       false},
      {5,
       {},
       {},
       {},
       "Hello\nWorld",
       {},
       MenuAction::Remain,
       false,
       "$Hello" + pilcrow + "World",
       false,
       false,
       false,
       {"Step 2 - Menu Action", "Step 3 - Message Content"},
       false},
      {6,
       {},
       {},
       {},
       {},
       {},
       MenuAction::Minimize,
       false,
       "*",
       true,
       false,
       false,
       {"Step 2 - Menu Action"},
       false},
      {7,
       {},
       {},
       {},
       {},
       {},
       MenuAction::Close,
       true,
       "",
       false,
       true,
       true,
       {"Step 2 - Menu Action"},
       false},
      {8,
       {},
       "sales@corvale.org",
       "Order",
       {},
       {},
       MenuAction::Remain,
       false,
       "mailto:sales@corvale.org?Subject=Order",
       false,
       false,
       false,
       {"Step 2 - Menu Action", "Step 3 - Email Details"},
       false},
      {9, {}, {}, {}, {}, {}, MenuAction::Skipped, false, "", false, true, false, {}, false},
  };
  // Each case reopens the properties dialog and clears the prompter's record, so Texts() holds
  // only this run's messages.
  for (const Case& c : cases) {
    SCOPED_TRACE("action " + std::to_string(c.action));
    prompter.shown.clear();
    TfrmPropertiesCls& d = Open(1);
    // Non-empty starting values show what the wizard overwrites: the command in every case, the
    // arguments only for action 9, and the restore check always.
    d.CommandEdit()->setText("old");
    d.ArgumentsEdit()->setText("/quiet");
    d.RestoreCheck()->setChecked(true);
    // The callback hands out the queued path once and empties the queue, so a later browse without
    // a new path returns nothing, as a cancelled dialog would.
    TfrmBtnWizCls wizard(
        d, folder.Folder(),
        [this](QWidget*, const QString&, const QString&, bool) {
          std::optional<std::string> next;
          if (!targets.empty()) next = targets.front();
          targets.clear();
          return next;
        },
        &prompter);
    wizard.show();
    // Back is disabled on the first page, where the action is chosen.
    EXPECT_FALSE(wizard.BackButton()->isEnabled());
    QTest::mouseClick(wizard.ActionButton(c.action), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(static_cast<int>(wizard.Action()), c.action);
    // Action 9 has no further pages, so its first click on this button finishes the wizard.
    EXPECT_EQ(wizard.NextButton()->text(), c.action == 9 ? "&Finish" : "&Next >>");
    std::vector<std::string> pages;
    // Walk forward, filling in each page as it comes.
    while (wizard.isVisible()) {
      // Finishing hides the wizard; the second visibility check stops the loop before it reads the
      // caption of a wizard that is gone.
      QTest::mouseClick(wizard.NextButton(), Qt::LeftButton);
      if (!wizard.isVisible()) break;
      pages.push_back(wizard.StepLabel()->text().toStdString());
      // Step 1 is the menu-action page and step 2 the target page, which is always the last: its
      // button reads Finish and Back is available.
      if (wizard.Step() == 1) {
        QRadioButton* option = c.menuAction == MenuAction::Minimize ? wizard.MinimizeButton()
                               : c.menuAction == MenuAction::Close  ? wizard.CloseButton()
                                                                    : wizard.RemainButton();
        option->setChecked(true);
        wizard.MaximizeCheck()->setChecked(c.maximize);
      } else if (wizard.Step() == 2) {
        EXPECT_EQ(wizard.NextButton()->text(), "&Finish");
        EXPECT_TRUE(wizard.BackButton()->isEnabled());
        // Browse is clicked only when the case names a path; the callback then returns it and the
        // wizard takes it as the target.
        if (!c.browse.empty()) {
          targets = {c.browse};
          QTest::mouseClick(wizard.BrowseButton(), Qt::LeftButton);
        }
        // A typed target is set only when given, so an empty one does not wipe a browsed path. The
        // other three edits are filled every time, empty where the case leaves them.
        if (!c.target.isEmpty()) wizard.TargetEdit()->setText(c.target);
        wizard.AddressEdit()->setText(c.address);
        wizard.SubjectEdit()->setText(c.subject);
        wizard.MessageEdit()->setPlainText(c.message);
      }
      // At most three pages are expected; this stops a wizard that never hides from looping
      // forever.
      ASSERT_LT(pages.size(), 4u);
    }
    // Finishing accepts the wizard, even for action 9, which shows no page at all.
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_EQ(pages, c.pages);
    EXPECT_EQ(d.CommandEdit()->text(), c.command);
    EXPECT_EQ(d.ArgumentsEdit()->text(), c.action == 9 ? "" : "/quiet");
    EXPECT_EQ(d.MinimizeCheck()->isChecked(), c.minimizeAfter);
    EXPECT_EQ(d.ExitCheck()->isChecked(), c.exitAfter);
    // Every action clears the restore check that was set before the wizard opened.
    EXPECT_FALSE(d.RestoreCheck()->isChecked());
    EXPECT_EQ(d.MaximizeCheck()->isChecked(), c.maximizeAfter);
    EXPECT_EQ(Texts(), c.filledOutMessage ? std::vector<std::string>{kFilledOut}
                                          : std::vector<std::string>{});
  }
}

// Calls the click handlers directly. Each browse is cancelled, so the callback only records the
// dialog title it was given.
TEST_F(WizardTest, BackCancelAndTheBrowseDialogs) {
  TfrmPropertiesCls& d = Open(1);
  d.CommandEdit()->setText("kept");
  TfrmBtnWizCls wizard(
      d, folder.Folder(),
      [this](QWidget*, const QString& title, const QString&, bool) {
        targetTitles.push_back(title.toStdString());
        return std::optional<std::string>();
      },
      &prompter);
  wizard.show();
  const std::vector<std::pair<int, std::string>> titles = {{0, "Open Target File"},
                                                           {1, "Open Target Application"},
                                                           {2, "Open Target Folder"},
                                                           {4, "Open Target Menu"}};
  // The file, application and folder actions need two Next steps to pass the menu-action page and
  // reach the target page. The menu action goes straight there, so one Back returns it to the
  // first page.
  for (const auto& [action, title] : titles) {
    wizard.Option_Click(action);
    wizard.cmdNext_Click();
    if (action != 4) wizard.cmdNext_Click();
    EXPECT_EQ(wizard.Step(), 2);
    wizard.cmdBrowse_Click();
    EXPECT_EQ(targetTitles.back(), title);
    EXPECT_TRUE(wizard.TargetEdit()->text().isEmpty());  // cancelled: nothing
    wizard.cmdBack_Click();
    EXPECT_EQ(wizard.Step(), action == 4 ? 0 : 1);
    if (action != 4) wizard.cmdBack_Click();
  }
  // The last pass chose the menu action, so the target page still carries the menu prompt.
  EXPECT_EQ(wizard.TargetPrompt()->text(),
            "Locate the menu you would like Autorun Corvale to open below:");
  // Cancel rejects the wizard and leaves the dialog's command as it was.
  QTest::mouseClick(wizard.CancelButton(), Qt::LeftButton);
  EXPECT_EQ(wizard.result(), QDialog::Rejected);
  EXPECT_EQ(d.CommandEdit()->text(), "kept");
}

}  // namespace
}  // namespace corvale::testing
