// "Button Properties" on a graphical button of 4 x 101 frames of 200 x 80: opening the dialog
// until it is usable (loaded, state boxes drawn) against deep-copying that record alone, and OK
// with the record handed back into the document against the copy back alone.
// Run: build/bin/corvale_editor_buttonprops_bench
#include <benchmark/benchmark.h>

#include <QApplication>

#include "editor/dialogs/buttonprops/tfrmpropertiescls.h"
#include "support/menu_fixtures.h"

namespace corvale::editor {
namespace {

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

ButtonDialogSetup Setup(const core::TZVMenu& menu) {
  ButtonDialogSetup setup;
  setup.menu = &menu;
  setup.objectIndex = 1;
  return setup;
}

// Constructing, showing and loading: what the author waits for before the dialog answers.
std::unique_ptr<TfrmPropertiesCls> OpenLoaded(const core::TZVMenu& menu) {
  auto dialog = std::make_unique<TfrmPropertiesCls>(menu.Object(1), Setup(menu));
  dialog->show();
  dialog->Form_Load();
  QApplication::processEvents();
  return dialog;
}

void BM_OpenUntilUsable(benchmark::State& state) {
  const core::TZVMenu menu = AnimatedMenu();
  for (auto _ : state) {
    auto dialog = OpenLoaded(menu);
    benchmark::DoNotOptimize(dialog->WorkingFrames());
    state.PauseTiming();
    dialog.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenUntilUsable)->Unit(benchmark::kMillisecond);

void BM_DeepCopyOfTheRecord(benchmark::State& state) {
  const core::TZVMenu menu = AnimatedMenu();
  for (auto _ : state) {
    core::TZVButton copy = menu.Object(1);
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
  for (auto _ : state) {
    state.PauseTiming();
    auto dialog = OpenLoaded(menu);
    state.ResumeTiming();
    dialog->cmdOK_Click();
    menu.Object(1) = dialog->TakeRecord();
    benchmark::DoNotOptimize(menu.Object(1));
    state.PauseTiming();
    dialog.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OkIntoTheDocument)->Unit(benchmark::kMillisecond);

void BM_CopyBackAlone(benchmark::State& state) {
  core::TZVMenu menu = AnimatedMenu();
  const core::TZVButton working = menu.Object(1);
  for (auto _ : state) {
    menu.Object(1) = working;
    benchmark::DoNotOptimize(menu.Object(1));
  }
}
BENCHMARK(BM_CopyBackAlone)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvale::editor
