#pragma once

#include <cstdint>

#include "core/foundation/imageblock.h"

// The AutoSeek search ends at the first place where the button matches every pixel, whatever
// came before it: that place alone decides the outcome. Finding it straight away saves
// comparing every place before it.
namespace corvale::core {

struct ExactPlace {
  enum class Outcome { kFound, kNone, kUnknown };
  // kUnknown when the look was given up (too many places that almost match): the search must
  // then run as usual.
  Outcome outcome = Outcome::kNone;
  std::int32_t left = 0;
  std::int32_t top = 0;
};

// The first place in search order (left x from 0 to bw - cw - 1, within it top y from 0 to
// bh - ch - 1) where the three colour bytes of every button pixel equal the background's.
// Compares at most about as many pixels as the background holds.
ExactPlace FindFirstExactPlace(const TBmpArray& background, const TBmpArray& button);

}  // namespace corvale::core
