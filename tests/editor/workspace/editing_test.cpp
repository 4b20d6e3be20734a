// Editing on the canvas of the real main window, driven with mouse and key events: selecting,
// dragging with and without the grid, resizing with the handles, nudging, inserting, ordering,
// deleting, the object clipboard between menus, tab order, Find Controls and AutoSeek, each
// undone and redone.
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string_view>

#include "core/graphics/shaperender.h"
#include "editor/dialogs/buttonprops/tfrmpropertiescls.h"
#include "editor/dialogs/objectprops/tform2.h"
#include "editor/editing/canvaseditor.h"
#include "editor/workspace/workspace_fixture.h"
#include "support/modal_dialogs.h"

namespace corvale::testing {
namespace {

// Answers the object properties dialog once it is up.
void AnswerObjectDialog(std::function<void(editor::TForm2&)> answer) {
  // A 5 ms timer polls for the modal TForm2, because the Trigger that opens the dialog does not
  // return until the dialog closes. The timer is created before the command and deletes itself
  // after answering once.
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, answer] {
    auto* dialog = qobject_cast<editor::TForm2*>(QApplication::activeModalWidget());
    // Ticks before the dialog is up do nothing, so the timer can be started ahead of the command.
    if (dialog == nullptr) return;
    // Stopping before answer runs means the dialog is answered once, even if answer lets events
    // run.
    poll->stop();
    poll->deleteLater();
    answer(*dialog);
  });
  poll->start(5);
}

// Confirms the object properties dialog that an insertion opens, as it stands.
void ConfirmNextObjectDialog() {
  // The dialog is matched by object name rather than type. cmdOK is clicked only if the dialog has
  // it, and any other modal widget is passed over while polling goes on.
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal->objectName() != "TForm2") return;
    poll->stop();
    poll->deleteLater();
    if (auto* ok = modal->findChild<QPushButton*>("cmdOK")) ok->click();
  });
  poll->start(5);
}

using core::ObjectKind;
using editor::MenuCanvas;

// A background with no two places alike, so that a button cut out of it fits only where it
// was cut.
core::Bitmap NoisyBackground(int width, int height) {
  // Every canvas menu uses this background, so a piece cut out of it matches one spot only, which
  // AutoSeek relies on.
  return menus::NoisyPicture(width, height, 12345);
}

class EditingTest : public WorkspaceTest {
 protected:
  // A 200 x 120 menu of `buttons` graphical buttons 40 x 20, button n at (30 n, 10 n).
  std::filesystem::path WriteCanvasMenu(const std::string& name, int buttons = 3) {
    // objects[0] holds the background frame, and the buttons are numbered from 1. Each button gets
    // a different gradient argument (7, 14, 21), so their pictures can be told apart after a
    // reorder.
    core::TZVMenu menu = menus::MakeButtonMenu(buttons);
    menu.objects[0].frames.Set(core::ImageState::Up, 0, NoisyBackground(200, 120));
    for (int n = 1; n <= buttons; ++n) {
      core::TZVButton& object = menu.Object(n);
      object.left = 30 * n;
      object.top = 10 * n;
      object.width = 40;
      object.height = 20;
      object.frames.Set(core::ImageState::Up, 0, menus::GradientPicture(40, 20, 7u * n));
    }
    const std::filesystem::path path = work.path() / name;
    PutFileBytes(path, menus::SaveMenuBytes(menu));
    return path;
  }
  // The window with menu `name` open and shown.
  editor::DocumentSlot& Open(const std::string& name) {
    // Only the first Open starts and shows the window. Later calls open another menu in the same
    // window, and the returned slot is the current one.
    if (!window) {
      StartWindow();
      window->show();
    }
    EXPECT_TRUE(window->OpenMenuFile(name, work.Folder()));
    return *window->documents().Slot(window->currentSlot());
  }
  MenuCanvas& Canvas() { return *window->CanvasOf(window->currentSlot()); }
  editor::DocumentSlot& Current() { return *window->documents().Slot(window->currentSlot()); }
  const core::TZVButton& Object(int n) { return Current().menu.Object(n); }

  // Presses on object n's control at (5, 5) inside it, moves by (dx, dy) and releases.
  void Drag(int n, int dx, int dy) {
    // The press and the moves are in the control's own coordinates, so the release lands exactly
    // (dx, dy) from the press.
    QWidget* control = Canvas().ShownControl(n);
    ASSERT_NE(control, nullptr);
    const QPoint start(5, 5);
    QTest::mousePress(control, Qt::LeftButton, {}, start);
    QTest::mouseMove(control, start + QPoint(dx, dy));
    QTest::mouseRelease(control, Qt::LeftButton, {}, start + QPoint(dx, dy));
  }
  // A press and a release without a move between them.
  void Click(int n) {
    QWidget* control = Canvas().ShownControl(n);
    ASSERT_NE(control, nullptr);
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(5, 5));
  }
  // Handles are found by the object names Handle000, Handle001 and so on, three digits
  // zero-padded.
  QWidget* Handle(int i) {
    return window->findChild<QWidget*>(QString("Handle%1").arg(i, 3, 10, QChar('0')));
  }
  QString Label(const char* name) { return window->findChild<QLabel*>(name)->text(); }
  // ToolButton19 toggles the grid. Triggering it only when the state differs lets SetSnap be
  // called with the same value again without effect.
  void SetSnap(bool on) {
    if (window->Command("ToolButton19")->isChecked() != on) Trigger("ToolButton19");
  }
};

TEST_F(EditingTest, DraggingSnapsToTheGridAndStopsAtTheEdges) {
  WriteCanvasMenu("drag.mnu");
  editor::DocumentSlot& slot = Open("drag.mnu");
  struct Case {
    bool snap;
    int dx;
    int dy;
    core::Point expected;
  };
  // Object 1 stands at (30, 10), 40 x 20, on a 200 x 120 background; grid 6.
  const std::vector<Case> cases = {
      {true, -13, 9, {12, 18}},    // left 17 snaps to 12, top 19 to 18
      {false, -13, 9, {17, 19}},   // without the grid exactly where it was put
      {false, 400, 0, {160, 10}},  // stops with its right edge on the background's
      {true, -90, -60, {0, 0}},    // never above or left of the background
  };
  // Each case starts over from (30, 10): PlaceObject puts the control back there, since the
  // previous case moved it.
  for (const Case& c : cases) {
    SetSnap(c.snap);
    Current().menu.Object(1).left = 30;
    Current().menu.Object(1).top = 10;
    Canvas().PlaceObject(1);
    Drag(1, c.dx, c.dy);
    EXPECT_EQ(Object(1).left, c.expected.left) << c.dx << "," << c.dy << " snap " << c.snap;
    EXPECT_EQ(Object(1).top, c.expected.top) << c.dx << "," << c.dy << " snap " << c.snap;
    // The shown control must stand where the model says, so the canvas and the menu agree after
    // the release.
    EXPECT_EQ(Canvas().ImageButton(1)->pos(), QPoint(c.expected.left, c.expected.top));
  }
  // The last case left object 1 selected at (0, 0), and Label3 reports that position and size.
  EXPECT_EQ(slot.selectedObject, 1);
  EXPECT_EQ(Label("Label2"), "1");
  EXPECT_EQ(Label("Label3"), "L 0, T 0, W 40, H 20");
  // Released: the handles stand around the object, the outline 2 pixels outside it.
  EXPECT_TRUE(Handle(0)->isVisible());
  // At (0, 0) and 40 x 20, handle 0 sits at (-4, -4) and handle 4 at (40 - 3, 20 - 3) = (37, 17).
  // The outline adds 2 on each side, giving 44 x 24.
  EXPECT_EQ(Handle(0)->pos(), QPoint(-4, -4));
  EXPECT_EQ(Handle(4)->pos(), QPoint(37, 17));
  EXPECT_EQ(Canvas().Outline()->geometry(), QRect(-2, -2, 44, 24));
}

TEST_F(EditingTest, EveryClickIsAnUndoLevelAndUndoRedoWalkTheMoves) {
  WriteCanvasMenu("undo.mnu");
  editor::DocumentSlot& slot = Open("undo.mnu");
  SetSnap(false);
  const core::TZVMenu asOpened = slot.menu;
  Click(2);
  // A click alone takes a snapshot, so it counts as a level and marks the menu modified though
  // nothing moved.
  EXPECT_EQ(slot.undoCount, 1);
  EXPECT_TRUE(slot.modified);
  Drag(1, 10, 0);
  Drag(1, 10, 0);
  // Without the grid each drag moves object 1 by exactly 10: 30 to 40, then to 50. The three undos
  // step back over the two drags and the click.
  EXPECT_EQ(Object(1).left, 50);
  Trigger("mnuUndo");
  EXPECT_EQ(Object(1).left, 40);
  EXPECT_EQ(Canvas().ImageButton(1)->x(), 40);
  Trigger("mnuUndo");
  Trigger("mnuUndo");
  EXPECT_EQ(slot.menu, asOpened);  // the pictures stayed as they were
  Trigger("mnuUndo");              // nothing left: nothing happens
  EXPECT_EQ(slot.menu, asOpened);
  Trigger("mnuRedo");
  Trigger("mnuRedo");
  Trigger("mnuRedo");
  EXPECT_EQ(Object(1).left, 50);
  // Undo and redo clear the selection, so after the redos nothing is selected and the outline is
  // hidden.
  EXPECT_EQ(slot.selectedObject, -1);
  EXPECT_FALSE(Canvas().Outline()->isVisible());
}

// The release is posted before the press is sent. While the press writes its snapshot it lets
// queued events run, so the release arrives mid-press. The result must still be a plain click: no
// drag left running, object 2 selected, one level, and handles around (60, 20).
TEST_F(EditingTest, AButtonReleasedWhileTheSnapshotIsWrittenIsAClickWithHandles) {
  WriteCanvasMenu("quick.mnu");
  editor::DocumentSlot& slot = Open("quick.mnu");
  QWidget* control = Canvas().ShownControl(2);
  const QPointF at(5, 5);
  const QPointF global = control->mapToGlobal(at);
  // The release waits in the queue and arrives while the press lets pending events run.
  QCoreApplication::postEvent(control, new QMouseEvent(QEvent::MouseButtonRelease, at, global,
                                                       Qt::LeftButton, Qt::NoButton, {}));
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, {});
  QCoreApplication::sendEvent(control, &press);
  // A DragState of -1 means no drag is left in progress once the press handler returns.
  EXPECT_EQ(window->Editing().DragState(), -1);
  EXPECT_EQ(slot.selectedObject, 2);
  EXPECT_EQ(slot.undoCount, 1);
  EXPECT_TRUE(Handle(0)->isVisible());
  EXPECT_EQ(Handle(0)->pos(), QPoint(60 - 4, 20 - 4));
}

TEST_F(EditingTest, TopLeftHandleKeepsThreePixelsFromTheRightEdge) {
  WriteCanvasMenu("resize.mnu");
  editor::DocumentSlot& slot = Open("resize.mnu");
  SetSnap(false);
  Click(1);  // object 1: (30, 10) to (70, 30)
  const int levels = slot.undoCount;
  QWidget* topLeft = Handle(0);
  ASSERT_TRUE(topLeft->isVisible());
  // The handle is taken at its centre (3, 3): x = handle left + 3 + 3.
  QTest::mousePress(topLeft, Qt::LeftButton, {}, QPoint(3, 3));
  QTest::mouseMove(topLeft, QPoint(3 + 20, 3 + 5));
  // The right edge stays at 70, so moving the left edge to 52 leaves a width of 70 - 52 = 18.
  EXPECT_EQ(Object(1).left, 52);
  EXPECT_EQ(Object(1).width, 18);
  // Far past the right edge: the left edge stops where it was, more than 3 pixels away.
  QTest::mouseMove(topLeft, QPoint(3 + 200, 3 + 200));
  QTest::mouseRelease(topLeft, Qt::LeftButton, {}, QPoint(3 + 200, 3 + 200));
  EXPECT_GT(Object(1).width, 3);
  EXPECT_GT(Object(1).height, 3);
  // The right edge stays fixed throughout, so left + width is checked rather than a fixed left.
  EXPECT_EQ(Object(1).left + Object(1).width, 70);
  EXPECT_EQ(Canvas().ImageButton(1)->geometry(),
            QRect(Object(1).left, Object(1).top, Object(1).width, Object(1).height));
  // The whole press, move and release counts as one undo level, and one undo gives back left 30
  // and width 40.
  EXPECT_EQ(slot.undoCount, levels + 1);
  Trigger("mnuUndo");
  EXPECT_EQ(Object(1).left, 30);
  EXPECT_EQ(Object(1).width, 40);
}

TEST_F(EditingTest, NudgeMovesOnePixelWithoutAnUndoLevel) {
  WriteCanvasMenu("nudge.mnu");
  editor::DocumentSlot& slot = Open("nudge.mnu");
  // Object 3 stands at (90, 30). Each nudge below is followed by its opposite, so the object ends
  // where it began.
  Click(3);  // (90, 30)
  slot.modified = false;
  const int levels = slot.undoCount;
  const std::vector<std::pair<const char*, core::Point>> steps = {{"ToolButton47", {89, 30}},
                                                                  {"ToolButton49", {90, 30}},
                                                                  {"ToolButton50", {90, 29}},
                                                                  {"ToolButton51", {90, 30}}};
  for (const auto& [button, expected] : steps) {
    Trigger(button);
    EXPECT_EQ(Object(3).left, expected.left) << button;
    EXPECT_EQ(Object(3).top, expected.top) << button;
  }
  // Nudges take no snapshot and leave modified false, unlike a drag.
  EXPECT_EQ(slot.undoCount, levels);
  EXPECT_FALSE(slot.modified);
  EXPECT_EQ(Label("Label3"), "L 90, T 30, W 40, H 20");
}

TEST_F(EditingTest, InsertingEachKindCascadesAndUndoesStepByStep) {
  WriteCanvasMenu("insert.mnu", 1);
  editor::DocumentSlot& slot = Open("insert.mnu");
  const core::TZVMenu asOpened = slot.menu;
  // Insert Button's first level already holds the new button (its properties dialog takes it):
  // a click before keeps the menu as opened within reach.
  Click(1);
  struct Case {
    const char* command;
    ObjectKind kind;
    int width;
    int height;
    int levels;  // undo levels the insertion leaves
  };
  const std::vector<Case> cases = {
      {"mnuInsertBtn", ObjectKind::WindowsButton, 97, 25, 2},
      {"AddImage1", ObjectKind::PlacedImage, 300, 150, 1},
      {"AddText1", ObjectKind::PlacedText, 250, 100, 1},
      {"AddShape1", ObjectKind::PlacedShape, 250, 100, 1},
  };
  // n tracks the expected object count and starts at 1 for the menu's own button.
  int n = 1;
  for (const Case& c : cases) {
    const int levels = slot.undoCount;
    // Every kind but the button opens the object properties dialog, which is confirmed as it
    // stands. The button opens Button Properties instead, answered just below.
    if (std::string_view(c.command) != "mnuInsertBtn") ConfirmNextObjectDialog();
    // Button Properties opens on the new button: a Windows button needs no picture.
    if (c.kind == ObjectKind::WindowsButton) {
      WhenModal<editor::TfrmPropertiesCls>([](editor::TfrmPropertiesCls& dialog) {
        // The callback returns false while the dialog has not loaded, and true once it has
        // answered.
        if (!dialog.Loaded()) return false;
        dialog.SetKind(1);
        dialog.cmdOK_Click();
        return true;
      });
    }
    Trigger(c.command);
    ++n;
    ASSERT_EQ(slot.menu.objectCount, n) << c.command;
    EXPECT_TRUE(Object(n).Is(c.kind)) << c.command;
    EXPECT_EQ(Object(n).width, c.width) << c.command;
    EXPECT_EQ(Object(n).height, c.height) << c.command;
    EXPECT_EQ(Object(n).left, 8 * (n - 1)) << c.command;  // the cascade
    // Insert Button adds two levels and each other kind adds one, as the levels column says.
    EXPECT_EQ(slot.undoCount - levels, c.levels) << c.command;
    EXPECT_EQ(slot.selectedObject, n) << c.command;
    EXPECT_TRUE(Canvas().ShownControl(n)->isVisible()) << c.command;
  }
  // Object 5 is the shape, and inserting it draws its picture.
  EXPECT_FALSE(Object(5).objectImage.Empty());  // the shape is drawn
  const core::TZVMenu edited = slot.menu;
  while (slot.undoCount > 0) Trigger("mnuUndo");
  // Undoing every level, down to the click's, gives back the menu as opened. Redoing them all
  // gives back the edited one.
  EXPECT_EQ(slot.menu.objectCount, 1);
  EXPECT_EQ(slot.menu, asOpened);
  while (slot.redoCount > 0) Trigger("mnuRedo");
  EXPECT_EQ(slot.menu.objectCount, 5);
  EXPECT_EQ(slot.menu, edited);
}

TEST_F(EditingTest, OrderingDeletingAndTheirEnds) {
  WriteCanvasMenu("order.mnu", 3);
  editor::DocumentSlot& slot = Open("order.mnu");
  const std::string first = Object(1).command;
  Click(1);
  Trigger("ToolButton73");  // Send To Back of the first: only the beep
  EXPECT_EQ(Object(1).command, first);
  Trigger("ToolButton22");  // Bring to Front
  EXPECT_EQ(Object(3).command, first);
  EXPECT_EQ(slot.selectedObject, 3);
  EXPECT_EQ(Object(3).left, 30);  // its place kept
  EXPECT_EQ(Canvas().ImageButton(3)->pos(), QPoint(30, 10));
  // Send Backward moves the object holding the first command from place 3 to place 2, so the
  // Delete that follows removes it.
  Trigger("ToolButton71");  // Send Backward
  EXPECT_EQ(Object(2).command, first);
  Trigger("mnuDelete");
  EXPECT_EQ(slot.menu.objectCount, 2);
  EXPECT_EQ(slot.selectedObject, -1);
  EXPECT_EQ(Canvas().ImageButton(3), nullptr);
  prompter.shown.clear();
  // Deleting cleared the selection, so a second Delete has nothing to act on and only prompts.
  Trigger("mnuDelete");
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, editor::kNoObjectSelected);
  Trigger("mnuUndo");
  EXPECT_EQ(slot.menu.objectCount, 3);
  EXPECT_EQ(Object(2).command, first);
  Trigger("mnuUndo");
  Trigger("mnuUndo");
  Trigger("mnuUndo");
  EXPECT_EQ(Object(1).command, first);
  // After the undo of the reordering each object shows its own picture again.
  for (int n = 1; n <= 3; ++n) {
    const QImage shown =
        Canvas().ImageButton(n)->Picture().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage own = editor::CanvasFrameImage(*Object(n).frames.Get(core::ImageState::Up, 0))
                           .convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, own) << n;
  }
}

TEST_F(EditingTest, CutInOneMenuPastesIntoAnotherWithItsPictures) {
  WriteCanvasMenu("one.mnu", 3);
  WriteCanvasMenu("two.mnu", 2);
  editor::DocumentSlot& one = Open("one.mnu");
  const core::TZVButton cut = one.menu.Object(2);
  Click(2);
  Trigger("mnuCut");
  EXPECT_EQ(one.menu.objectCount, 2);
  editor::DocumentSlot& two = Open("two.mnu");
  two.modified = false;
  // The paste marks the menu modified but takes no snapshot, so undoCount stays 0.
  Trigger("mnuPaste");
  ASSERT_EQ(two.menu.objectCount, 3);
  EXPECT_EQ(two.menu.Object(3).frames, cut.frames);
  // Object 2 of this menu stands where the cut one stood: the paste goes 6 further.
  EXPECT_EQ(two.menu.Object(3).left, 66);
  EXPECT_EQ(two.menu.Object(3).top, 26);
  EXPECT_EQ(two.undoCount, 0);
  EXPECT_TRUE(two.modified);
  Trigger("mnuPaste");
  // The second paste finds (66, 26) taken by the first and steps another 6, to 72.
  EXPECT_EQ(two.menu.Object(4).left, 72);
  EXPECT_TRUE(Handle(0)->isVisible());
}

TEST_F(EditingTest, PasteIntoAFullMenuIsRefused) {
  WriteCanvasMenu("small.mnu", 1);
  editor::DocumentSlot& slot = Open("small.mnu");
  Click(1);
  Trigger("mnuCopy");
  // The copy is taken first, and then the menu is filled to kMaxEditorObjects with copies of
  // object 1.
  for (int n = 2; n <= core::kMaxEditorObjects; ++n) {
    Current().menu.SetObjectCount(n);
    Current().menu.Object(n) = Current().menu.Object(1);
  }
  const core::TZVMenu full = slot.menu;
  prompter.shown.clear();
  Trigger("mnuPaste");
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, editor::kTooManyObjects);
  EXPECT_EQ(slot.menu, full);
  // Insert Button is refused with its own message, while Paste and Add Shape share
  // kTooManyObjects. None of the three changes the menu.
  Trigger("mnuInsertBtn");
  EXPECT_EQ(prompter.shown.back().text, editor::kTooManyButtons);
  Trigger("AddShape1");
  EXPECT_EQ(prompter.shown.back().text, editor::kTooManyObjects);
  EXPECT_EQ(slot.menu, full);
}

TEST_F(EditingTest, TabOrderByClickingTheMarkers) {
  WriteCanvasMenu("tabs.mnu", 4);
  editor::DocumentSlot& slot = Open("tabs.mnu");
  std::vector<std::string> commands;
  for (int n = 1; n <= 4; ++n) commands.push_back(Object(n).command);
  Trigger("ToolButton56");
  auto marker = [this](int k) {
    return window->findChild<QLabel*>(QString("TabOrd%1").arg(k, 3, 10, QChar('0')));
  };
  ASSERT_TRUE(marker(1)->isVisible());
  EXPECT_EQ(marker(1)->text(), "01");
  EXPECT_FALSE(marker(5)->isVisible());
  // Object 1 at (30, 10) is near the top: its marker stands below its right end.
  EXPECT_EQ(marker(1)->pos(), QPoint(50, 30));
  // The objects 3, 1, 4, 2, each clicked by the number its marker shows at that moment.
  for (int k : {3, 2, 4, 4}) QTest::mouseClick(marker(k), Qt::LeftButton);
  const std::vector<std::string> expected = {commands[2], commands[0], commands[3], commands[1]};
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(Object(n).command, expected[n - 1]) << n;
  EXPECT_EQ(slot.undoCount, 4);
  // A drag lays the markers out again.
  SetSnap(false);
  Drag(1, 10, 30);
  // Object 1 now stands at (40, 40), so its marker moves to its right end at the same height: (80,
  // 40).
  EXPECT_EQ(marker(1)->pos(), QPoint(Object(1).left + 40, Object(1).top));
  Trigger("abOrder1");  // off again
  EXPECT_FALSE(marker(1)->isVisible());
}

TEST_F(EditingTest, FindControlsBringsLostObjectsBack) {
  WriteCanvasMenu("lost.mnu", 2);
  editor::DocumentSlot& slot = Open("lost.mnu");
  Current().menu.Object(1).left = -50;
  Current().menu.Object(2).left = 190;
  Canvas().ShowMenu();
  prompter.Answer(core::MessageAnswer::No);
  Trigger("mnuFindControls");
  // The No answer leaves both objects where they were and adds no level.
  EXPECT_EQ(Object(1).left, -50);
  EXPECT_EQ(slot.undoCount, 0);
  prompter.Answer(core::MessageAnswer::Yes);
  // The Yes answer moves both objects inside, redraws them, prompts that it is complete and takes
  // one level.
  Trigger("mnuFindControls");
  EXPECT_EQ(Object(1).left, 0);
  EXPECT_EQ(Object(2).left, 168);
  EXPECT_EQ(Canvas().ImageButton(2)->x(), 168);
  EXPECT_EQ(prompter.shown.back().text, editor::kFindControlsComplete);
  EXPECT_EQ(slot.undoCount, 1);
}

TEST_F(EditingTest, AutoSeekPutsAButtonWhereItWasCutFrom) {
  WriteCanvasMenu("seek.mnu", 2);
  editor::DocumentSlot& slot = Open("seek.mnu");
  const core::Bitmap& background = *slot.menu.Background();
  // Object 2's picture becomes a 40 x 20 cut of the background at (37, 52), which AutoSeek must
  // find.
  slot.menu.Object(2).frames.Set(core::ImageState::Up, 0,
                                 menus::CutPicture(background, 37, 52, 40, 20));
  Canvas().ShowMenu();
  prompter.shown.clear();
  // Without a selection, AutoSeek only prompts.
  Trigger("AutoSeekPosition1");
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, editor::kNoObjectSelected);
  Click(2);
  const int levels = slot.undoCount;
  Trigger("ToolButton21");
  EXPECT_EQ(Object(2).left, 37);
  EXPECT_EQ(Object(2).top, 52);
  EXPECT_EQ(Canvas().ImageButton(2)->pos(), QPoint(37, 52));
  // Placing the object found by the seek is one undo level.
  EXPECT_EQ(slot.undoCount, levels + 1);
  EXPECT_TRUE(dialogs.Saw("tip 3"));
  ConfirmNextObjectDialog();
  // The inserted shape becomes the selection, and AutoSeek refuses it as not a graphical button.
  Trigger("AddShape1");
  prompter.shown.clear();
  Trigger("AutoSeekPosition1");
  EXPECT_EQ(prompter.shown.back().text, editor::kOnlyGraphicalButtons);
}

TEST_F(EditingTest, ArrowKeysAndDeleteOnAWindowsButton) {
  core::TZVMenu menu = menus::MakeMenu();
  menu.objects[0].frames.Set(core::ImageState::Up, 0, NoisyBackground(200, 120));
  menu.SetObjectCount(1);
  menu.Object(1) = menus::MakeObject(ObjectKind::WindowsButton, 1);
  PutFileBytes(work.path() / "win.mnu", menus::SaveMenuBytes(menu));
  editor::DocumentSlot& slot = Open("win.mnu");
  QPushButton* button = Canvas().WindowButton(1);
  ASSERT_TRUE(button->isVisible());
  const int left = Object(1).left;
  const int top = Object(1).top;
  Click(1);
  const int levels = slot.undoCount;
  // Arrow keys on the push button move the object one pixel without a level. The image button and
  // the push button stay at the same position.
  QTest::keyClick(button, Qt::Key_Right);
  QTest::keyClick(button, Qt::Key_Down);
  EXPECT_EQ(Object(1).left, left + 1);
  EXPECT_EQ(Object(1).top, top + 1);
  EXPECT_EQ(Canvas().ImageButton(1)->pos(), button->pos());
  EXPECT_EQ(slot.undoCount, levels);
  // Delete on the push button removes the only object.
  QTest::keyClick(button, Qt::Key_Delete);
  EXPECT_EQ(slot.menu.objectCount, 0);
}

TEST_F(EditingTest, FirstToLastAndObjectPropertiesWithoutASelection) {
  WriteCanvasMenu("steps.mnu", 3);
  editor::DocumentSlot& slot = Open("steps.mnu");
  const std::vector<std::pair<const char*, int>> steps = {
      {"ToolButton45", 3}, {"ToolButton43", 2}, {"ToolButton48", 1}, {"ToolButton43", 1},
      {"SelectNext1", 2},  {"SelectNext1", 3},  {"SelectNext1", 3}};
  Click(1);
  // The selection stops at the ends: the previous-object step at 1 stays at 1, and the next-object
  // step at 3 stays at 3.
  for (const auto& [command, expected] : steps) {
    Trigger(command);
    EXPECT_EQ(slot.selectedObject, expected) << command;
    EXPECT_EQ(Label("Label2"), QString::number(expected)) << command;
  }
  // Clicking the background clears the selection.
  QTest::mouseClick(Canvas().BackgroundControl(), Qt::LeftButton, {}, QPoint(195, 115));
  EXPECT_EQ(slot.selectedObject, -1);
  EXPECT_EQ(Label("Label2"), "(na)");
  // With nothing selected, ToolButton22 is disabled.
  EXPECT_FALSE(window->Command("ToolButton22")->isEnabled());
  prompter.shown.clear();
  // Both property commands only prompt when no object is selected.
  for (const char* command : {"mnuBtnProps", "ToolButton64"}) Trigger(command);
  ASSERT_EQ(prompter.shown.size(), 2u);
  EXPECT_EQ(prompter.shown[0].text, editor::kNoObjectSelected);
  EXPECT_EQ(prompter.shown[1].text, editor::kNoObjectSelected);
  Click(1);
  const core::TZVMenu before = slot.menu;
  bool opened = false;
  // Cancel in Button Properties leaves the menu exactly as it was.
  WhenModal<editor::TfrmPropertiesCls>([&opened](editor::TfrmPropertiesCls& dialog) {
    opened = true;
    dialog.cmdCancel_Click();
    return true;
  });
  Trigger("mnuBtnProps");
  EXPECT_TRUE(opened);
  EXPECT_EQ(slot.menu, before);
}

TEST_F(EditingTest, CommandsWithNoMenuOpenDoNothing) {
  StartWindow();
  window->show();
  // With no menu open, none of these commands prompts, and ToolButton56 is not left checked.
  for (const char* command : {"ToolButton47", "ToolButton48", "mnuPaste", "mnuCopy", "ToolButton22",
                              "mnuUndo", "ToolButton56"}) {
    Trigger(command);
  }
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_FALSE(window->Command("ToolButton56")->isChecked());
}

}  // namespace
}  // namespace corvale::testing

namespace corvale::testing {
namespace {

TEST_F(EditingTest, ObjectPropertiesOfAPlacedShapeApplyOnOkOnly) {
  core::TZVMenu menu = menus::MakeMenu();
  menu.objects[0].frames.Set(core::ImageState::Up, 0, NoisyBackground(200, 120));
  menu.SetObjectCount(1);
  menu.Object(1) = menus::MakeObject(ObjectKind::PlacedShape, 1);
  menu.Object(1).left = 20;
  menu.Object(1).top = 30;
  menu.Object(1).width = 60;
  menu.Object(1).height = 40;
  PutFileBytes(work.path() / "shape.mnu", menus::SaveMenuBytes(menu));
  editor::DocumentSlot& slot = Open("shape.mnu");
  Click(1);
  const core::TZVMenu before = slot.menu;
  const int levels = slot.undoCount;
  // The answer is set up before Trigger, since mnuBtnProps does not return until the dialog
  // closes. Cancel after a thickness change must leave the menu and the level count as they were.
  AnswerObjectDialog([](editor::TForm2& dialog) {
    dialog.cboThickness_Change(5);
    dialog.findChild<QPushButton*>("cmdCancel")->click();
  });
  Trigger("mnuBtnProps");
  EXPECT_EQ(slot.menu, before);
  EXPECT_EQ(slot.undoCount, levels);

  AnswerObjectDialog([](editor::TForm2& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Shape Properties...");
    // The dialog's working record starts from the object, at thickness 2.
    EXPECT_EQ(dialog.WorkingRecord().shapeParams.lineThickness, 2);
    dialog.cboThickness_Change(5);
    dialog.findChild<QPushButton*>("cmdOK")->click();
  });
  Trigger("mnuBtnProps");
  EXPECT_EQ(Object(1).shapeParams.lineThickness, 5);
  core::TZVButton drawn = Object(1);
  // RenderShape on a copy gives the picture that OK must have drawn for thickness 5.
  core::RenderShape(drawn);
  EXPECT_EQ(Object(1).objectImage, drawn.objectImage);  // the stand-in picture is drawn anew
  EXPECT_EQ(slot.undoCount, levels + 1);
  EXPECT_TRUE(slot.modified);
  // OK added one level, and one undo reverts the thickness to 2.
  Trigger("mnuUndo");
  EXPECT_EQ(Object(1).shapeParams.lineThickness, 2);
}

}  // namespace
}  // namespace corvale::testing
