// The editing layer on an 800 x 600 menu of 200 objects: a mouse-down until the drag is ready
// against writing its snapshot alone, one drag step against moving a bare widget of the same
// size over the same background, and the undo of a move against reading its snapshot alone.
// The machine's own noise moves these figures by several percent from run to run: compare them
// interleaved, e.g.
// Run: build/bin/corvale_editor_editing_bench --benchmark_repetitions=12
//        --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>

#include "core/formats/menufile.h"
#include "editor/canvas/menucanvas.h"
#include "editor/document/menuedit.h"
#include "editor/document/undo.h"
#include "editor/editing/canvaseditor.h"
#include "support/menu_fixtures.h"
#include "support/temp_files.h"

namespace corvale::editor {
namespace {

constexpr int kObjects = 200;
constexpr int kWidth = 40;
constexpr int kHeight = 20;

core::TZVMenu BigMenu() {
  core::TZVMenu menu = testing::menus::MakeMenu();
  menu.objects[0].frames.Set(core::ImageState::Up, 0, testing::menus::GradientPicture(800, 600, 1));
  menu.SetObjectCount(kObjects);
  for (int n = 1; n <= kObjects; ++n) {
    core::TZVButton& object = menu.Object(n);
    object = testing::menus::MakeObject(core::ObjectKind::GraphicalButton, n);
    object.frames.Clear();
    object.frames.Set(core::ImageState::Up, 0,
                      testing::menus::GradientPicture(kWidth, kHeight, 10u * n));
    object.left = 10 + (n % 15) * 50;
    object.top = 10 + (n / 15) * 40;
    object.width = kWidth;
    object.height = kHeight;
  }
  return menu;
}

// One menu on a shown canvas with the editing layer over it, as the main window wires them.
struct Page {
  Page() : stream(prompter, kEditorCaption), store(folder.path(), stream), edit(store) {
    slot.number = 1;
    slot.menu = BigMenu();
    canvas = std::make_unique<MenuCanvas>(1, slot.menu);
    EditingHooks hooks;
    hooks.currentDocument = [this] { return &slot; };
    hooks.canvasOf = [this](int) { return canvas.get(); };
    hooks.ask = [](const std::string&, core::MessageKind, core::MessageButtons) {
      return core::MessageAnswer::Ok;
    };
    hooks.pumpMessages = [] { QCoreApplication::processEvents(); };
    editor = std::make_unique<CanvasEditor>(hooks, edit);
    editor->SetSettings([] { return EditingSettings{false, 6, false}; });
    edit.SetListener([this](DocumentSlot& s, const MenuChange& c) { editor->ShowChange(s, c); });
    editor->AttachCanvas(*canvas);
    canvas->resize(900, 700);
    canvas->ShowMenu();
    canvas->show();
    QCoreApplication::processEvents();
  }
  void Send(QEvent::Type type, QWidget* control, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, control->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, {});
    QCoreApplication::sendEvent(control, &event);
  }

  testing::ScratchFolder folder;
  core::SilentPrompter prompter;
  core::MenuStream stream;
  UndoStore store;
  MenuEdit edit;
  DocumentSlot slot;
  std::unique_ptr<MenuCanvas> canvas;
  std::unique_ptr<CanvasEditor> editor;
};

void BM_MouseDownUntilDragReady(benchmark::State& state) {
  Page page;
  QWidget* control = page.canvas->ImageButton(100);
  for (auto _ : state) {
    page.slot.undoCount = 0;  // the same snapshot file each time
    page.Send(QEvent::MouseButtonPress, control, {5, 5}, Qt::LeftButton);
    if (page.editor->DragState() != 0) state.SkipWithError("no drag");
    state.PauseTiming();
    page.Send(QEvent::MouseButtonRelease, control, {5, 5}, Qt::NoButton);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MouseDownUntilDragReady)->Unit(benchmark::kMillisecond);

void BM_SnapshotWithoutImagesAlone(benchmark::State& state) {
  Page page;
  for (auto _ : state) {
    page.slot.undoCount = 0;
    if (!page.store.TakeSnapshot(page.slot, SnapshotImages::Without)) {
      state.SkipWithError("no snapshot");
    }
  }
}
BENCHMARK(BM_SnapshotWithoutImagesAlone)->Unit(benchmark::kMillisecond);

void BM_DragStep(benchmark::State& state) {
  Page page;
  QWidget* control = page.canvas->ImageButton(100);
  page.Send(QEvent::MouseButtonPress, control, {5, 5}, Qt::LeftButton);
  int step = 0;
  for (auto _ : state) {
    // The pointer inside the control moves by one pixel, back and forth.
    const int dx = (step++ % 2 == 0) ? 1 : -1;
    page.Send(QEvent::MouseMove, control, {5 + dx, 5}, Qt::LeftButton);
    QCoreApplication::processEvents();  // the moved object repainted
  }
  page.Send(QEvent::MouseButtonRelease, control, {5, 5}, Qt::NoButton);
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMicrosecond);

// The floor: Qt moving a bare picture widget of the same size over the same background.
void BM_BareWidgetMove(benchmark::State& state) {
  Page page;
  auto* bare = new ImageControl(page.canvas->Canvas(), ImageControl::Fit::Stretch);
  bare->SetPicture(page.canvas->ImageButton(100)->Picture());
  bare->setGeometry(page.canvas->ImageButton(100)->geometry());
  bare->show();
  QCoreApplication::processEvents();
  int step = 0;
  for (auto _ : state) {
    bare->move(bare->x() + ((step++ % 2 == 0) ? 1 : -1), bare->y());
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_BareWidgetMove)->Unit(benchmark::kMicrosecond);

void BM_UndoOfMove(benchmark::State& state) {
  Page page;
  for (auto _ : state) {
    state.PauseTiming();
    page.slot.undoCount = 0;
    page.slot.redoCount = 0;
    page.edit.BeginGesture(page.slot, Snapshot::WithoutImages);
    page.edit.Step(page.slot, [](core::TZVMenu& menu) { menu.Object(100).left += 1; },
                   {MenuChange::Scope::Geometry, 100});
    QCoreApplication::processEvents();
    state.ResumeTiming();
    page.editor->Undo();
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_UndoOfMove)->Unit(benchmark::kMillisecond);

// A move of object 100 with its snapshot, on a page without listener and with no history.
void MoveOnce(Page& page) {
  page.slot.undoCount = 0;
  page.slot.redoCount = 0;
  page.edit.BeginGesture(page.slot, Snapshot::WithoutImages);
  page.slot.menu.Object(100).left += 1;
}

// The undo without the page shown again: what the snapshot files cost on their own.
void BM_UndoOfMoveWithoutThePage(benchmark::State& state) {
  Page page;
  page.edit.SetListener({});
  for (auto _ : state) {
    state.PauseTiming();
    MoveOnce(page);
    state.ResumeTiming();
    if (page.edit.Undo(page.slot) != UndoOutcome::Restored) state.SkipWithError("not undone");
  }
}
BENCHMARK(BM_UndoOfMoveWithoutThePage)->Unit(benchmark::kMillisecond);

// The redo of that move, which writes its undo snapshot with the pictures, on this thread.
void BM_RedoOfMoveWithoutThePage(benchmark::State& state) {
  Page page;
  page.edit.SetListener({});
  for (auto _ : state) {
    state.PauseTiming();
    MoveOnce(page);
    if (page.edit.Undo(page.slot) != UndoOutcome::Restored) state.SkipWithError("not undone");
    state.ResumeTiming();
    if (page.edit.Redo(page.slot) != UndoOutcome::Restored) state.SkipWithError("not redone");
  }
}
BENCHMARK(BM_RedoOfMoveWithoutThePage)->Unit(benchmark::kMillisecond);

void BM_ReadSnapshotAlone(benchmark::State& state) {
  Page page;
  page.slot.undoCount = 0;
  page.store.TakeSnapshot(page.slot, SnapshotImages::Without);
  const std::string name = SnapshotFileName(SnapshotKind::Undo, 1, 1);
  for (auto _ : state) {
    if (!core::ReadMenuFile(page.stream, page.slot.menu, name, page.store.Folder(), true)) {
      state.SkipWithError("not read");
    }
  }
}
BENCHMARK(BM_ReadSnapshotAlone)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvale::editor
