// The object properties dialog's hot paths next to the routine each one is built on: one live
// preview update of an 800 x 600 gradient rounded rectangle (a size bar moved, the countdown
// played out) against RenderShape alone, and OK on an 800 x 600 photo with high-quality
// scaling against ScaleSmooth alone. Each pair should stay within 1.3x.
#include <benchmark/benchmark.h>

#include <QLabel>
#include <QScrollBar>

#include "core/foundation/prompter.h"
#include "core/graphics/scaling.h"
#include "core/graphics/shaperender.h"
#include "editor/dialogs/objectprops/tform2.h"
#include "support/menu_fixtures.h"
#include "support/temp_files.h"

namespace {

using corvale::core::TZVButton;
using corvale::editor::ObjectPropsEnvironment;
using corvale::editor::ObjectPropsSession;
using corvale::editor::TForm2;

// The preview and source size. 800 x 600 scaled to 640 x 480 is 0.8 on each axis, keeping 4:3.
constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kScaledWidth = 640;
constexpr int kScaledHeight = 480;

// The shape record both shape benchmarks start from. Its kind and shape parameters are used as
// they stand.
TZVButton RoundedGradient() {
  TZVButton shape;
  shape.kind = 5;
  shape.width = kWidth;
  shape.height = kHeight;
  shape.shapeParams = {3, 2, 0x202020, 2, 0xE5E5E5, 0xFFFFFF, 40};
  return shape;
}

// A 640 x 480 object whose Up frame 0 is an 800 x 600 picture, so OK must scale that picture down.
TZVButton Photo() {
  TZVButton image;
  image.kind = 3;
  image.width = kScaledWidth;
  image.height = kScaledHeight;
  image.frames.Set(corvale::core::ImageState::Up, 0,
                   corvale::testing::menus::NoisyPicture(kWidth, kHeight, 8));
  return image;
}

void BM_RenderShapeAlone(benchmark::State& state) {
  TZVButton shape = RoundedGradient();
  for (auto _ : state) {
    // The width toggles 800, 799, 800, so no two consecutive renders get identical input.
    shape.width = shape.width == kWidth ? kWidth - 1 : kWidth;
    corvale::core::RenderShape(shape);
    // RenderShape writes into the record's objectImage. Keeping that data alive stops the call
    // being dropped.
    benchmark::DoNotOptimize(shape.objectImage.data.data());
  }
}
BENCHMARK(BM_RenderShapeAlone)->Unit(benchmark::kMillisecond);

void BM_ShapePreviewWhileDraggingTheWidthBar(benchmark::State& state) {
  corvale::testing::ScratchFolder folder;
  corvale::core::SilentPrompter prompter;
  ObjectPropsSession session;
  ObjectPropsEnvironment environment;
  environment.presetsFolder = folder.path() / "pss";
  TForm2 dialog(RoundedGradient(), environment, session, prompter);
  // Looked up by object name. The width check after the loop confirms this bar drives the record's
  // width.
  auto* bar = dialog.findChild<QScrollBar*>("HScrollBar3");
  int width = kWidth;
  for (auto _ : state) {
    width = width == kWidth ? kWidth - 1 : kWidth;
    // After the bar moves, Timer1_Timer is called by hand until the countdown goes negative. This
    // plays out the deferred preview work at once, without waiting for a real timer.
    bar->setValue(width);
    while (dialog.ShapeCountdown() >= 0) dialog.Timer1_Timer();
  }
  // width holds the last value set. A working record with another width means the bar did not
  // reach the record.
  if (dialog.WorkingRecord().width != width) state.SkipWithError("the bar did not resize");
}
BENCHMARK(BM_ShapePreviewWhileDraggingTheWidthBar)->Unit(benchmark::kMillisecond);

void BM_ShapePreviewWhileTheRoundingSettles(benchmark::State& state) {
  corvale::testing::ScratchFolder folder;
  corvale::core::SilentPrompter prompter;
  ObjectPropsSession session;
  ObjectPropsEnvironment environment;
  environment.presetsFolder = folder.path() / "pss";
  TForm2 dialog(RoundedGradient(), environment, session, prompter);
  int rounding = 40;
  for (auto _ : state) {
    rounding = rounding == 40 ? 41 : 40;
    // Only SetRounding is timed here, with no countdown played out, so this measures what that
    // call does on its own.
    dialog.SetRounding(rounding);
  }
}
BENCHMARK(BM_ShapePreviewWhileTheRoundingSettles)->Unit(benchmark::kMillisecond);

void BM_ScaleSmoothAlone(benchmark::State& state) {
  const TZVButton photo = Photo();
  const auto* source = photo.frames.Get(corvale::core::ImageState::Up, 0);
  corvale::core::Scaler scaler;
  for (auto _ : state) {
    // A new target each iteration, so the time includes allocating the scaled bitmap.
    corvale::core::Bitmap target;
    scaler.ScaleSmooth(*source, target, kScaledWidth, true, kScaledHeight);
    benchmark::DoNotOptimize(target.pixels.data());
  }
}
BENCHMARK(BM_ScaleSmoothAlone)->Unit(benchmark::kMillisecond);

void BM_OkOnAPhotoWithHighQualityScaling(benchmark::State& state) {
  corvale::core::SilentPrompter prompter;
  ObjectPropsSession session;
  // One session shared by every dialog, with high-quality scaling on for all of them.
  session.highQualityScaling = true;
  const TZVButton photo = Photo();
  for (auto _ : state) {
    state.PauseTiming();
    // Building and destroying the dialog are paused out, so only cmdOK_Click is timed. The default
    // environment sets no presets folder, unlike the shape benchmarks.
    auto dialog = std::make_unique<TForm2>(photo, ObjectPropsEnvironment{}, session, prompter);
    state.ResumeTiming();
    dialog->cmdOK_Click();
    // Touches the result's Up frame 1 so the work of OK cannot be skipped.
    benchmark::DoNotOptimize(dialog->Result()->frames.Get(corvale::core::ImageState::Up, 1));
    state.PauseTiming();
    dialog.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OkOnAPhotoWithHighQualityScaling)->Unit(benchmark::kMillisecond);

}  // namespace
