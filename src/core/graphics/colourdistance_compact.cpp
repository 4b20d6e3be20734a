#include <emmintrin.h>
#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "core/graphics/colourdistance.h"
#include "core/graphics/colourdistance_simd.h"

// The colour-sum floor on 16-bit channel sums: a button at most kCompactWindow pixels tall.
namespace corvale::core {

namespace {

using simd::HasAvx2;

// Place bits and the total lanes of two registers of four places each, added in pairs: lane
// order 0, 1, 4, 5, 2, 3, 6, 7. The same swap both ways.
constexpr unsigned LaneOrder(unsigned bits) {
  constexpr unsigned kKept = 0b11000011u;
  return (bits & kKept) | ((bits >> 2) & 0b1100u) | ((bits << 2) & 0b110000u);
}

constexpr auto kLaneOrder = [] {
  std::array<unsigned, 256> table{};
  for (unsigned bits = 0; bits < 256; ++bits) table[bits] = LaneOrder(bits);
  return table;
}();

// The channel totals of everything before each of four pixels (16-bit lanes, four to a pixel),
// counting on from carry, which then moves past the four. The totals wrap at 16 bits; the
// difference of two is still exact when the true difference fits.
__attribute__((target("avx2"))) inline __m256i TotalsBefore(const std::uint32_t* pixels,
                                                            __m256i& carry) {
  const __m256i own =
      _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels)));
  __m256i upTo = _mm256_add_epi16(own, _mm256_slli_si256(own, 8));
  upTo = _mm256_add_epi16(
      upTo, _mm256_blend_epi32(_mm256_setzero_si256(), _mm256_permute4x64_epi64(upTo, 0x55), 0xF0));
  upTo = _mm256_add_epi16(upTo, carry);
  carry = _mm256_permute4x64_epi64(upTo, 0xFF);
  return _mm256_sub_epi16(upTo, own);
}

// A window's sums as the totals before its end less those before its start, four rows at a
// time; the last rows one by one.
__attribute__((target("avx2"))) void WindowSumsAvx2(const std::uint32_t* column, std::size_t window,
                                                    std::size_t count, CompactSums* out) {
  std::int32_t sums[4] = {0, 0, 0, 0};
  for (std::size_t j = 0; j < window; ++j) {
    for (int c = 0; c < 4; ++c) sums[c] += static_cast<std::int32_t>((column[j] >> (8 * c)) & 0xFF);
  }
  std::size_t y = 0;
  if (count > 4) {
    CompactSums first;
    for (int c = 0; c < 4; ++c) first.lane[c] = static_cast<std::int16_t>(sums[c]);
    long long firstLanes = 0;
    std::memcpy(&firstLanes, &first, sizeof firstLanes);
    __m256i start = _mm256_setzero_si256(), end = _mm256_set1_epi64x(firstLanes);
    // The loads past the end of the window stay within the column's count + window - 1 pixels.
    for (; y + 4 < count; y += 4) {
      const __m256i before = TotalsBefore(column + y, start);
      const __m256i upTo = TotalsBefore(column + y + window, end);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + y), _mm256_sub_epi16(upTo, before));
    }
    // The window at row y, from the totals before its start and its end.
    const __m256i at = _mm256_sub_epi16(end, start);
    CompactSums lanes;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&lanes), _mm256_castsi256_si128(at));
    for (int c = 0; c < 4; ++c) sums[c] = lanes.lane[c];
  }
  for (; y < count; ++y) {
    for (int c = 0; c < 4; ++c) out[y].lane[c] = static_cast<std::int16_t>(sums[c]);
    if (y + 1 < count) {
      for (int c = 0; c < 4; ++c) {
        sums[c] += static_cast<std::int32_t>((column[y + window] >> (8 * c)) & 0xFF) -
                   static_cast<std::int32_t>((column[y] >> (8 * c)) & 0xFF);
      }
    }
  }
}

// Eight places in two registers; each place's four channel differences are added in pairs into
// 32-bit lanes, so the totals come out in the lane order 0, 1, 4, 5, 2, 3, 6, 7.
__attribute__((target("avx2"))) unsigned FloorsReachAvx2(const CompactSums* button,
                                                         const CompactSums* const* background,
                                                         std::size_t offset, std::size_t places,
                                                         std::size_t columns,
                                                         const std::int64_t* limits) {
  constexpr std::int64_t kMost = 0x7FFFFFFF;
  const __m256i ones = _mm256_set1_epi16(1);
  unsigned open = kLaneOrder[(1u << std::min<std::size_t>(places, 8)) - 1];  // undecided
  unsigned reached = 0;
  __m256i f0 = _mm256_setzero_si256(), f1 = f0;
  for (std::size_t i = 0; i < columns && open != 0; ++i) {
    long long buttonLanes = 0;
    std::memcpy(&buttonLanes, button + i, sizeof buttonLanes);
    const __m256i a = _mm256_set1_epi64x(buttonLanes);
    const auto* b = reinterpret_cast<const __m256i*>(background[i] + offset);
    f0 = _mm256_add_epi32(
        f0, _mm256_madd_epi16(_mm256_abs_epi16(_mm256_sub_epi16(a, _mm256_loadu_si256(b))), ones));
    f1 = _mm256_add_epi32(
        f1,
        _mm256_madd_epi16(_mm256_abs_epi16(_mm256_sub_epi16(a, _mm256_loadu_si256(b + 1))), ones));
    const std::size_t k = i + 1;
    if (!simd::FloorChecked(k, columns)) continue;
    const __m256i totals = _mm256_hadd_epi32(f0, f1);
    const auto limit = static_cast<int>(std::min(limits[k], kMost));
    const auto over = static_cast<unsigned>(_mm256_movemask_ps(
        _mm256_castsi256_ps(_mm256_cmpgt_epi32(totals, _mm256_set1_epi32(limit - 1)))));
    reached |= over & open;
    open &= ~over;
    if (k == simd::kFloorHope) {
      const auto far = static_cast<unsigned>(_mm256_movemask_ps(
          _mm256_castsi256_ps(_mm256_cmpgt_epi32(_mm256_set1_epi32(limit / 2), totals))));
      open &= ~far;
    }
  }
  return kLaneOrder[reached];
}

}  // namespace

void WindowSums(const std::uint32_t* column, std::size_t window, std::size_t count,
                CompactSums* out) {
  static const auto sums = HasAvx2() ? WindowSumsAvx2 : simd::WindowSumsPlain<CompactSums>;
  sums(column, window, count, out);
}

unsigned FloorsReach(const CompactSums* button, const CompactSums* const* background,
                     std::size_t offset, std::size_t places, std::size_t columns,
                     const std::int64_t* limits) {
  static const auto floors = HasAvx2() ? FloorsReachAvx2 : simd::FloorsReachPlain<CompactSums>;
  return floors(button, background, offset, places, columns, limits);
}

}  // namespace corvale::core
