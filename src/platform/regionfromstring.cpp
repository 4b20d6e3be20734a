#include <immintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "platform/windowshape.h"
#include "platform/windowshape_internal.h"

// The window shape straight from the region string, in one pass over its text: the runs are
// turned into the window's rectangles as they are read, four at a time where the processor
// has 256-bit integer vectors. Strings as the editor writes them (rows top to bottom, runs
// left to right, none overlapping, all inside the picture) take this way; anything else is
// read into runs first.
namespace corvale::platform {
namespace {

static_assert(sizeof(QRect) == 4 * sizeof(int) && std::is_trivially_copyable_v<QRect>,
              "rectangles are written as four ints: left, top, right, bottom");

constexpr std::uint64_t kHighNibbles = 0xF0F0F0F0F0F0F0F0u;
constexpr std::uint64_t kDigitNibbles = 0x3030303030303030u;

// Eight decimal digits at text as two four-digit numbers; false when any is not a digit.
inline bool TwoNumbers(const char* text, std::int32_t& first, std::int32_t& second) {
  std::uint64_t chunk;
  std::memcpy(&chunk, text, sizeof chunk);
  // '0' to '9' are 0x30 to 0x39: the high nibble is 3, and stays 3 after adding 6.
  if ((chunk & kHighNibbles) != kDigitNibbles ||
      ((chunk + 0x0606060606060606u) & kHighNibbles) != kDigitNibbles) {
    return false;
  }
  std::uint64_t value = chunk & 0x0F0F0F0F0F0F0F0Fu;  // the first character is the lowest byte
  value = (value * 10 + (value >> 8)) & 0x00FF00FF00FF00FFu;
  value = (value * 100 + (value >> 16)) & 0x0000FFFF0000FFFFu;
  first = static_cast<std::int32_t>(value & 0xFFFFu);
  second = static_cast<std::int32_t>(value >> 32);
  return true;
}

inline bool FourDigits(const char* text, std::int32_t& value) {
  value = 0;
  for (int i = 0; i < 4; ++i) {
    const auto digit = static_cast<unsigned char>(text[i] - '0');
    if (digit > 9) return false;
    value = value * 10 + digit;
  }
  return true;
}

// Blocks of four runs (32 characters) of row y while each run starts after the end of the one
// before (start for the first) and all lie inside the picture: every gap between them is one
// window rectangle. Returns where the blocks stopped; start and out follow.
__attribute__((target("avx2"))) const char* FourRunBlocks(const char* text, const char* end,
                                                          std::int32_t& start, std::int32_t y,
                                                          std::int32_t width, QRect*& out) {
  const __m256i zero = _mm256_set1_epi8('0');
  const __m256i nine = _mm256_set1_epi8(9);
  const __m256i tensAndOnes = _mm256_set1_epi16(0x010A);          // byte pairs (10, 1)
  const __m256i hundredsAndOnes = _mm256_set1_epi32(0x00010064);  // word pairs (100, 1)
  const __m256i previous = _mm256_setr_epi32(7, 0, 1, 2, 3, 4, 5, 6);
  const __m256i lastLane = _mm256_set1_epi32(7);
  const __m256i one = _mm256_set1_epi32(1);
  const __m256i row = _mm256_set1_epi32(y);
  const __m256i limit = _mm256_set1_epi32(width);
  __m256i runEnd = _mm256_set1_epi32(start);
  QRect* rects = out;
  while (end - text >= 32) {
    const __m256i digits =
        _mm256_sub_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(text)), zero);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_max_epu8(digits, nine), nine)) != -1) {
      break;  // a row mark, the end, or damage
    }
    // first, end of four runs: a1 e1 a2 e2 | a3 e3 a4 e4
    const __m256i numbers =
        _mm256_madd_epi16(_mm256_maddubs_epi16(digits, tensAndOnes), hundredsAndOnes);
    // Each number with the one before it: start a1 e1 a2 | e2 a3 e3 a4
    const __m256i before =
        _mm256_blend_epi32(_mm256_permutevar8x32_epi32(numbers, previous), runEnd, 0x01);
    const __m256i rising = _mm256_cmpgt_epi32(numbers, before);
    const __m256i outside = _mm256_cmpgt_epi32(numbers, limit);
    if (_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_andnot_si256(outside, rising))) != 0xFF) {
      break;
    }
    // Gap k runs from the end before run k to the pixel before its first: left, right pairs
    // end0 a1-1 | e1 a2-1 | e2 a3-1 | e3 a4-1 in lanes (0,1) (2,3) (4,5) (6,7).
    const __m256i lastPixel = _mm256_slli_si256(_mm256_sub_epi32(numbers, one), 4);
    const __m256i gaps = _mm256_blend_epi32(before, lastPixel, 0xAA);
    const __m256i gaps02 = _mm256_unpacklo_epi32(gaps, row);  // gap 0 | gap 2, as rectangles
    const __m256i gaps13 = _mm256_unpackhi_epi32(gaps, row);  // gap 1 | gap 3
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(rects),
                        _mm256_permute2x128_si256(gaps02, gaps13, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(rects + 2),
                        _mm256_permute2x128_si256(gaps02, gaps13, 0x31));
    rects += 4;
    runEnd = _mm256_permutevar8x32_epi32(numbers, lastLane);
    text += 32;
  }
  out = rects;
  start = _mm256_cvtsi256_si32(runEnd);
  return text;
}

class StringShape {
 public:
  StringShape(std::int32_t width, std::int32_t height, bool wideBlocks, detail::RectBands& rects)
      : width_(width), height_(height), wideBlocks_(wideBlocks), rects_(rects) {}

  // The runs from text (after the size); false as soon as the string is not one the editor
  // writes, the rectangles then being of no use.
  bool Build(const char* text, const char* end) {
    // As the player reads it: go on while more than one character is left.
    while (end - text > 1) {
      if (wideBlocks_ && end - text >= 32) {
        QRect* out = rects_.End();
        const char* next = FourRunBlocks(text, end, start_, y_, width_, out);
        rects_.SetEnd(out);
        text = next;
        if (end - text <= 1) break;
      }
      if (*text == 'Y') {
        std::int32_t row = 0;
        if (end - text < 5 || !FourDigits(text + 1, row) || !StartRow(row - 1)) return false;
        text += 5;
      }
      std::int32_t first = 0, last = 0;
      if (end - text < 8 || !TwoNumbers(text, first, last)) return false;
      text += 8;
      last = std::min(last, width_);
      if (first >= last) continue;  // toggles nothing
      if (first < start_) return false;
      if (first > start_) rects_.Append(start_, first - 1, y_);
      start_ = last;
    }
    EndRow();
    FullRows(y_ + 1, height_);
    return true;
  }

 private:
  bool StartRow(std::int32_t y) {
    if (y == y_) return true;
    if (y < y_ || y >= height_) return false;
    EndRow();
    FullRows(y_ + 1, y);
    y_ = y;
    start_ = 0;
    rowStart_ = rects_.size();
    return true;
  }

  void EndRow() {
    if (start_ < width_) rects_.Append(start_, width_ - 1, y_);
    rects_.EndRow(y_, rowStart_);
  }

  // Rows from up to before, without see-through pixels.
  void FullRows(std::int32_t from, std::int32_t before) {
    for (std::int32_t y = from; y < before; ++y) {
      const std::size_t rowStart = rects_.size();
      rects_.Append(0, width_ - 1, y);
      rects_.EndRow(y, rowStart);
    }
  }

  std::int32_t width_;
  std::int32_t height_;
  bool wideBlocks_;
  detail::RectBands& rects_;
  std::int32_t y_ = 0;      // the row being built (the runs before any "Y" are on the first)
  std::int32_t start_ = 0;  // where the row's next window interval begins
  std::size_t rowStart_ = 0;
};

}  // namespace

namespace detail {

QRegion RegionFromString(std::string_view regionString, bool wideBlocks) {
  std::int32_t width = 0, height = 0;
  if (regionString.size() >= 8 && FourDigits(regionString.data(), width) &&
      FourDigits(regionString.data() + 4, height) && width > 0 && height > 0) {
    // Each run takes eight characters and adds at most one rectangle to its row.
    RectBands rects((regionString.size() - 8) / 8 + static_cast<std::size_t>(height));
    StringShape shape(width, height, wideBlocks, rects);
    if (shape.Build(regionString.data() + 8, regionString.data() + regionString.size())) {
      QRegion region;
      if (rects.size() > 0) region.setRects(rects.data(), static_cast<int>(rects.size()));
      return region;
    }
  }
  return RegionFromShape(core::ParseRegionString(regionString));
}

}  // namespace detail

QRegion RegionFromString(std::string_view regionString) {
  static const bool kWideBlocks = __builtin_cpu_supports("avx2") != 0;
  return detail::RegionFromString(regionString, kWideBlocks);
}

}  // namespace corvale::platform
