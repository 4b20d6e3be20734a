// Start-up: the command-line menu, the "" argument, the start dialog's four answers.
#include "editor/workspace/workspace_fixture.h"

namespace corvale::testing {
namespace {

using editor::StartChoice;

TEST_F(WorkspaceTest, MenuNamedOnCommandLineOpensWithoutTipOrStartDialog) {
  const auto path = WriteMenu(work.path(), "main.mnu");
  // The menu's path is the only argument.
  StartWindow({path.string()});

  // Only the splash and its close after 330 ms are recorded: neither tip 2 nor the start dialog
  // appears.
  EXPECT_EQ(dialogs.events, (std::vector<std::string>{"splash", "splash closes 330"}));
  ASSERT_EQ(PageSlots(), std::vector<int>{1});
  EXPECT_EQ(window->currentSlot(), 1);
  // The opened menu's folder becomes the menu folder.
  EXPECT_EQ(window->menuFolder(), work.Folder());
  const editor::DocumentSlot* slot = window->documents().Slot(1);
  EXPECT_EQ(slot->fileName, "main.mnu");
  // A menu read from a file counts as saved before and unmodified; its tab text adds the title,
  // which WriteMenu sets to "Title " plus the name.
  EXPECT_TRUE(slot->savedBefore);
  EXPECT_FALSE(slot->modified);
  EXPECT_EQ(window->pages()->tabText(0), "main.mnu (Title main.mnu)");
  EXPECT_TRUE(window->documentCommandsEnabled());
  EXPECT_TRUE(window->StartupDone());
}

TEST_F(WorkspaceTest, MenuNamedOnCommandLineMakesItsFolderTheListedOne) {
  // The settings' folder (the program folder) holds a menu of its own.
  WriteMenu(program.path(), "elsewhere.mnu");
  const auto path = WriteMenu(work.path(), "main.mnu");
  WriteMenu(work.path(), "second.mnu");
  StartWindow({path.string()});
  ASSERT_EQ(PageSlots(), std::vector<int>{1});
  const std::vector<QString> listed = {"main.mnu", "second.mnu"};
  // Items are named mnuMenuName000 onward, with three zero-padded digits; only the first two are
  // visible, listing the work folder's two menus in order, and the program folder's menu is not
  // among them.
  for (int i = 0; i < 3; ++i) {
    QAction* item = window->Command(QString("mnuMenuName%1").arg(i, 3, 10, QChar('0')));
    EXPECT_EQ(item->isVisible(), i < 2) << i;
    if (i < 2) {
      EXPECT_EQ(item->text(), listed[static_cast<std::size_t>(i)]);
      EXPECT_TRUE(item->isEnabled());
    }
  }
  // The second item opens second.mnu from the work folder into slot 2.
  Trigger("mnuMenuName001");
  ASSERT_EQ(PageSlots(), (std::vector<int>{1, 2}));
  EXPECT_EQ(window->documents().Slot(2)->fileName, "second.mnu");
  EXPECT_EQ(window->documents().Slot(2)->folder, work.Folder());
}

TEST_F(WorkspaceTest, EmptyQuotesArgumentStartsAsWithoutArgument) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, std::vector<std::string>{"\"\""}}) {
    dialogs.events.clear();
    // Scripted so that the start dialog creates nothing, and no page follows.
    dialogs.start = StartChoice{false, "", "null"};
    StartWindow(arguments);
    // The empty-quotes argument must give the same events as no argument at all.
    EXPECT_EQ(dialogs.events,
              (std::vector<std::string>{"splash", "splash closes 330", "tip 2", "start dialog"}))
        << arguments.size();
    EXPECT_TRUE(PageSlots().empty());
    EXPECT_FALSE(window->documentCommandsEnabled());
    // Destroys the window before the next round builds a new one.
    window.reset();
  }
}

TEST_F(WorkspaceTest, DismissedTipTwoIsNotShown) {
  // Settings file with tip 2 dismissed: line 11 + 2.
  std::string text;
  for (int line = 1; line <= 37; ++line) {
    std::string value = "0";
    if (line == 9 || line == 10) value = work.Folder();
    if (line == 13) value = "1";
    text += value + "\r\n";
  }
  text += "\r\n";
  PutFileBytes(SettingsPath(), std::vector<std::uint8_t>(text.begin(), text.end()));
  StartWindow();
  // ShowTip records a tip only while its dismissed entry is 0, so no "tip 2" event appears; the
  // start dialog still runs.
  EXPECT_FALSE(dialogs.Saw("tip 2"));
  EXPECT_TRUE(dialogs.Saw("start dialog"));
}

TEST_F(WorkspaceTest, StartDialogCreateNewMakesMenuOneOnPlainBackground) {
  dialogs.start = StartChoice{true, "", ""};
  StartWindow();
  ASSERT_EQ(PageSlots(), std::vector<int>{1});
  const editor::DocumentSlot* slot = window->documents().Slot(1);
  EXPECT_EQ(slot->fileName, "Menu 1");
  // A new menu starts modified and never saved, on a plain background of 444 by 288, and its tab
  // shows the name alone.
  EXPECT_TRUE(slot->modified);
  EXPECT_FALSE(slot->savedBefore);
  ASSERT_NE(slot->menu.Background(), nullptr);
  EXPECT_EQ(slot->menu.Background()->width, 444);
  EXPECT_EQ(slot->menu.Background()->height, 288);
  EXPECT_EQ(window->pages()->tabText(0), "Menu 1");
  EXPECT_TRUE(window->documentCommandsEnabled());
}

TEST_F(WorkspaceTest, StartDialogFileOpensFromItsFolderWithStatusNote) {
  WriteMenu(work.path(), "pick.mnu");
  // With a folder and a file name, the menu opens directly: the open dialog is never asked, and
  // the loading and settings notes are shown.
  dialogs.start = StartChoice{false, work.Folder(), "pick.mnu"};
  StartWindow();
  ASSERT_EQ(PageSlots(), std::vector<int>{1});
  EXPECT_EQ(window->documents().Slot(1)->fileName, "pick.mnu");
  EXPECT_EQ(window->menuFolder(), work.Folder());
  EXPECT_TRUE(dialogs.Saw("note Loading Menu..."));
  EXPECT_TRUE(dialogs.Saw("note Settings Loaded. 200"));
  EXPECT_TRUE(files.openAsked.empty());
}

TEST_F(WorkspaceTest, StartDialogWithoutFileRunsOpenMenu) {
  const auto path = WriteMenu(work.path(), "chosen.mnu");
  // With no file name, Open Menu runs; its chooser is asked once and answers the path.
  dialogs.start = StartChoice{false, work.Folder(), ""};
  files.answers = {path.string()};
  StartWindow();
  ASSERT_EQ(files.openAsked.size(), 1u);
  ASSERT_EQ(PageSlots(), std::vector<int>{1});
  EXPECT_EQ(window->documents().Slot(1)->fileName, "chosen.mnu");
  EXPECT_EQ(window->menuFolder(), work.Folder());
}

}  // namespace
}  // namespace corvale::testing
