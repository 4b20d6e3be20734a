// "Button Properties" on a graphical button of 4 x 101 frames of 200 x 80: opening the dialog
// until it is usable (loaded, state boxes drawn), the editor's kept dialog and a first opening
// that builds it, against deep-copying that record alone, and OK with the record handed back
// into the document against the copy back alone.
// Run: build/bin/corvale_editor_buttonprops_bench
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <memory>

#include "editor/dialogs/buttonprops/runbuttonprops.h"
#include "editor/dialogs/buttonprops/tfrmpropertiescls.h"
#include "support/menu_fixtures.h"

namespace corvale::editor {
namespace {

// A running editor's heap stays grown; here the frames freed between iterations would go back to
// the system, and each copy would then pay page faults that depend on the allocator's pattern
// more than on the work (a copy of the 404 frames measured 2 or 17 ms by the order of its
// allocations alone).
const bool kHeapKept = [] {
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  return true;
}();

constexpr int kFrames = 101;

core::TZVMenu AnimatedMenu() {
  core::TZVMenu menu = testing::menus::MakeButtonMenu(1);
  core::TZVButton& button = menu.Object(1);
  button.frames.Clear();
  for (int state = 0; state < core::kImageStates; ++state) {
    for (int frame = 0; frame < kFrames; ++frame) {
      button.frames.Set(static_cast<core::ImageState>(state), frame,
                        testing::menus::GradientPicture(200, 80, 31u * frame + state));
    }
  }
  button.animationMode = 3;
  button.shortcutKey = "none";
  return menu;
}

// The record with every frame's pixels copied: frame tables share their pictures when copied,
// so a plain copy of the record would not copy them.
core::TZVButton DeepCopy(const core::TZVButton& record) {
  core::TZVButton copy = record;
  for (int state = 0; state < core::kImageStates; ++state) {
    const auto imageState = static_cast<core::ImageState>(state);
    for (int frame = 0; frame < core::kFrameSlots; ++frame) {
      if (const core::Bitmap* picture = record.frames.Get(imageState, frame)) {
        copy.frames.Set(imageState, frame, *picture);
      }
    }
  }
  return copy;
}

ButtonDialogSetup Setup(const core::TZVMenu& menu) {
  ButtonDialogSetup setup;
  setup.menu = &menu;
  setup.objectIndex = 1;
  return setup;
}

// Showing and loading: what the author waits for before the dialog answers.
void OpenLoaded(TfrmPropertiesCls& dialog, const core::TZVMenu& menu) {
  dialog.Begin(menu.Object(1), Setup(menu));
  dialog.show();
  dialog.Form_Load();
  QApplication::processEvents();
}

// Closed as Cancel closes it, with the record given up as the editor gives it up.
void Close(TfrmPropertiesCls& dialog) {
  dialog.reject();
  benchmark::DoNotOptimize(dialog.TakeRecord());
  QApplication::processEvents();
}

// Every opening once the editor has built the dialog (it does so while it waits for input
// after a menu's page appears): the kept dialog begun on the button.
void BM_OpenUntilUsable(benchmark::State& state) {
  const core::TZVMenu menu = AnimatedMenu();
  ButtonPropsSession session;
  session.Prepare(nullptr);
  for (auto _ : state) {
    TfrmPropertiesCls& dialog = session.Dialog(nullptr);
    OpenLoaded(dialog, menu);
    benchmark::DoNotOptimize(dialog.WorkingFrames());
    state.PauseTiming();
    Close(dialog);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenUntilUsable)->Unit(benchmark::kMillisecond);

// An opening that comes before the editor built the dialog: the window built, then loaded.
void BM_FirstOpening(benchmark::State& state) {
  const core::TZVMenu menu = AnimatedMenu();
  for (auto _ : state) {
    auto session = std::make_unique<ButtonPropsSession>();
    TfrmPropertiesCls& dialog = session->Dialog(nullptr);
    OpenLoaded(dialog, menu);
    benchmark::DoNotOptimize(dialog.WorkingFrames());
    state.PauseTiming();
    Close(dialog);
    session.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstOpening)->Unit(benchmark::kMillisecond);

void BM_DeepCopyOfTheRecord(benchmark::State& state) {
  const core::TZVMenu menu = AnimatedMenu();
  for (auto _ : state) {
    core::TZVButton copy = DeepCopy(menu.Object(1));
    benchmark::DoNotOptimize(copy);
    state.PauseTiming();
    copy = {};
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DeepCopyOfTheRecord)->Unit(benchmark::kMillisecond);

// OK: the checks, the stores and the record copied over the document's object.
void BM_OkIntoTheDocument(benchmark::State& state) {
  core::TZVMenu menu = AnimatedMenu();
  ButtonPropsSession session;
  for (auto _ : state) {
    state.PauseTiming();
    TfrmPropertiesCls& dialog = session.Dialog(nullptr);
    OpenLoaded(dialog, menu);
    state.ResumeTiming();
    dialog.cmdOK_Click();
    menu.Object(1) = dialog.TakeRecord();
    benchmark::DoNotOptimize(menu.Object(1));
  }
}
BENCHMARK(BM_OkIntoTheDocument)->Unit(benchmark::kMillisecond);

void BM_CopyBackAlone(benchmark::State& state) {
  core::TZVMenu menu = AnimatedMenu();
  const core::TZVButton working = menu.Object(1);
  for (auto _ : state) {
    menu.Object(1) = DeepCopy(working);
    benchmark::DoNotOptimize(menu.Object(1));
  }
}
BENCHMARK(BM_CopyBackAlone)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvale::editor
