#pragma once

#include <cstdint>
#include <functional>

#include "core/foundation/imageblock.h"

// AutoSeek: where a graphical button's picture fits best into the menu background.
namespace corvale::core {

struct AutoSeekResult {
  std::int32_t left = 0;
  std::int32_t top = 0;
  // Mean colour difference at the chosen place, in percent of black against white; 100 when
  // no place was taken (the button then stays at 0, 0).
  double bestMean = 100.0;
  // The search stopped at a place where every pixel matched.
  bool exact = false;
};

// Receives the progress in percent, in steps of more than 4.
using AutoSeekProgress = std::function<void(int percent)>;

// Tries every left x from 0 to bw - cw - 1 and, within it, every top y from 0 to bh - ch - 1;
// the last fitting column and row are not tried. A place is compared pixel by pixel, column by
// column, on the three colour bytes; it is given up as soon as, after the first six columns and
// rows, its running mean difference exceeds the best so far. The first place with the smallest
// mean wins; a place that matches exactly ends the search. Grids are background and button,
// colour grids indexed [y * width + x]; the alpha grids play no part.
AutoSeekResult AutoSeekSearch(const TBmpArray& background, const TBmpArray& button,
                              const AutoSeekProgress& progress = {});

}  // namespace corvale::core
