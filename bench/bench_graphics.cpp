// Picture routines of the editor next to the plainest work on the same pictures: the AutoSeek
// search against the plain double loop, and shape rendering and smooth scaling against one
// pass that reads and writes every pixel.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/foundation/imageblock.h"
#include "core/graphics/autoseek.h"
#include "core/graphics/autoseek_reference.h"
#include "core/graphics/scaling.h"
#include "core/graphics/shaperender.h"
#include "support/menu_fixtures.h"

namespace {

using corvale::core::AutoSeekSearch;
using corvale::core::Bitmap;
using corvale::core::TBmpArray;
using corvale::testing::menus::GradientPicture;

TBmpArray Grid(const Bitmap& picture) {
  TBmpArray grid;
  grid.bitmap = picture;
  GridFromBitmap(grid);
  return grid;
}

// An 800 x 600 background and a 120 x 48 button: cut out of it in the middle (present, an
// exact match), or drawn apart (absent, every place is tried).
const TBmpArray& Background() {
  static const TBmpArray grid = Grid(GradientPicture(800, 600, 31));
  return grid;
}

const TBmpArray& Button(bool present) {
  static const TBmpArray cut = [] {
    const Bitmap& picture = Background().bitmap;
    Bitmap part(120, 48);
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 120; ++x) part.At(x, y) = picture.At(340 + x, 276 + y);
    }
    return Grid(part);
  }();
  static const TBmpArray apart = Grid(GradientPicture(120, 48, 77));
  return present ? cut : apart;
}

// The cut with three pixels nudged by one step: no exact place, but a near one that every place
// before it is measured against.
const TBmpArray& NudgedButton() {
  static const TBmpArray nudged = [] {
    TBmpArray grid = Button(true);
    for (const std::size_t at : {700u, 2900u, 5000u}) grid.colourGrid[at] ^= 1u;
    return grid;
  }();
  return nudged;
}

void BM_AutoSeekFast(benchmark::State& state) {
  const TBmpArray& button = Button(state.range(0) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(AutoSeekSearch(Background(), button));
}
BENCHMARK(BM_AutoSeekFast)->ArgName("present")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_AutoSeekReference(benchmark::State& state) {
  const TBmpArray& button = Button(state.range(0) != 0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(corvale::testing::graphics::Reference(Background(), button));
  }
}
BENCHMARK(BM_AutoSeekReference)
    ->ArgName("present")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

void BM_AutoSeekFastNudged(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(AutoSeekSearch(Background(), NudgedButton()));
}
BENCHMARK(BM_AutoSeekFastNudged)->Unit(benchmark::kMillisecond);

void BM_AutoSeekReferenceNudged(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(corvale::testing::graphics::Reference(Background(), NudgedButton()));
  }
}
BENCHMARK(BM_AutoSeekReferenceNudged)->Unit(benchmark::kMillisecond)->Iterations(2);

// An 800 x 600 rounded rectangle with a gradient fill and a 3-pixel outline.
corvale::core::TZVButton ShapeButton() {
  corvale::core::TZVButton button;
  button.width = 800;
  button.height = 600;
  button.shapeParams = {.shapeType = 3,
                        .lineThickness = 3,
                        .lineColour = 0x202080,
                        .fillStyle = 2,
                        .fillColour = 0xFFE0C0,
                        .gradientColour = 0x402000,
                        .cornerRounding = 40};
  return button;
}

// The shape drawn into its grid (colour and opacity of every pixel).
void BM_DrawShapeGrid(benchmark::State& state) {
  const corvale::core::TZVButton button = ShapeButton();
  for (auto _ : state) {
    TBmpArray grid;
    corvale::core::DrawShapeGrid(button, grid);
    benchmark::DoNotOptimize(grid.colourGrid.data());
  }
}
BENCHMARK(BM_DrawShapeGrid)->Unit(benchmark::kMillisecond);

// The whole renderer: drawing plus the PNG the object keeps.
void BM_RenderShape(benchmark::State& state) {
  corvale::core::TZVButton button = ShapeButton();
  for (auto _ : state) {
    corvale::core::RenderShape(button);
    benchmark::DoNotOptimize(button.objectImage.data.data());
  }
}
BENCHMARK(BM_RenderShape)->Unit(benchmark::kMillisecond);

// The floor for drawing: a fresh 800 x 600 grid (colour and alpha) with every pixel read and
// written once.
void BM_PlainPassShapeGrid(benchmark::State& state) {
  for (auto _ : state) {
    TBmpArray grid;
    grid.width = 800;
    grid.height = 600;
    corvale::core::InitBmpArray(grid);
    for (std::size_t i = 0; i < grid.colourGrid.size(); ++i) {
      grid.colourGrid[i] = grid.colourGrid[i] * 3 + static_cast<std::uint32_t>(i);
      grid.alphaGrid[i] = static_cast<std::uint8_t>(grid.alphaGrid[i] + i);
    }
    benchmark::DoNotOptimize(grid.colourGrid.data());
    benchmark::DoNotOptimize(grid.alphaGrid.data());
  }
}
BENCHMARK(BM_PlainPassShapeGrid)->Unit(benchmark::kMillisecond);

const Bitmap& Photo() {
  static const Bitmap picture = GradientPicture(1600, 1200, 8);
  return picture;
}

// 1600 x 1200 to 800 x 600 by area averaging, from a new source each time (planes split too).
void BM_ScaleSmooth(benchmark::State& state) {
  corvale::core::Scaler scaler;
  Bitmap target;
  for (auto _ : state) {
    scaler.ScaleSmooth(Photo(), target, 800, true, 600);
    benchmark::DoNotOptimize(target.pixels.data());
  }
}
BENCHMARK(BM_ScaleSmooth)->Unit(benchmark::kMillisecond);

// The floor for scaling: every source pixel read once, every target pixel written once (each
// target pixel the plain mean of its 2 x 2 source block).
void BM_PlainPassScale(benchmark::State& state) {
  const Bitmap& source = Photo();
  for (auto _ : state) {
    Bitmap target(800, 600);
    for (int y = 0; y < 600; ++y) {
      const std::uint32_t* top = &source.pixels[static_cast<std::size_t>(2 * y) * 1600];
      const std::uint32_t* bottom = top + 1600;
      std::uint32_t* out = &target.pixels[static_cast<std::size_t>(y) * 800];
      for (int x = 0; x < 800; ++x) {
        const std::uint32_t a = top[2 * x], b = top[2 * x + 1], c = bottom[2 * x],
                            d = bottom[2 * x + 1];
        out[x] = ((a >> 2) & 0x3F3F3F) + ((b >> 2) & 0x3F3F3F) + ((c >> 2) & 0x3F3F3F) +
                 ((d >> 2) & 0x3F3F3F);
      }
    }
    benchmark::DoNotOptimize(target.pixels.data());
  }
}
BENCHMARK(BM_PlainPassScale)->Unit(benchmark::kMillisecond);

}  // namespace
