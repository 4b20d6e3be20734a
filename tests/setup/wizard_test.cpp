// The wizard window off screen: pages, their checks, the runs it starts.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "setup/tform1cls.h"
#include "setup_fixture.h"
#include "support/scripted_prompter.h"

namespace corvale::setup {
namespace {

using namespace corvale::testing;
using core::MessageAnswer;

// Builds a wizard window over the fixture's sandbox for a given executable path; pump does nothing
// and launchSample only records the path in launched, so no program is started. Each test gets a
// fresh sandbox, prompter and launched list.
class WizardTest : public ::testing::Test {
 protected:
  std::unique_ptr<TForm1Cls> Open(const std::string& executable) {
    return OpenWith(sandbox.Environment(), executable);
  }
  // Copies the given environment and overrides only its executable; the tests below open the
  // sandbox installer to install and the installed copy to uninstall. Form_Load runs before show.
  std::unique_ptr<TForm1Cls> OpenWith(const SetupEnvironment& setup,
                                      const std::string& executable) {
    SetupWindowEnvironment environment;
    environment.setup = setup;
    environment.setup.executable = executable;
    environment.pump = [] {};
    environment.launchSample = [this](const std::string& path) { launched.push_back(path); };
    auto window = std::make_unique<TForm1Cls>(prompter, std::move(environment));
    window->Form_Load();
    window->show();
    return window;
  }
  // Looks a child up by its object name; when it is missing, a non-fatal failure naming it is
  // recorded and nullptr returned.
  template <typename T>
  static T* Find(const QWidget& window, const char* name) {
    T* widget = window.findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  // Label1 holds the current page's heading.
  static QString Title(const QWidget& window) { return Find<QLabel>(window, "Label1")->text(); }
  // Sends a real left click through QTest to the named push button.
  static void Click(const QWidget& window, const char* name) {
    QTest::mouseClick(Find<QPushButton>(window, name), Qt::LeftButton);
  }

  SetupSandbox sandbox;
  ScriptedPrompter prompter;
  std::vector<std::string> launched;
};

TEST_F(WizardTest, PagesCheckTheirEntriesBothWays) {
  // One existing group, Games, so the group list starts with one entry.
  WriteText(sandbox.folders().applications + "/Games/x.desktop", "");
  auto window = Open(sandbox.installer().string());
  const QWidget& w = *window;
  EXPECT_FALSE(window->uninstallMode());
  EXPECT_EQ(w.size(), QSize(496, 356));
  EXPECT_FALSE(Find<QWidget>(w, "pnlBanner")->isVisible());
  // On the first page Command2001 is disabled; the clicks below move forward with Command2000 and
  // back with Command2001.
  EXPECT_FALSE(Find<QPushButton>(w, "Command2001")->isEnabled());
  // The default destination is the program files folder plus "Autorun Corvale 8".
  EXPECT_EQ(Find<QLineEdit>(w, "Text1")->text().toStdString(),
            sandbox.folders().programFiles + "/Autorun Corvale 8");
  EXPECT_EQ(Find<QLineEdit>(w, "Text2")->text(), "Autorun Corvale");
  EXPECT_EQ(Find<QListWidget>(w, "List1")->count(), 1);

  Click(w, "Command2000");
  EXPECT_EQ(window->currentPage(), 1);
  EXPECT_TRUE(Find<QWidget>(w, "pnlBanner")->isVisible());
  EXPECT_EQ(Title(w), "Where would you like Autorun Corvale installed?");
  // Choosing a folder in the list copies it into the edit and opens it.
  QListWidget* folders = Find<QListWidget>(w, "DirectoryListBox1");
  // Exactly one row of the folder list ends with the home folder's name.
  const QList<QListWidgetItem*> home = folders->findItems(
      QString::fromStdString(fs::path(sandbox.folders().home).filename().string()),
      Qt::MatchEndsWith);
  ASSERT_EQ(home.size(), 1);
  // A click at the row's centre on the viewport, so the list's own click handling runs rather than
  // setCurrentRow.
  QTest::mouseClick(folders->viewport(), Qt::LeftButton, {},
                    folders->visualItemRect(home[0]).center());
  EXPECT_EQ(Find<QLineEdit>(w, "Text1")->text().toStdString(), sandbox.folders().home);
  // After events are processed the list shows the home's children, Desktop among them.
  QCoreApplication::processEvents();
  EXPECT_FALSE(folders->findItems("Desktop", Qt::MatchEndsWith).isEmpty());
  // Back checks the path too.
  Find<QLineEdit>(w, "Text1")->setText("");
  Click(w, "Command2001");
  EXPECT_EQ(window->currentPage(), 1);
  Find<QLineEdit>(w, "Text1")->setText("/opt/a|b");
  Click(w, "Command2000");
  EXPECT_EQ(window->currentPage(), 1);
  // Exactly these two messages so far: one for the empty path, one for the '|'.
  EXPECT_EQ(prompter.Texts(),
            (std::vector<std::string>{
                "You must enter a path.",
                "The path cannot contain any of the following characters: *?\"'<>|."}));
  // Blanks around the entry are dropped.
  const std::string dest = (sandbox.root() / "Corvale").string();
  // The padded path is accepted and the wizard moves to the group page.
  Find<QLineEdit>(w, "Text1")->setText(QString::fromStdString("  " + dest + " "));
  Click(w, "Command2000");
  EXPECT_EQ(Title(w), "Where would you like Autorun Corvale to appear in the applications menu?");

  // A group name with a colon keeps the wizard on page 2; the message count checked later shows
  // one more message was shown here.
  Find<QLineEdit>(w, "Text2")->setText("Menus: new");
  Click(w, "Command2000");
  EXPECT_EQ(window->currentPage(), 2);
  Find<QListWidget>(w, "List1")->setCurrentRow(0);
  // Clicking the Games row copies it into Text2.
  QTest::mouseClick(Find<QListWidget>(w, "List1")->viewport(), Qt::LeftButton, {},
                    Find<QListWidget>(w, "List1")
                        ->visualItemRect(Find<QListWidget>(w, "List1")->item(0))
                        .center());
  EXPECT_EQ(Find<QLineEdit>(w, "Text2")->text(), "Games");
  Click(w, "Command2001");
  EXPECT_EQ(window->currentPage(), 1);
  // Two clicks: from page 1 back to page 2, then on to page 3.
  Click(w, "Command2000");
  Click(w, "Command2000");
  EXPECT_EQ(Title(w), "Would you like Setup to place shortcuts on your desktop?");
  // Check1001 and Check1002 start checked, Check1003 unchecked, and Check1004 is hidden and
  // disabled.
  EXPECT_TRUE(Find<QCheckBox>(w, "Check1001")->isChecked());
  EXPECT_TRUE(Find<QCheckBox>(w, "Check1002")->isChecked());
  EXPECT_FALSE(Find<QCheckBox>(w, "Check1003")->isChecked());
  EXPECT_FALSE(Find<QCheckBox>(w, "Check1004")->isVisible());
  EXPECT_FALSE(Find<QCheckBox>(w, "Check1004")->isEnabled());
  // Unchecking Check1002 is why the Help desktop file is expected absent after installation, while
  // the Menu Editor one is present.
  Find<QCheckBox>(w, "Check1002")->setChecked(false);
  Click(w, "Command2000");
  EXPECT_EQ(Title(w), "Would you like Setup to associate files with Autorun Corvale?");
  EXPECT_TRUE(Find<QCheckBox>(w, "Check2")->isChecked());
  // Unchecking Check2 is why no mime package is expected after installation.
  Find<QCheckBox>(w, "Check2")->setChecked(false);
  EXPECT_EQ(prompter.shown.size(), 3u);

  // Page 5 runs the installation and gives way to page 6.
  Click(w, "Command2000");
  EXPECT_EQ(window->currentPage(), 6);
  EXPECT_EQ(Title(w), "Setup is complete!");
  EXPECT_EQ(prompter.shown.size(), 3u) << prompter.Texts().back();
  EXPECT_FALSE(Find<QPushButton>(w, "Command2000")->isEnabled());
  EXPECT_FALSE(Find<QPushButton>(w, "Command2001")->isEnabled());
  EXPECT_EQ(Find<QPushButton>(w, "Command1")->text(), "&Close");
  EXPECT_TRUE(fs::exists(dest + "/setup.log"));
  EXPECT_TRUE(fs::exists(sandbox.folders().applications + "/Games/Sample Menu.desktop"));
  EXPECT_TRUE(fs::exists(sandbox.folders().desktop + "/Autorun Corvale Menu Editor.desktop"));
  EXPECT_FALSE(fs::exists(sandbox.folders().desktop + "/Autorun Corvale Help.desktop"));
  EXPECT_FALSE(fs::exists(sandbox.folders().dataHome + "/mime/packages/corvale-menu.xml"));

  // Command3 hands dest plus "/Sample Menu" to launchSample, which the fixture records.
  Click(w, "Command3");
  EXPECT_EQ(launched, std::vector<std::string>{dest + "/Sample Menu"});
  Click(w, "Command1");
  EXPECT_FALSE(w.isVisible());
}

// Where the program files folder, or folders above it, do not exist yet (a fresh account has
// no ~/.local), the folder list shows the nearest folder that does.
TEST_F(WizardTest, AMissingDestinationShowsTheNearestExistingFolder) {
  // A sandbox with an empty home; plain-file is a file, so a path through it cannot exist.
  const SetupSandbox fresh(TextBytes("setup image"), ProductFiles(), Home::Empty);
  const fs::path home = fresh.folders().home;
  WriteText(fresh.root() / "plain-file", "x");
  // Each pair is a program files folder that does not exist and the nearest folder above it that
  // does.
  const std::vector<std::pair<fs::path, fs::path>> cases{
      {home / ".local/opt", home},
      {fresh.root() / "a/b/c/d", fresh.root()},
      {fresh.root() / "plain-file/sub", fresh.root()},
  };
  for (const auto& [programFiles, shown] : cases) {
    SCOPED_TRACE(programFiles);
    SetupEnvironment environment = fresh.Environment();
    environment.folders.programFiles = programFiles.string();
    auto window = OpenWith(environment, fresh.installer().string());
    Click(*window, "Command2000");
    ASSERT_EQ(window->currentPage(), 1);
    // The edit shows the missing path normalised, not the nearest existing one.
    EXPECT_EQ(Find<QLineEdit>(*window, "Text1")->text().toStdString(),
              (programFiles / "Autorun Corvale 8").lexically_normal().string());
    QListWidget* list = Find<QListWidget>(*window, "DirectoryListBox1");
    ASSERT_NE(list->currentItem(), nullptr);
    // Each row's UserRole holds that folder's full path.
    EXPECT_EQ(list->currentItem()->data(Qt::UserRole).toString().toStdString(), shown.string());
    // From the root down to the folder shown, one row each.
    EXPECT_EQ(list->item(0)->data(Qt::UserRole).toString(), QDir::rootPath());
    // Rows run from the root down, one per path element: for shown "/tmp/x" the elements are "/",
    // "tmp" and "x", so its row is 2.
    EXPECT_EQ(list->row(list->currentItem()), std::distance(shown.begin(), shown.end()) - 1);
  }
}

// Every text the pages show speaks of this desktop: no Windows, Start menu or drives, and no
// misspelling left.
TEST_F(WizardTest, PagesSpeakOfALinuxDesktop) {
  auto window = Open(sandbox.installer().string());
  QStringList texts;
  // Gathers the title of each page from 1 up to kPageCount - 1, then every label's and every
  // button's text.
  for (int page = 1; page < TForm1Cls::kPageCount; ++page) texts << PageTitle(page);
  for (const QLabel* label : window->findChildren<QLabel*>()) texts << label->text();
  for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
    texts << button->text();
  }
  for (const char* foreign :
       {"Windows", "Start Menu", "Drive", "Explorer", "restart your system", "affect", "  "}) {
    for (const QString& text : texts) EXPECT_FALSE(text.contains(foreign)) << text.toStdString();
  }
  for (const char* shown :
       {"Where would you like Autorun Corvale to appear in the applications menu?",
        "Setup will add shortcuts in the group shown in the Applications Menu Group box. You can "
        "enter a new group name or select one from the Existing Groups list.",
        "Applications Menu Group", "Volume",
        "Setup will create file associations for the files marked below. This will allow you to "
        "double-click these files in your file manager to view and edit them.",
        "You may need to log in again for some changes to take effect."}) {
    // These texts must appear exactly as written, among them the drive label "Volume".
    EXPECT_TRUE(texts.contains(shown)) << shown;
  }
}

// Choosing a drive opens its root in the folder list and copies it into the edit.
TEST_F(WizardTest, ChoosingADriveCopiesItsFolderIntoTheEdit) {
  auto window = Open(sandbox.installer().string());
  const QWidget& w = *window;
  Click(w, "Command2000");
  QComboBox* drives = Find<QComboBox>(w, "DriveComboBox1");
  // The drive list holds the root folder as one of its items' data.
  const int root = drives->findData(QDir::rootPath());
  ASSERT_GE(root, 0);
  // The edit must not already show the root, so that the change below is seen.
  EXPECT_NE(Find<QLineEdit>(w, "Text1")->text(), QDir::rootPath());
  // Emits activated directly, as a user choosing that drive would.
  emit drives->activated(root);
  EXPECT_EQ(Find<QLineEdit>(w, "Text1")->text(), QDir::rootPath());
  EXPECT_EQ(Find<QListWidget>(w, "DirectoryListBox1")->currentItem()->data(Qt::UserRole),
            QDir::rootPath());
}

TEST_F(WizardTest, TheInstalledCopyAsksAndThenRemoves) {
  InstallChoices choices;
  choices.destination = (sandbox.root() / "Corvale").string();
  choices.group = "Corvale";
  ASSERT_TRUE(InstallSoftware(choices, sandbox.Environment(), prompter, nullptr));
  // The setup file copied into the destination; opening it puts the window in uninstall mode.
  const std::string installed = choices.destination + "/" + kSetupFileName;
  // A file of the user's in the group keeps the group folder, which the memo must then report.
  WriteText(sandbox.folders().applications + "/Corvale/mine.txt", "mine");

  auto window = Open(installed);
  const QWidget& w = *window;
  EXPECT_TRUE(window->uninstallMode());
  EXPECT_EQ(Find<QLabel>(w, "lblWelcome")->text(),
            "This wizard will uninstall Autorun Corvale from your system");
  // Answering No to the question leaves the window on page 0 with everything in place.
  prompter.Answer(MessageAnswer::No);
  Click(w, "Command2000");
  EXPECT_EQ(prompter.Texts().back(),
            "Are you sure you wish to remove Autorun Corvale from your system?");
  EXPECT_EQ(prompter.shown.back().buttons, core::MessageButtons::YesNoCancel);
  EXPECT_EQ(window->currentPage(), 0);
  EXPECT_TRUE(fs::exists(installed));

  // Answering Yes moves to page 7, runs the removal and deletes the installed setup copy itself.
  prompter.Answer(MessageAnswer::Yes);
  Click(w, "Command2000");
  EXPECT_EQ(window->currentPage(), 7);
  EXPECT_EQ(Title(w), "Uninstalling Software");
  EXPECT_FALSE(fs::exists(installed));
  for (const char* status : {"lblStat000", "lblStat001", "lblStat002"}) {
    EXPECT_FALSE(Find<QLabel>(w, status)->text().isEmpty()) << status;
  }
  const QString memo = Find<QPlainTextEdit>(w, "Memo1")->toPlainText();
  EXPECT_TRUE(Find<QPlainTextEdit>(w, "Memo1")->isVisible());
  // The group folder is reported with a trailing slash.
  EXPECT_TRUE(memo.contains("Error Removing Folder: \"" +
                            QString::fromStdString(sandbox.folders().applications) +
                            "/Corvale/\""));
  EXPECT_FALSE(Find<QPushButton>(w, "Command2000")->isEnabled());
  EXPECT_EQ(Find<QPushButton>(w, "Command1")->text(), "&Close");
}

TEST_F(WizardTest, ExtractOnlyAppearsLaterAndIsRefusedWithoutPayload) {
  auto window = Open(sandbox.installer().string());
  QPushButton* extract = Find<QPushButton>(*window, "cmdExtractOnly");
  // The extract button is hidden until Timer1_Timer runs; the test calls it directly instead of
  // waiting for a timer.
  EXPECT_FALSE(extract->isVisible());
  window->Timer1_Timer();
  EXPECT_TRUE(extract->isVisible());
  // Declining the question extracts nothing beside the installer.
  prompter.Answer(MessageAnswer::No);
  QTest::mouseClick(extract, Qt::LeftButton);
  EXPECT_EQ(prompter.Texts(),
            std::vector<std::string>{
                "Are you sure you wish to extract the software without installing?"});
  EXPECT_FALSE(fs::exists(sandbox.installer().parent_path() / kSetupFileName));

  // The installed copy carries nothing to extract and says so without asking.
  const fs::path copy = sandbox.root() / "copy";
  // A file holding only this text stands as the installed copy that is opened.
  PutFileBytes(copy, TextBytes("image INSTSTAT"));
  auto installed = Open(copy.string());
  installed->Timer1_Timer();
  QTest::mouseClick(Find<QPushButton>(*installed, "cmdExtractOnly"), Qt::LeftButton);
  // One new message only, the error, with no question asked before it.
  ASSERT_EQ(prompter.shown.size(), 2u);
  EXPECT_EQ(prompter.shown[1].kind, core::MessageKind::Error);
  EXPECT_NE(prompter.shown[1].text.find("carries no files to extract"), std::string::npos);
}

}  // namespace
}  // namespace corvale::setup
