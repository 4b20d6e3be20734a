/*
 * Copies a range of columns out of a grid held row by row into storage held column by column,
 * clearing each pixel's fourth byte so the distance routines can compare whole words.
 * TransposeColumns picks the AVX2 path or the tiled plain path once. The AVX2 path moves blocks of
 * eight columns by eight rows through registers and hands leftover rows and columns to plain
 * loops. Column x always lands at columns + x * height, so the output must hold last * height
 * pixels, not (last - first) * height.
 */
#include <immintrin.h>

#include <algorithm>

#include "core/graphics/colourdistance.h"
#include "core/graphics/colourdistance_simd.h"

// Background columns made ready for the search: rows turned into columns.
namespace corvale::core {

namespace {

// Keeps the three colour bytes: the vector distance paths compare all four bytes, so the fourth
// must be zero.
constexpr std::uint32_t kColourBytes = 0x00FFFFFFu;

// In square tiles, so that both sides stay in the cache.
void TransposeColumnsPlain(const std::uint32_t* rows, std::size_t width, std::size_t height,
                           std::size_t first, std::size_t last, std::uint32_t* columns) {
  // A 16 by 16 tile of 4-byte pixels is 1 KiB on each side.
  constexpr std::size_t kTile = 16;
  for (std::size_t y0 = 0; y0 < height; y0 += kTile) {
    const std::size_t y1 = std::min(y0 + kTile, height);
    for (std::size_t x0 = first; x0 < last; x0 += kTile) {
      const std::size_t x1 = std::min(x0 + kTile, last);
      for (std::size_t x = x0; x < x1; ++x) {
        for (std::size_t y = y0; y < y1; ++y) {
          columns[x * height + y] = rows[y * width + x] & kColourBytes;
        }
      }
    }
  }
}

// Eight columns at a time, down the rows in squares of eight by eight pixels.
__attribute__((target("avx2"))) void TransposeColumnsAvx2(const std::uint32_t* rows,
                                                          std::size_t width, std::size_t height,
                                                          std::size_t first, std::size_t last,
                                                          std::uint32_t* columns) {
  const __m256i colourBytes = _mm256_set1_epi32(static_cast<int>(kColourBytes));
  std::size_t x0 = first;
  // With first 0 and last 20, blocks start at columns 0 and 8; columns 16 to 19 go to the plain
  // path at the end.
  for (; x0 + 8 <= last; x0 += 8) {
    std::size_t y0 = 0;
    for (; y0 + 8 <= height; y0 += 8) {
      __m256i r[8];
      for (std::size_t k = 0; k < 8; ++k) {
        r[k] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows + (y0 + k) * width + x0));
      }
      // Pairs of rows, then fours, each 128-bit half on its own; then the halves joined.
      __m256i t[8], u[8];
      // After the two unpack steps, u[k] holds column x0 + k of rows y0 to y0 + 3 in its low half
      // and column x0 + k + 4 in its high half; u[k + 4] does the same for rows y0 + 4 to y0 + 7.
      for (std::size_t k = 0; k < 8; k += 2) {
        t[k] = _mm256_unpacklo_epi32(r[k], r[k + 1]);
        t[k + 1] = _mm256_unpackhi_epi32(r[k], r[k + 1]);
      }
      for (std::size_t k = 0; k < 8; k += 4) {
        u[k] = _mm256_unpacklo_epi64(t[k], t[k + 2]);
        u[k + 1] = _mm256_unpackhi_epi64(t[k], t[k + 2]);
        u[k + 2] = _mm256_unpacklo_epi64(t[k + 1], t[k + 3]);
        u[k + 3] = _mm256_unpackhi_epi64(t[k + 1], t[k + 3]);
      }
      for (std::size_t k = 0; k < 4; ++k) {
        // 0x20 joins the two low halves into rows y0 to y0 + 7 of column x0 + k; 0x31 joins the
        // high halves into column x0 + k + 4.
        const __m256i low = _mm256_permute2x128_si256(u[k], u[k + 4], 0x20);
        const __m256i high = _mm256_permute2x128_si256(u[k], u[k + 4], 0x31);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(columns + (x0 + k) * height + y0),
                            _mm256_and_si256(low, colourBytes));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(columns + (x0 + k + 4) * height + y0),
                            _mm256_and_si256(high, colourBytes));
      }
    }
    // Rows left over when height is not a multiple of eight, e.g. rows 8 to 12 when height is 13,
    // for this block's eight columns.
    for (std::size_t x = x0; x < x0 + 8; ++x) {
      for (std::size_t y = y0; y < height; ++y) {
        columns[x * height + y] = rows[y * width + x] & kColourBytes;
      }
    }
  }
  TransposeColumnsPlain(rows, width, height, x0, last, columns);
}

}  // namespace

void TransposeColumns(const std::uint32_t* rows, std::size_t width, std::size_t height,
                      std::size_t first, std::size_t last, std::uint32_t* columns) {
  // Chosen on the first call and kept; a function-local static is initialised only once, even with
  // several threads.
  static const auto transpose = simd::HasAvx2() ? TransposeColumnsAvx2 : TransposeColumnsPlain;
  transpose(rows, width, height, first, last, columns);
}

}  // namespace corvale::core
