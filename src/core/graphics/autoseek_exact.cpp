#include "core/graphics/autoseek_exact.h"

#include <emmintrin.h>

#include <algorithm>
#include <bit>
#include <cstddef>

namespace corvale::core {

namespace {

constexpr std::uint32_t kColourBytes = 0x00FFFFFFu;
// Pixels compared at a time before a row may be given up.
constexpr std::size_t kChunk = 8;

// Whether the button matches the background at (x, y), row by row; every pixel compared is
// taken off the budget.
bool Matches(const TBmpArray& background, const TBmpArray& button, std::size_t x, std::size_t y,
             std::int64_t& budget) {
  const auto bw = static_cast<std::size_t>(background.width);
  const auto cw = static_cast<std::size_t>(button.width);
  const auto ch = static_cast<std::size_t>(button.height);
  for (std::size_t j = 0; j < ch; ++j) {
    const std::uint32_t* a = button.colourGrid.data() + j * cw;
    const std::uint32_t* b = background.colourGrid.data() + (y + j) * bw + x;
    for (std::size_t i = 0; i < cw; i += kChunk) {
      const std::size_t end = std::min(i + kChunk, cw);
      std::uint32_t differ = 0;
      for (std::size_t k = i; k < end; ++k) differ |= a[k] ^ b[k];
      budget -= static_cast<std::int64_t>(end - i);
      if ((differ & kColourBytes) != 0) return false;
    }
  }
  return true;
}

// The first x from `from` to end - 1 whose colour bytes are those of colour, else end. Four
// pixels at a time (SSE2 is part of every x86-64 processor).
std::size_t NextMatch(const std::uint32_t* row, std::size_t from, std::size_t end,
                      std::uint32_t colour) {
  const __m128i wanted = _mm_set1_epi32(static_cast<int>(colour));
  const __m128i colourBytes = _mm_set1_epi32(static_cast<int>(kColourBytes));
  std::size_t x = from;
  for (; x + 4 <= end; x += 4) {
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
    const __m128i same = _mm_cmpeq_epi32(_mm_and_si128(pixels, colourBytes), wanted);
    const auto lanes = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(same)));
    if (lanes != 0) return x + static_cast<std::size_t>(std::countr_zero(lanes));
  }
  for (; x < end; ++x) {
    if (((row[x] ^ colour) & kColourBytes) == 0) return x;
  }
  return end;
}

}  // namespace

ExactPlace FindFirstExactPlace(const TBmpArray& background, const TBmpArray& button) {
  if (background.width <= button.width || background.height <= button.height) return {};
  const auto columns = static_cast<std::size_t>(background.width - button.width);
  const auto rows = static_cast<std::size_t>(background.height - button.height);
  const auto bw = static_cast<std::size_t>(background.width);
  // The whole background's worth of pixels for the places whose first pixel matches.
  std::int64_t budget = std::int64_t{background.width} * background.height;
  const std::uint32_t first = button.colourGrid[0] & kColourBytes;
  ExactPlace found;
  std::size_t bestX = columns;  // places from here on in a row come after the one found
  for (std::size_t y = 0; y < rows; ++y) {
    const std::uint32_t* row = background.colourGrid.data() + y * bw;
    for (std::size_t x = NextMatch(row, 0, bestX, first); x < bestX;
         x = NextMatch(row, x + 1, bestX, first)) {
      if (Matches(background, button, x, y, budget)) {
        // The first of its row, and before any later row's at the same x.
        bestX = x;
        found = {ExactPlace::Outcome::kFound, static_cast<std::int32_t>(x),
                 static_cast<std::int32_t>(y)};
        break;
      }
      if (budget < 0) return {ExactPlace::Outcome::kUnknown, 0, 0};
    }
  }
  return found;
}

}  // namespace corvale::core
