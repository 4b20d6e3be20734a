/*
 * Works out the AutoSeek result and its progress list the slow, literal way, to set beside the
 * fast search.
 */
#pragma once

#include <cstdlib>
#include <vector>

#include "core/foundation/imageblock.h"
#include "core/graphics/autoseek.h"

// The AutoSeek search written out plainly, for comparison with the fast one (tests, benchmarks).
namespace corvale::testing::graphics {

struct Outcome {
  core::AutoSeekResult result;
  std::vector<int> progress;
};

// The search as designed, straight: every place, every pixel, double-precision running mean.
inline Outcome Reference(const core::TBmpArray& background, const core::TBmpArray& button) {
  Outcome out;
  const int bw = background.width, bh = background.height;
  const int cw = button.width, ch = button.height;
  double best = 100.0;
  int shown = 0;
  // Places go column by column, so with strict < the leftmost, then uppermost, wins a tie; x and y
  // stop before bw - cw and bh - ch, so the last column and row are never tried.
  for (int x = 0; x < bw - cw; ++x) {
    for (int y = 0; y < bh - ch; ++y) {
      double sum = 0, count = 0;
      bool abandoned = false;
      for (int i = 0; i < cw && !abandoned; ++i) {
        for (int j = 0; j < ch; ++j) {
          const std::uint32_t c = button.colourGrid[static_cast<std::size_t>(j * cw + i)];
          const std::uint32_t b =
              background.colourGrid[static_cast<std::size_t>((y + j) * bw + x + i)];
          const int diff = std::abs(int(c & 0xFF) - int(b & 0xFF)) +
                           std::abs(int((c >> 8) & 0xFF) - int((b >> 8) & 0xFF)) +
                           std::abs(int((c >> 16) & 0xFF) - int((b >> 16) & 0xFF));
          // A diff of 765, every channel 255 off, counts 100, so means are percentages and only a
          // mean below the starting best of 100 can win.
          sum += diff / 7.65;
          count += 1;
          if (i > 5 && j > 5 && sum / count > best) {
            abandoned = true;
            break;
          }
        }
      }
      if (abandoned) continue;
      const double mean = sum / count;
      if (mean == 0) {
        out.result = {x, y, 0.0, true};
        return out;
      }
      if (mean < best) {
        best = mean;
        out.result = {x, y, mean, false};
      }
    }
    // Example: with bw - cw - 1 = 20, x = 1 gives 5 and is shown; x = 2 gives 10 > 5 + 4 and is
    // shown too.
    const int percent = bw - cw - 1 > 0 ? static_cast<int>(x / double(bw - cw - 1) * 100) : 100;
    if (percent > shown + 4) {
      shown = percent;
      out.progress.push_back(percent);
    }
  }
  return out;
}

}  // namespace corvale::testing::graphics
