// Menu files: reading and writing a realistic menu against zlib alone, and the window shape's
// region string both ways. Targets: reading within 1.25 times the inflation of its frames,
// writing within 1.1 times their compression at level 9.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/formats/menufile.h"
#include "core/formats/regionstring.h"
#include "core/foundation/utils.h"
#include "support/menu_fixtures.h"

namespace {

using namespace corvale::core;
namespace fx = corvale::testing::menus;

// The palette entry the menu treats as see-through; Background paints QBColor of it into the
// border and holes.
constexpr int kPaletteIndex = 10;
// With the background, 8 buttons of 3 states give 25 frames, the count BM_ReadMenuFromMemory
// checks.
constexpr int kButtons = 8;

// Gradients with a fine grain and a faint diagonal weave, like a scanned or rendered picture.
Bitmap Picture(int width, int height, std::uint32_t seed) {
  Bitmap picture(width, height);
  fx::Noise noise(seed);
  // Base levels for red, green and blue drawn from the seeded noise, so each seed gives its own
  // tint.
  const int r0 = noise.Below(120), g0 = noise.Below(120), b0 = noise.Below(120);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int grain = noise.Below(7) - 3;
      // Bands three pixels wide along the diagonal, one in every four: for x + y = 13, 13 / 3 = 4
      // and 4 % 4 = 0, so that pixel gets 6 more red and 6 less blue.
      const int weave = ((x + y) / 3) % 4 == 0 ? 6 : 0;
      picture.At(x, y) =
          PixelValue(fx::ClampByte(r0 + x * 100 / width + grain + weave),
                     fx::ClampByte(g0 + y * 100 / height + grain),
                     fx::ClampByte(b0 + (x + y) * 60 / (width + height) + grain - weave));
    }
  }
  return picture;
}

// An 800 x 600 background with a see-through border and scattered see-through holes.
Bitmap Background() {
  // The see-through colour in the order the bitmap stores it, so it can be compared directly with
  // pixel values.
  const std::uint32_t clear = SwapRedBlue(QBColor(kPaletteIndex));
  Bitmap picture = Picture(800, 600, 1);
  fx::Noise noise(2);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      // A 12-pixel frame: 788 and 588 are 800 - 12 and 600 - 12.
      const bool border = x < 12 || y < 12 || x >= 788 || y >= 588;
      // Border pixels become clear; an inner pixel that happens to equal clear gets its low bit
      // flipped, so only the border and the holes are see-through.
      if (border || picture.At(x, y) == clear) picture.At(x, y) = border ? clear : clear ^ 1;
    }
  }
  // 60 round holes with random centres and a radius of at least 3, all from a second noise seed.
  for (int hole = 0; hole < 60; ++hole) {
    const int cx = noise.Below(800), cy = noise.Below(600);
    const int r = 3 + noise.Below(12);
    // The bounds are clamped to 0..599 and 0..799, so a hole near an edge is cut off rather than
    // written outside the picture.
    for (int y = std::max(cy - r, 0); y <= std::min(cy + r, 599); ++y) {
      for (int x = std::max(cx - r, 0); x <= std::min(cx + r, 799); ++x) {
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) picture.At(x, y) = clear;
      }
    }
  }
  return picture;
}

// Built once through Menu(): the menu, pointers to its frames, their level 9 deflates, and the
// saved file's bytes.
struct Fixture {
  TZVMenu menu;
  // Pointers into menu's own frames, so they stay valid only while menu is not changed.
  std::vector<const Bitmap*> frames;  // background and the 24 button frames
  std::vector<std::uint8_t> fileBytes;
  std::vector<std::vector<std::uint8_t>> deflated;  // each frame at level 9
  fx::ScratchFolder scratch;
  std::string folder = scratch.Folder();

  Fixture() {
    menu.title = "Benchmark";
    menu.transparentColour = kPaletteIndex;
    menu.objects[0].frames.Set(ImageState::Up, 0, Background());
    menu.SetObjectCount(kButtons);
    for (int n = 1; n <= kButtons; ++n) {
      TZVButton& button = menu.Object(n);
      button.width = 120;
      button.height = 48;
      button.exitOnClick = n == kButtons ? -1 : 0;
      button.command = n == kButtons ? "" : "setup.exe";
      for (int state = 0; state < 3; ++state) {
        button.frames.Set(static_cast<ImageState>(state), 0,
                          Picture(120, 48, static_cast<std::uint32_t>(10 * n + state)));
      }
    }
    // Starts at object 0 so the background is included; a state with no frame gives a null pointer
    // and is skipped.
    for (int n = 0; n <= kButtons; ++n) {
      for (int state = 0; state < 3; ++state) {
        if (const Bitmap* f = menu.Object(n).frames.Get(static_cast<ImageState>(state), 0)) {
          frames.push_back(f);
        }
      }
    }
    for (const Bitmap* f : frames) {
      uLongf length = compressBound(static_cast<uLong>(f->pixels.size() * 4));
      std::vector<std::uint8_t> out(length);
      compress2(out.data(), &length, reinterpret_cast<const Bytef*>(f->pixels.data()),
                static_cast<uLong>(f->pixels.size() * 4), Z_BEST_COMPRESSION);
      // Cut down to the length compress2 reports, so each entry is a complete deflate stream and
      // nothing more.
      out.resize(length);
      deflated.push_back(std::move(out));
    }
    SilentPrompter prompter;
    MenuStream stream(prompter, "Bench");
    // The file is written once and read back into memory, so the reading benchmark never waits on
    // the disk.
    WriteMenuFile(stream, menu, {}, folder, "bench.mnu");
    fileBytes = fx::FileBytes(scratch.path() / "bench.mnu");
  }
};

Fixture& Menu() {
  static Fixture fixture;
  return fixture;
}

void BM_ReadMenuFromMemory(benchmark::State& state) {
  Fixture& f = Menu();
  SilentPrompter prompter;
  MenuStream stream(prompter, "Bench");
  for (auto _ : state) {
    stream.OpenMemory(f.fileBytes);
    MenuHeader header;
    TZVMenu menu;
    MenuReadReport report;
    if (!ReadMenuHeader(stream, header)) state.SkipWithError("head refused");
    ReadMenuBody(stream, menu, header, {}, report);
    // 25 frames is the background plus 8 buttons times 3 states.
    if (stream.LoadError() || report.imagesRead != 25) state.SkipWithError("menu damaged");
    benchmark::DoNotOptimize(menu);
    stream.CloseMenuStream();
  }
  // Counted against the menu file's size, not the size of the pixels once inflated.
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(f.fileBytes.size()));
}
BENCHMARK(BM_ReadMenuFromMemory)->Unit(benchmark::kMillisecond);

// The floor for reading: inflating the same frames into buffers that already exist.
void BM_InflateFramesAlone(benchmark::State& state) {
  Fixture& f = Menu();
  std::vector<std::vector<std::uint8_t>> out;
  // Output buffers sized to each frame's pixel bytes and allocated before timing, so the loop only
  // inflates.
  for (const Bitmap* frame : f.frames) out.emplace_back(frame->pixels.size() * 4);
  for (auto _ : state) {
    for (std::size_t i = 0; i < f.deflated.size(); ++i) {
      uLongf length = static_cast<uLongf>(out[i].size());
      uncompress(out[i].data(), &length, f.deflated[i].data(),
                 static_cast<uLong>(f.deflated[i].size()));
    }
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_InflateFramesAlone)->Unit(benchmark::kMillisecond);

void BM_WriteMenuFile(benchmark::State& state) {
  Fixture& f = Menu();
  SilentPrompter prompter;
  MenuStream stream(prompter, "Bench");
  for (auto _ : state) {
    // Overwrites write.mnu in the fixture's folder on every iteration.
    if (!WriteMenuFile(stream, f.menu, {}, f.folder, "write.mnu")) {
      state.SkipWithError("write failed");
    }
  }
}
BENCHMARK(BM_WriteMenuFile)->Unit(benchmark::kMillisecond);

// The floor for writing: level 9 compression of the same pixels.
void BM_Compress2Level9Alone(benchmark::State& state) {
  Fixture& f = Menu();
  std::vector<std::vector<std::uint8_t>> out;
  for (const Bitmap* frame : f.frames) {
    out.emplace_back(compressBound(static_cast<uLong>(frame->pixels.size() * 4)));
  }
  for (auto _ : state) {
    for (std::size_t i = 0; i < f.frames.size(); ++i) {
      uLongf length = static_cast<uLongf>(out[i].size());
      compress2(out[i].data(), &length, reinterpret_cast<const Bytef*>(f.frames[i]->pixels.data()),
                static_cast<uLong>(f.frames[i]->pixels.size() * 4), Z_BEST_COMPRESSION);
    }
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_Compress2Level9Alone)->Unit(benchmark::kMillisecond);

void BM_BuildRegionString(benchmark::State& state) {
  const Bitmap& background = *Menu().menu.Background();
  std::size_t length = 0;
  for (auto _ : state) {
    // The chars counter keeps the length from the last iteration; the string is the same each
    // time.
    std::string text = BuildRegionString(background, kPaletteIndex);
    length = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["chars"] = static_cast<double>(length);
}
BENCHMARK(BM_BuildRegionString)->Unit(benchmark::kMicrosecond);

void BM_ParseRegionString(benchmark::State& state) {
  // Built once before the loop, so only the parsing is timed.
  const std::string text = BuildRegionString(*Menu().menu.Background(), kPaletteIndex);
  std::size_t runs = 0;
  for (auto _ : state) {
    RegionShape shape = ParseRegionString(text);
    runs = shape.runs.size();
    benchmark::DoNotOptimize(shape);
  }
  state.counters["runs"] = static_cast<double>(runs);
}
BENCHMARK(BM_ParseRegionString)->Unit(benchmark::kMicrosecond);

}  // namespace
