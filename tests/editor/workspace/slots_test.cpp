// Document slots: numbering that never reuses a closed slot, the 101st menu, closing with
// changes, and the exit walk.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <algorithm>

#include "editor/workspace/workspace_fixture.h"

namespace corvale::testing {
namespace {

using core::MessageAnswer;

// The menu creation wizard follows the confirmed properties of a new menu only: not after
// they were cancelled, not after Menu Properties of a menu that is already set up.
TEST_F(WorkspaceTest, TheMenuCreationWizardFollowsANewMenusPropertiesOnly) {
  StartWindow();
  // Counts the "menu wizard" events; RunMenuWizard appends one per call and sets creatingNewMenu
  // false at once, as if the wizard were finished.
  const auto wizards = [this] {
    return std::count(dialogs.events.begin(), dialogs.events.end(), "menu wizard");
  };
  // Properties are confirmed by default, since cancelMenuProperties starts false, so the first new
  // menu reaches the wizard once.
  Trigger("mnuNew");
  EXPECT_EQ(wizards(), 1);
  // Menu Properties of menu 1, which is already set up, must not add a wizard event.
  Trigger("mnuMenuProps");
  EXPECT_EQ(wizards(), 1);
  // From here RunMenuProperties returns nullopt, so the next new menu's properties count as
  // cancelled and the wizard count must stay at 1.
  dialogs.cancelMenuProperties = true;
  Trigger("mnuNew");
  EXPECT_EQ(wizards(), 1);
}

TEST_F(WorkspaceTest, ClosedSlotIsNotReusedAndNextMenuCarriesItsNumber) {
  StartWindow();
  // Three new menus take slots 1, 2 and 3; PageSlots reads each page's "Tag" property from left to
  // right.
  for (int i = 0; i < 3; ++i) Trigger("mnuNew");
  ASSERT_EQ(PageSlots(), (std::vector<int>{1, 2, 3}));

  // Page index 1 is the middle page, which holds slot 2.
  window->pages()->setCurrentIndex(1);
  EXPECT_EQ(window->currentSlot(), 2);
  // With no changes the close asks nothing, so no scripted answer is needed.
  window->documents().Slot(2)->modified = false;
  Trigger("mnuClose");
  EXPECT_EQ(PageSlots(), (std::vector<int>{1, 3}));
  // The slot record stays in the table, marked closed, which is why number 2 is not handed out
  // again.
  EXPECT_TRUE(window->documents().Slot(2)->closed);

  // The next menu takes slot 4, not the freed slot 2; its default name follows that number, and
  // its page goes last, at tab index 2.
  Trigger("mnuNew");
  EXPECT_EQ(PageSlots(), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(window->currentSlot(), 4);
  EXPECT_EQ(window->documents().Slot(4)->fileName, "Menu 4");
  EXPECT_EQ(window->pages()->tabText(2), "Menu 4");
  // The slot's controls carry its three digits.
  EXPECT_NE(window->CanvasOf(4)->findChild<QLabel*>("TimLbl004"), nullptr);
  // Control names carry the slot as three zero-padded digits: slot 4 gives "004".
  EXPECT_NE(window->CanvasOf(4)->findChild<QLabel*>("DatLbl004"), nullptr);
  // The spare record 201 stands ready, hidden, for an insertion.
  QWidget* spare = window->CanvasOf(4)->findChild<QWidget*>("ImgBtn004201");
  // The spare's name joins the slot digits "004" and the record number "201".
  ASSERT_NE(spare, nullptr);
  EXPECT_FALSE(spare->isVisible());
}

// Markers and handles are made once at start-up and wait, hidden, on the drawer.
TEST_F(WorkspaceTest, TabOrderMarkersAndHandlesWaitOnTheDrawer) {
  StartWindow();
  QWidget* drawer = window->findChild<QWidget*>("pnlDrawer");
  ASSERT_NE(drawer, nullptr);
  // Checks the first and last name of each run; the lookups after the loop check that the runs end
  // at TabOrd100 and Handle015.
  for (const char* name : {"TabOrd001", "TabOrd100", "Handle000", "Handle015"}) {
    QWidget* control = drawer->findChild<QWidget*>(name);
    ASSERT_NE(control, nullptr) << name;
    EXPECT_FALSE(control->isVisible()) << name;
  }
  EXPECT_EQ(drawer->findChild<QWidget*>("TabOrd101"), nullptr);
  EXPECT_EQ(drawer->findChild<QWidget*>("Handle016"), nullptr);
  // Each tab-order marker is 20 by 21 units.
  EXPECT_EQ(drawer->findChild<QWidget*>("TabOrd001")->size(), QSize(20, 21));
}

TEST_F(WorkspaceTest, ClosingLastPageDisablesDocumentCommandsAndBeepsAfterwards) {
  StartWindow();
  Trigger("mnuNew");
  EXPECT_TRUE(window->Command("mnuSave")->isEnabled());
  // The slot is unmodified, so the close goes through without a question.
  window->documents().Slot(1)->modified = false;
  Trigger("mnuClose");
  // With no page left, the current slot reads 0.
  EXPECT_EQ(window->currentSlot(), 0);
  EXPECT_FALSE(window->documentCommandsEnabled());
  // Commands that act on an open document must all be disabled.
  for (const char* name : {"mnuSave", "mnuClose", "mnuUndo", "ToolButton4", "ToolButton6",
                           "ToolButton46", "ToolButton44", "ToolButton40", "mnuScrPos"}) {
    EXPECT_FALSE(window->Command(name)->isEnabled()) << name;
  }
  // Commands that need no open document stay enabled: new, open, the build command and the expiry
  // date.
  for (const char* name : {"mnuNew", "mnuOpen", "ToolButton1", "ToolButton3", "ToolButton25",
                           "mnuCreateEXE", "MenuExpiryDate1"}) {
    EXPECT_TRUE(window->Command(name)->isEnabled()) << name;
  }
  window->CloseSlot();  // nothing to close: a beep, nothing else
  // A close with nothing to close leaves the current slot at 0.
  EXPECT_EQ(window->currentSlot(), 0);
}

TEST_F(WorkspaceTest, HundredAndFirstMenuIsRefused) {
  StartWindow();
  for (int i = 0; i < 100; ++i) {
    // CreateSlot fills the table directly and makes no page, so slotsUsed reaches 100 while
    // PageSlots stays empty.
    window->documents().CreateSlot();  // the table fills without pages
  }
  ASSERT_EQ(window->slotsUsed(), 100);
  // The 101st menu adds no slot; kTooManyMenusMessage is shown under the editor's caption.
  Trigger("mnuNew");
  EXPECT_EQ(window->slotsUsed(), 100);
  EXPECT_TRUE(PageSlots().empty());
  ASSERT_FALSE(prompter.shown.empty());
  EXPECT_EQ(prompter.shown.back().text, editor::kTooManyMenusMessage);
  EXPECT_EQ(prompter.shown.back().caption, "Autorun Corvale Menu Editor");

  // Opening a file is refused the same way.
  const auto path = WriteMenu(work.path(), "late.mnu");
  // Clearing the record leaves only what OpenMenuFile shows.
  prompter.shown.clear();
  // Opening a file is refused with exactly that one message, and no page appears.
  EXPECT_FALSE(window->OpenMenuFile("late.mnu", work.Folder()));
  EXPECT_EQ(prompter.Texts(), std::vector<std::string>{editor::kTooManyMenusMessage});
  EXPECT_TRUE(PageSlots().empty());
}

TEST_F(WorkspaceTest, MenuThatCannotBeReadLeavesNoPage) {
  // A short file that the reader cannot take as a menu.
  PutFileBytes(work.path() / "bad.mnu", {'M', 'E', 'N', 'U', 1, 2, 3});
  StartWindow();
  // A new menu first, so there is a page that must stay current after the failed open.
  Trigger("mnuNew");
  // The scripted open dialog answers with the full path.
  files.answers = {work.Folder() + "bad.mnu"};
  Trigger("mnuOpen");
  // A message is shown, and only page 1 remains, still current, with document commands enabled.
  EXPECT_FALSE(prompter.shown.empty());
  EXPECT_EQ(PageSlots(), std::vector<int>{1});
  EXPECT_EQ(window->currentSlot(), 1);
  EXPECT_TRUE(window->documentCommandsEnabled());
}

TEST_F(WorkspaceTest, SameFileOpenedTwiceGivesTwoWorkingPages) {
  WriteMenu(work.path(), "twice.mnu");
  StartWindow();
  // Nothing refuses the same file twice: each open takes its own slot.
  ASSERT_TRUE(window->OpenMenuFile("twice.mnu", work.Folder()));
  ASSERT_TRUE(window->OpenMenuFile("twice.mnu", work.Folder()));
  EXPECT_EQ(PageSlots(), (std::vector<int>{1, 2}));
  // Closes slot 2, the one opened last; a freshly opened menu is unmodified, so no question is
  // asked.
  Trigger("mnuClose");
  EXPECT_EQ(PageSlots(), std::vector<int>{1});
  EXPECT_EQ(window->currentSlot(), 1);
  // The page that is left still saves, though the same file was open twice.
  EXPECT_TRUE(window->SaveMenu());
}

// Pixels of the frames the menu's tables hold inflated (those read as blocks).
std::int64_t InflatedFrameBytes(const core::TZVMenu& menu) {
  std::int64_t bytes = 0;
  // A total of 0 means no frame of any object is held inflated.
  for (const core::TZVButton& object : menu.objects) bytes += object.frames.InflatedPackedBytes();
  return bytes;
}

TEST_F(WorkspaceTest, AMenuNotShownKeepsItsFramesDeflatedAndShowsThemAgainWhenBack) {
  const core::TZVMenu written = menus::MakeEveryKindMenu();
  // The written bytes are kept, for the byte-for-byte comparison after the save.
  const auto bytes = menus::SaveMenuBytes(written);
  PutFileBytes(work.path() / "a.mnu", bytes);
  // A second menu, whose opening hides the first one's page.
  WriteMenu(work.path(), "b.mnu");
  StartWindow();
  ASSERT_TRUE(window->OpenMenuFile("a.mnu", work.Folder()));
  core::TZVMenu& menu = window->documents().Slot(1)->menu;
  editor::MenuCanvas* canvas = window->CanvasOf(1);
  ASSERT_NE(canvas, nullptr);
  // Shown: the background and each object's first picture; the button's other states wait.
  const std::int64_t shownFirst = InflatedFrameBytes(menu);
  EXPECT_GT(shownFirst, 0);
  // Object 1's first Down frame stays packed until something asks for it.
  EXPECT_FALSE(menu.Object(1).frames.Packed(core::ImageState::Down, 0)->Inflated());
  const QImage background = canvas->BackgroundControl()->Picture().toImage();
  ASSERT_FALSE(background.isNull());
  // Get inflates the Down frame, so the total rises above shownFirst.
  ASSERT_NE(menu.Object(1).frames.Get(core::ImageState::Down, 0), nullptr);  // as a hover would
  EXPECT_GT(InflatedFrameBytes(menu), shownFirst);

  // Opening b makes slot 2 current; the hidden menu a drops to 0 inflated bytes and its controls
  // lose their pictures.
  ASSERT_TRUE(window->OpenMenuFile("b.mnu", work.Folder()));
  ASSERT_EQ(window->currentSlot(), 2);
  EXPECT_EQ(InflatedFrameBytes(menu), 0);
  EXPECT_TRUE(canvas->BackgroundControl()->Picture().isNull());
  EXPECT_TRUE(canvas->ImageButton(1)->Picture().isNull());

  // Showing a again makes slot 1 current and repaints the same background; the total returns to
  // exactly shownFirst, so the Down frame is not inflated again, while b, now hidden, drops to 0.
  window->pages()->setCurrentWidget(canvas);
  ASSERT_EQ(window->currentSlot(), 1);
  EXPECT_EQ(canvas->BackgroundControl()->Picture().toImage(), background);
  EXPECT_FALSE(canvas->ImageButton(1)->Picture().isNull());
  EXPECT_EQ(InflatedFrameBytes(menu), shownFirst);
  EXPECT_EQ(InflatedFrameBytes(window->documents().Slot(2)->menu), 0);
  EXPECT_TRUE(window->CanvasOf(2)->BackgroundControl()->Picture().isNull());
  // An eager read with default options is the reference; objects 0 through objectCount, both
  // included, must hold equal frames.
  core::TZVMenu eager;  // every frame inflated as it is read
  core::MenuReadReport report;
  ASSERT_TRUE(menus::LoadMenuBytes(bytes, eager, core::MenuReadOptions{}, report));
  for (int n = 0; n <= written.objectCount; ++n) {
    EXPECT_TRUE(menu.Object(n).frames == eager.Object(n).frames) << "object " << n;
  }
  // Saved from its blocks, the menu is the file it was read from.
  ASSERT_TRUE(window->SaveMenu());
  // The saved file equals the bytes it was read from.
  EXPECT_EQ(menus::FileBytes(work.path() / "a.mnu"), bytes);
}

// One close answer: the answer scripted for the save question, whether the Save As dialog is then
// asked and the file written, and whether the page closes.
struct CloseCase {
  const char* name;
  MessageAnswer answer;
  bool saveAsAsked;
  bool closed;
};

// Lets gtest print a case by its name.
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class CloseWithChangesTest : public WorkspaceTest,
                             public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseWithChangesTest, NewMenuAsksAndActs) {
  const CloseCase& c = GetParam();
  StartWindow();
  Trigger("mnuNew");
  // Queues the answer for the save question that the close raises.
  prompter.Answer(c.answer);
  const std::string target = work.Folder() + "saved";
  // The scripted Save As answer has no extension; the check below expects the written file to end
  // in ".mnu".
  files.answers = {target};
  // A new menu counts as modified, so the close asks whether to save it.
  Trigger("mnuClose");

  ASSERT_FALSE(prompter.shown.empty());
  EXPECT_EQ(prompter.shown.front().text, "Do you want to save the changes you made to Menu 1");
  EXPECT_EQ(prompter.shown.front().kind, core::MessageKind::Warning);
  EXPECT_EQ(prompter.shown.front().buttons, core::MessageButtons::YesNoCancel);
  // Yes on a menu never saved asks Save As, writes target.mnu and closes; No closes without
  // writing; Cancel keeps both the page and the slot.
  EXPECT_EQ(!files.saveAsked.empty(), c.saveAsAsked);
  EXPECT_EQ(std::filesystem::exists(target + ".mnu"), c.saveAsAsked);
  EXPECT_EQ(PageSlots().empty(), c.closed);
  EXPECT_EQ(window->documents().Slot(1)->closed, c.closed);
}

// Each case's name becomes its test name, such as Answers/CloseWithChangesTest.Yes.
INSTANTIATE_TEST_SUITE_P(Answers, CloseWithChangesTest,
                         ::testing::Values(CloseCase{"Yes", MessageAnswer::Yes, true, true},
                                           CloseCase{"No", MessageAnswer::No, false, true},
                                           CloseCase{"Cancel", MessageAnswer::Cancel, false,
                                                     false}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(WorkspaceTest, ExitWalkStopsAtCancelAndKeepsTheWindow) {
  StartWindow();
  for (int i = 0; i < 3; ++i) Trigger("mnuNew");
  // Slot 1 is unmodified, so questions come only for slots 2 and 3.
  window->documents().Slot(1)->modified = false;
  // Slot 2 answered No, slot 3 Cancel.
  prompter.Answer(MessageAnswer::No);
  prompter.Answer(MessageAnswer::Cancel);
  QCloseEvent event;
  // Sending a close event runs the exit walk as a closing window would.
  QCoreApplication::sendEvent(window.get(), &event);
  // Cancel on slot 3 ignores the event: all three pages stay and no settings file is written.
  EXPECT_FALSE(event.isAccepted());
  EXPECT_EQ(prompter.Texts(),
            (std::vector<std::string>{"Do you want to save the changes you made to Menu 2",
                                      "Do you want to save the changes you made to Menu 3"}));
  EXPECT_EQ(PageSlots(), (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(std::filesystem::exists(SettingsPath()));

  // The next attempt asks again and, answered No, closes and writes the settings.
  prompter.shown.clear();
  // On the second attempt both modified slots are asked again; No to each accepts the event and
  // writes the settings.
  prompter.Answer(MessageAnswer::No);
  prompter.Answer(MessageAnswer::No);
  QCloseEvent again;
  QCoreApplication::sendEvent(window.get(), &again);
  EXPECT_TRUE(again.isAccepted());
  EXPECT_EQ(prompter.shown.size(), 2u);
  EXPECT_TRUE(std::filesystem::exists(SettingsPath()));
}

TEST_F(WorkspaceTest, ExitRemovesSnapshotFilesOfEveryOpenMenu) {
  StartWindow();
  Trigger("mnuNew");
  Trigger("mnuNew");
  // As the test's own comment on slot 7 shows, the three digits after the two letters are the slot
  // number.
  const std::vector<std::string> names = {"UD001001.und", "RD001001.und", "UD002003.und"};
  // The program folder is also the environment's undoFolder, where snapshot files live.
  for (const std::string& name : names) PutFileBytes(program.path() / name, {1, 2, 3});
  PutFileBytes(program.path() / "UD007001.und", {1});  // another run's slot 7: kept
  for (int slot : {1, 2}) window->documents().Slot(slot)->modified = false;
  // Called directly, ExitWalk returns true when no question is cancelled.
  EXPECT_TRUE(window->ExitWalk());
  for (const std::string& name : names) {
    EXPECT_FALSE(std::filesystem::exists(program.path() / name)) << name;
  }
  // Slot 7 is not open in this run, so its file is kept.
  EXPECT_TRUE(std::filesystem::exists(program.path() / "UD007001.und"));
}

}  // namespace
}  // namespace corvale::testing
