// The window shape built from the region string (as the player reads it) and from parsed
// see-through runs, against Qt's own floor for the same rectangles (QRegion::setRects of the
// prepared list). main is in qt_benchmark_main.cpp.
#include <benchmark/benchmark.h>

#include <QRegion>
#include <cmath>

#include "core/formats/menufile.h"
#include "core/formats/regionstring.h"
#include "core/foundation/bitmap.h"
#include "core/foundation/utils.h"
#include "platform/windowshape.h"

namespace {

using corvale::core::RegionShape;

// Every other pixel see-through: 400 runs on each of 600 rows, the worst case there is.
RegionShape Checkerboard() {
  RegionShape shape{800, 600, {}, true};
  for (int y = 0; y < 600; ++y) {
    for (int x = y % 2; x < 800; x += 2) shape.runs.push_back({y, x, x + 1});
  }
  return shape;
}

// The region string the editor saves for an 800 x 600 background whose every other pixel has
// the see-through colour (palette index 10): the same 240,000 runs as text.
std::string CheckerboardString() {
  constexpr int kIndex = 10;
  const std::uint32_t clear = corvale::core::SwapRedBlue(corvale::core::QBColor(kIndex));
  corvale::core::Bitmap picture(800, 600, clear ^ 0x00FFFFFFu);
  for (int y = 0; y < 600; ++y) {
    for (int x = y % 2; x < 800; x += 2) picture.At(x, y) = clear;
  }
  return corvale::core::BuildRegionString(picture, kIndex);
}

// A round window of 600 pixels across: the corners outside the circle are see-through.
RegionShape Circle() {
  RegionShape shape{600, 600, {}, true};
  for (int y = 0; y < 600; ++y) {
    const double dy = y + 0.5 - 300.0;
    const double half = std::sqrt(std::max(0.0, 300.0 * 300.0 - dy * dy));
    const int left = static_cast<int>(std::lround(300.0 - half));
    const int right = static_cast<int>(std::lround(300.0 + half));
    if (left > 0) shape.runs.push_back({y, 0, left});
    if (right < 600) shape.runs.push_back({y, right, 600});
  }
  return shape;
}

void BM_RegionFromShape_Checkerboard(benchmark::State& state) {
  const RegionShape shape = Checkerboard();
  for (auto _ : state) benchmark::DoNotOptimize(corvale::platform::RegionFromShape(shape));
  state.counters["runs"] = static_cast<double>(shape.runs.size());
}
BENCHMARK(BM_RegionFromShape_Checkerboard)->Unit(benchmark::kMillisecond);

// What the player does with the text it reads from the menu.
void BM_RegionFromString_Checkerboard(benchmark::State& state) {
  const std::string text = CheckerboardString();
  if (!corvale::platform::RegionFromString(text)
           .xored(corvale::platform::RegionFromShape(Checkerboard()))
           .isEmpty()) {
    state.SkipWithError("the string does not give the checkerboard");
  }
  for (auto _ : state) benchmark::DoNotOptimize(corvale::platform::RegionFromString(text));
  state.counters["chars"] = static_cast<double>(text.size());
}
BENCHMARK(BM_RegionFromString_Checkerboard)->Unit(benchmark::kMillisecond);

// The same through the parsed runs, the way strings the editor never writes are read.
void BM_ParsedRegionString_Checkerboard(benchmark::State& state) {
  const std::string text = CheckerboardString();
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        corvale::platform::RegionFromShape(corvale::core::ParseRegionString(text)));
  }
}
BENCHMARK(BM_ParsedRegionString_Checkerboard)->Unit(benchmark::kMillisecond);

void BM_QtSetRects_Checkerboard(benchmark::State& state) {
  const std::vector<QRect> rects = corvale::platform::ShapeRectangles(Checkerboard());
  for (auto _ : state) {
    QRegion region;
    region.setRects(rects.data(), static_cast<int>(rects.size()));
    benchmark::DoNotOptimize(region);
  }
  state.counters["rects"] = static_cast<double>(rects.size());
}
BENCHMARK(BM_QtSetRects_Checkerboard)->Unit(benchmark::kMillisecond);

void BM_RegionFromShape_Circle600(benchmark::State& state) {
  const RegionShape shape = Circle();
  for (auto _ : state) benchmark::DoNotOptimize(corvale::platform::RegionFromShape(shape));
}
BENCHMARK(BM_RegionFromShape_Circle600)->Unit(benchmark::kMicrosecond);

// The round window's region string, as the editor saves it and the player reads it.
void BM_RegionFromString_Circle600(benchmark::State& state) {
  constexpr int kIndex = 10;
  const std::uint32_t clear = corvale::core::SwapRedBlue(corvale::core::QBColor(kIndex));
  corvale::core::Bitmap picture(600, 600, clear ^ 0x00FFFFFFu);
  for (const corvale::core::RegionRun& run : Circle().runs) {
    for (int x = run.first; x < run.end; ++x) picture.At(x, run.row) = clear;
  }
  const std::string text = corvale::core::BuildRegionString(picture, kIndex);
  for (auto _ : state) benchmark::DoNotOptimize(corvale::platform::RegionFromString(text));
  state.counters["chars"] = static_cast<double>(text.size());
}
BENCHMARK(BM_RegionFromString_Circle600)->Unit(benchmark::kMicrosecond);

}  // namespace
