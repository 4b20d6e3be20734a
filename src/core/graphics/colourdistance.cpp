/*
 * Holds the pixel-difference kernels behind the placement search, each in a portable or SSE2 form
 * and an AVX2 form. The public functions pick one through HasAvx2 on their first call, held in a
 * function-local static, and keep it from then on. ScanColumns adds up the differences of a place
 * column by column and stops once the running total reaches a limit table. WindowSums,
 * FloorReaches and FloorsReach compute cheaper per-channel bounds from column sums to reject
 * places first. RunningDistances and CheckLines give prefix sums and test them against two
 * straight limits.
 */
#include "core/graphics/colourdistance.h"

#include <emmintrin.h>
#include <immintrin.h>

#include <algorithm>
#include <array>

#include "core/graphics/colourdistance_simd.h"

namespace corvale::core {

namespace {

void RunningDistancesPlain(const std::uint32_t* a, const std::uint32_t* b, std::size_t count,
                           std::int32_t* out) {
  // out[i] holds the total of pixels 0..i.
  std::int32_t running = 0;
  for (std::size_t i = 0; i < count; ++i) out[i] = running += ColourDistance(a[i], b[i]);
}

// Byte differences both ways, each pixel's bytes added up, then the running sum across the
// eight lanes.
__attribute__((target("avx2"))) void RunningDistancesAvx2(const std::uint32_t* a,
                                                          const std::uint32_t* b, std::size_t count,
                                                          std::int32_t* out) {
  // The byte differences come from saturating subtraction both ways, OR-ed together. maddubs then
  // madd add each pixel's four bytes into one 32-bit lane, and two shifted adds form prefix sums
  // inside each 128-bit half. Example: distances 1..8 give 1, 3, 6, 10 | 5, 11, 18, 26 and, after
  // the carry below, 15, 21, 28, 36.
  const __m256i ones8 = _mm256_set1_epi8(1);
  const __m256i ones16 = _mm256_set1_epi16(1);
  const __m256i last = _mm256_set1_epi32(7);
  __m256i carry = _mm256_setzero_si256();
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i pa = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
    const __m256i pb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
    const __m256i bytes = _mm256_or_si256(_mm256_subs_epu8(pa, pb), _mm256_subs_epu8(pb, pa));
    __m256i sums = _mm256_madd_epi16(_mm256_maddubs_epi16(bytes, ones8), ones16);
    sums = _mm256_add_epi32(sums, _mm256_slli_si256(sums, 4));
    sums = _mm256_add_epi32(sums, _mm256_slli_si256(sums, 8));
    // The low half's total carried into the high half.
    sums = _mm256_add_epi32(
        sums, _mm256_shuffle_epi32(_mm256_permute2x128_si256(sums, sums, 0x08), 0xFF));
    // carry is the previous block's last total, spread to every lane. It stays zero before the
    // first block and for fewer than eight pixels.
    sums = _mm256_add_epi32(sums, carry);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), sums);
    carry = _mm256_permutevar8x32_epi32(sums, last);
  }
  std::int32_t running = _mm256_cvtsi256_si32(carry);
  for (; i < count; ++i) out[i] = running += ColourDistance(a[i], b[i]);
}

// Compares every prefix from `from` to count - 1 without stopping early. value is base +
// running[j] and n is first + j. Example: base 0, first 1, low 10, high 20 and running[0] = 15
// give above but not over.
LineCheck CheckLinesPlain(const std::int32_t* running, std::size_t from, std::size_t count,
                          std::int64_t base, std::int64_t first, double low, double high) {
  LineCheck check;
  for (std::size_t j = from; j < count; ++j) {
    const auto value = static_cast<double>(base + running[j]);
    const auto n = static_cast<double>(first + static_cast<std::int64_t>(j));
    check.over = check.over || value >= n * high;
    check.above = check.above || value > n * low;
  }
  return check;
}

// Four counts at a time; sums and counts are whole numbers far below 2^53, exact as doubles.
__attribute__((target("avx2"))) LineCheck CheckLinesAvx2(const std::int32_t* running,
                                                         std::size_t from, std::size_t count,
                                                         std::int64_t base, std::int64_t first,
                                                         double low, double high) {
  LineCheck check;
  std::size_t j = from;
  if (count >= from + 4) {
    const __m256d step = _mm256_set1_pd(4.0);
    const __m256d lowSlope = _mm256_set1_pd(low);
    const __m256d highSlope = _mm256_set1_pd(high);
    const __m256d offset = _mm256_set1_pd(static_cast<double>(base));
    // n starts at first + from for lane 0 and adds 1 per lane, so each lane holds the same n that
    // the plain loop would use for its j.
    __m256d n =
        _mm256_add_pd(_mm256_set1_pd(static_cast<double>(first + static_cast<std::int64_t>(j))),
                      _mm256_set_pd(3.0, 2.0, 1.0, 0.0));
    __m256d over = _mm256_setzero_pd(), above = over;
    for (; j + 4 <= count; j += 4, n = _mm256_add_pd(n, step)) {
      const __m256d value = _mm256_add_pd(
          offset,
          _mm256_cvtepi32_pd(_mm_loadu_si128(reinterpret_cast<const __m128i*>(running + j))));
      over = _mm256_or_pd(over, _mm256_cmp_pd(value, _mm256_mul_pd(n, highSlope), _CMP_GE_OQ));
      above = _mm256_or_pd(above, _mm256_cmp_pd(value, _mm256_mul_pd(n, lowSlope), _CMP_GT_OQ));
    }
    check.over = _mm256_movemask_pd(over) != 0;
    check.above = _mm256_movemask_pd(above) != 0;
  }
  // Fewer than four remaining counts, or a range under four, go through the plain loop.
  const LineCheck tail = CheckLinesPlain(running, j, count, base, first, low, high);
  check.over = check.over || tail.over;
  check.above = check.above || tail.above;
  return check;
}

// Place bits (0 to 7) and total lane bits (lane order 0, 2, 4, 6, 1, 3, 5, 7) one into the other.
constexpr unsigned LaneOrder(unsigned bits, bool toPlaces) {
  unsigned out = 0;
  for (unsigned m = 0; m < 4; ++m) {
    if (toPlaces) {
      out |= ((bits >> m) & 1u) << (2 * m) | ((bits >> (4 + m)) & 1u) << (2 * m + 1);
    } else {
      out |= ((bits >> (2 * m)) & 1u) << m | ((bits >> (2 * m + 1)) & 1u) << (4 + m);
    }
  }
  return out;
}

// Converts all 256 lane masks in advance, so FloorsReachAvx2 turns its result into place order
// with one lookup.
constexpr auto kPlaceOrder = [] {
  std::array<unsigned, 256> table{};
  for (unsigned lanes = 0; lanes < 256; ++lanes) table[lanes] = LaneOrder(lanes, true);
  return table;
}();

// The lane bits of the first n places.
constexpr auto kFirstPlaces = [] {
  // Example: n = 3 covers places 0, 1 and 2, which are lane bits 0, 4 and 1, giving 0x13; n = 0
  // gives 0.
  std::array<unsigned, 9> table{};
  for (unsigned n = 0; n <= 8; ++n) table[n] = LaneOrder((1u << n) - 1, false);
  return table;
}();

using simd::HasAvx2;
using simd::kFloorHope;

using SumFunction = std::uint64_t (*)(const std::uint32_t*, const std::uint32_t*, std::size_t);

std::uint64_t ScalarTail(const std::uint32_t* a, const std::uint32_t* b, std::size_t from,
                         std::size_t count) {
  std::uint64_t sum = 0;
  for (std::size_t i = from; i < count; ++i) {
    sum += static_cast<std::uint64_t>(ColourDistance(a[i], b[i]));
  }
  return sum;
}

// SSE2 is part of every x86-64 processor: four pixels per step.
inline std::uint64_t SumSse2(const std::uint32_t* a, const std::uint32_t* b, std::size_t count) {
  // _mm_sad_epu8 adds the absolute differences of eight bytes, two pixels, into each 64-bit half.
  // 64-bit totals leave no overflow for any realistic count.
  __m128i total = _mm_setzero_si128();
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    total = _mm_add_epi64(total, _mm_sad_epu8(pa, pb));
  }
  const auto low = static_cast<std::uint64_t>(_mm_cvtsi128_si64(total));
  const auto high = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(total, total)));
  return low + high + ScalarTail(a, b, i, count);
}

// Eight pixels per step where the processor has AVX2.
__attribute__((target("avx2"))) inline std::uint64_t SumAvx2(const std::uint32_t* a,
                                                             const std::uint32_t* b,
                                                             std::size_t count) {
  __m256i total = _mm256_setzero_si256();
  std::size_t i = 0;
  // Eight pixels per step, then one four-pixel SSE2 step, then at most three pixels in ScalarTail.
  for (; i + 8 <= count; i += 8) {
    const __m256i pa = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
    const __m256i pb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
    total = _mm256_add_epi64(total, _mm256_sad_epu8(pa, pb));
  }
  __m128i half = _mm_add_epi64(_mm256_castsi256_si128(total), _mm256_extracti128_si256(total, 1));
  if (i + 4 <= count) {
    const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    half = _mm_add_epi64(half, _mm_sad_epu8(pa, pb));
    i += 4;
  }
  const auto low = static_cast<std::uint64_t>(_mm_cvtsi128_si64(half));
  const auto high = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(half, half)));
  return low + high + ScalarTail(a, b, i, count);
}

using ScanFunction = ColumnScan (*)(const std::uint32_t*, std::size_t, const std::uint32_t*,
                                    std::size_t, std::size_t, std::size_t, const ScanLimits&);

// The limit after `rows` rows of column i (a whole column outside the columns checked within).
inline std::int64_t LimitAfter(const ScanLimits& limits, std::size_t i, std::size_t rows,
                               std::size_t height) {
  // limits is indexed by columns done: outside the fine range, afterColumn[i + 1] applies after
  // column i. Inside it, withinColumn holds runs entries per column, and rows - 1 picks the run
  // that ends at `rows`, e.g. the last, shorter run when height is not a multiple of kScanRun.
  if (i < limits.fineFirst || i >= limits.fineEnd) return limits.afterColumn[i + 1];
  const std::size_t runs = (height + kScanRun - 1) / kScanRun;
  return limits.withinColumn[(i - limits.fineFirst) * runs + (rows - 1) / kScanRun];
}

template <SumFunction kSum>
ColumnScan Scan(const std::uint32_t* a, std::size_t strideA, const std::uint32_t* b,
                std::size_t strideB, std::size_t height, std::size_t columns,
                const ScanLimits& limits) {
  ColumnScan scan;
  // Each column is `height` consecutive pixels, and columns lie strideA or strideB apart. Fine
  // columns are checked after each run, the others once per column.
  for (std::size_t i = 0; i < columns; ++i, a += strideA, b += strideB) {
    const bool fine = i >= limits.fineFirst && i < limits.fineEnd;
    const std::size_t step = fine ? kScanRun : height;
    for (std::size_t r = 0; r < height; r += step) {
      const std::size_t end = std::min(r + step, height);
      scan.sum += static_cast<std::int64_t>(kSum(a + r, b + r, end - r));
      if (scan.sum >= LimitAfter(limits, i, end, height)) {
        // A stop reached exactly at the end of the final coarse column reports not stopped,
        // because the sum is then complete. A fine column always reports stopped.
        scan.stopped = i + 1 < columns || end < height || fine;
        return scan;
      }
    }
    // When a sums array is given, it gets the running total after each column finished without
    // stopping.
    if (limits.sums != nullptr) limits.sums[i] = scan.sum;
  }
  return scan;
}

// The column sum inlined into the scan, compiled for each instruction set.
ColumnScan ScanSse2(const std::uint32_t* a, std::size_t strideA, const std::uint32_t* b,
                    std::size_t strideB, std::size_t height, std::size_t columns,
                    const ScanLimits& limits) {
  return Scan<SumSse2>(a, strideA, b, strideB, height, columns, limits);
}

// Adds the four 64-bit lanes of a SAD result into one total.
__attribute__((target("avx2"))) inline std::int64_t Reduce(__m256i total) {
  __m128i half = _mm_add_epi64(_mm256_castsi256_si128(total), _mm256_extracti128_si256(total, 1));
  half = _mm_add_epi64(half, _mm_unpackhi_epi64(half, half));
  return _mm_cvtsi128_si64(half);
}

// The hot loop of the search: everything inlined, the column total reduced once per column
// (once per run of rows in the columns checked within).
__attribute__((target("avx2"))) ColumnScan ScanAvx2(const std::uint32_t* a, std::size_t strideA,
                                                    const std::uint32_t* b, std::size_t strideB,
                                                    std::size_t height, std::size_t columns,
                                                    const ScanLimits& limits) {
  // blocks is height rounded down to a multiple of 8, e.g. 21 gives 16 with five rows added one by
  // one.
  const std::size_t blocks = height / 8 * 8;
  const std::size_t runs = (height + kScanRun - 1) / kScanRun;
  ColumnScan scan;
  for (std::size_t i = 0; i < columns; ++i, a += strideA, b += strideB) {
    if (i >= limits.fineFirst && i < limits.fineEnd) {
      // within walks this column's entries in step with the runs, in the same layout as LimitAfter
      // reads.
      const std::int64_t* within = limits.withinColumn + (i - limits.fineFirst) * runs;
      for (std::size_t r = 0; r < height; r += kScanRun, ++within) {
        std::int64_t sum = 0;
        if (r + kScanRun <= height) {
          const __m256i pa = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + r));
          const __m256i pb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + r));
          sum = Reduce(_mm256_sad_epu8(pa, pb));
        } else {
          for (std::size_t j = r; j < height; ++j) sum += ColourDistance(a[j], b[j]);
        }
        scan.sum += sum;
        if (scan.sum >= *within) {
          scan.stopped = true;
          return scan;
        }
      }
      if (limits.sums != nullptr) limits.sums[i] = scan.sum;
      continue;
    }
    __m256i total = _mm256_setzero_si256();
    for (std::size_t r = 0; r < blocks; r += 8) {
      const __m256i pa = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + r));
      const __m256i pb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + r));
      total = _mm256_add_epi64(total, _mm256_sad_epu8(pa, pb));
    }
    scan.sum += Reduce(total);
    for (std::size_t r = blocks; r < height; ++r) scan.sum += ColourDistance(a[r], b[r]);
    if (limits.sums != nullptr) limits.sums[i] = scan.sum;
    // Same stop rule as Scan for columns outside the fine range: only a stop before the last
    // column counts as stopped.
    if (scan.sum >= limits.afterColumn[i + 1]) {
      scan.stopped = i + 1 < columns;
      return scan;
    }
  }
  return scan;
}

// A pixel's four bytes as four 32-bit lanes.
__attribute__((target("avx2"))) inline __m128i Widen(std::uint32_t pixel) {
  // Zero-extends the four bytes, lowest first, into four 32-bit lanes.
  return _mm_cvtepu8_epi32(_mm_cvtsi32_si128(static_cast<int>(pixel)));
}

// Sliding sums: each step adds the pixel entering the run and takes off the one leaving it.
__attribute__((target("avx2"))) void WindowSumsAvx2(const std::uint32_t* column, std::size_t window,
                                                    std::size_t count, ChannelSums* out) {
  // out[y] holds the per-byte sums of column[y .. y + window - 1], so column must hold count +
  // window - 1 pixels. Example with window 3: out[1] = out[0] + column[3] - column[0].
  // _mm_store_si128 needs out to be 16-byte aligned.
  __m128i sums = _mm_setzero_si128();
  for (std::size_t j = 0; j < window; ++j) sums = _mm_add_epi32(sums, Widen(column[j]));
  for (std::size_t y = 0; y < count; ++y) {
    _mm_store_si128(reinterpret_cast<__m128i*>(out + y), sums);
    if (y + 1 < count) {
      sums = _mm_add_epi32(sums, _mm_sub_epi32(Widen(column[y + window]), Widen(column[y])));
    }
  }
}

__attribute__((target("avx2"))) bool FloorReachesAvx2(const ChannelSums* button,
                                                      const ChannelSums* const* background,
                                                      std::size_t offset, std::size_t columns,
                                                      const std::int64_t* limits) {
  // Adds |A - B| per channel sum over the columns. By the triangle inequality, the floor never
  // exceeds the byte-difference sum of the same pixels. A floor that reaches a limit therefore
  // proves the full sum would reach it too.
  __m128i floor = _mm_setzero_si128();
  for (std::size_t i = 0; i < columns; ++i) {
    const __m128i a = _mm_load_si128(reinterpret_cast<const __m128i*>(button + i));
    const __m128i b = _mm_load_si128(reinterpret_cast<const __m128i*>(background[i] + offset));
    floor = _mm_add_epi32(floor, _mm_abs_epi32(_mm_sub_epi32(a, b)));
    const std::size_t k = i + 1;
    if (!simd::FloorChecked(k, columns)) continue;
    // Two shuffles add the four lanes so that lane 0 holds the floor's total.
    __m128i total = _mm_add_epi32(floor, _mm_shuffle_epi32(floor, _MM_SHUFFLE(1, 0, 3, 2)));
    total = _mm_add_epi32(total, _mm_shuffle_epi32(total, _MM_SHUFFLE(2, 3, 0, 1)));
    const std::int64_t value = _mm_cvtsi128_si32(total);
    if (value >= limits[k]) return true;
  }
  return false;
}

// Eight places side by side, two to a register; the column totals come out in the lane order
// 0, 2, 4, 6, 1, 3, 5, 7.
__attribute__((target("avx2"))) unsigned FloorsReachAvx2(const ChannelSums* button,
                                                         const ChannelSums* const* background,
                                                         std::size_t offset, std::size_t places,
                                                         std::size_t columns,
                                                         const std::int64_t* limits) {
  // Each 256-bit load covers two neighbouring places, with the button's sums copied into both
  // halves. open starts from the first min(places, 8) places, so a bit is set only for a place
  // that exists.
  constexpr std::int64_t kMost = 0x7FFFFFFF;
  unsigned open = kFirstPlaces[std::min<std::size_t>(places, 8)];  // undecided, in lane order
  unsigned reached = 0;
  __m256i f0 = _mm256_setzero_si256(), f1 = f0, f2 = f0, f3 = f0;
  for (std::size_t i = 0; i < columns && open != 0; ++i) {
    const __m256i a =
        _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(button + i)));
    const auto* b = reinterpret_cast<const __m256i*>(background[i] + offset);
    f0 = _mm256_add_epi32(f0, _mm256_abs_epi32(_mm256_sub_epi32(a, _mm256_loadu_si256(b))));
    f1 = _mm256_add_epi32(f1, _mm256_abs_epi32(_mm256_sub_epi32(a, _mm256_loadu_si256(b + 1))));
    f2 = _mm256_add_epi32(f2, _mm256_abs_epi32(_mm256_sub_epi32(a, _mm256_loadu_si256(b + 2))));
    f3 = _mm256_add_epi32(f3, _mm256_abs_epi32(_mm256_sub_epi32(a, _mm256_loadu_si256(b + 3))));
    const std::size_t k = i + 1;
    if (!simd::FloorChecked(k, columns)) continue;
    const __m256i totals = _mm256_hadd_epi32(_mm256_hadd_epi32(f0, f1), _mm256_hadd_epi32(f2, f3));
    // The limit is capped at the largest int32 to fit the 32-bit compare. A total greater than
    // limit - 1 means a total that reaches the limit.
    const auto limit = static_cast<int>(std::min(limits[k], kMost));
    const auto over = static_cast<unsigned>(_mm256_movemask_ps(
        _mm256_castsi256_ps(_mm256_cmpgt_epi32(totals, _mm256_set1_epi32(limit - 1)))));
    reached |= over & open;
    open &= ~over;
    // At column kFloorHope, places still below half the limit stop being tested. They are returned
    // as not reached.
    if (k == kFloorHope) {
      const auto far = static_cast<unsigned>(_mm256_movemask_ps(
          _mm256_castsi256_ps(_mm256_cmpgt_epi32(_mm256_set1_epi32(limit / 2), totals))));
      open &= ~far;
    }
  }
  return kPlaceOrder[reached];
}

// SumAvx2 only where the processor reports AVX2.
SumFunction ChooseSum() { return HasAvx2() ? SumAvx2 : SumSse2; }

}  // namespace

std::uint64_t ColourDistanceSum(const std::uint32_t* a, const std::uint32_t* b, std::size_t count) {
  // The choice is made once, on the first call. The language makes that initialisation happen
  // once, even with concurrent first calls.
  static const SumFunction sum = ChooseSum();
  return sum(a, b, count);
}

ColumnScan ScanColumns(const std::uint32_t* a, std::size_t strideA, const std::uint32_t* b,
                       std::size_t strideB, std::size_t height, std::size_t columns,
                       const ScanLimits& limits) {
  static const ScanFunction scan = HasAvx2() ? ScanAvx2 : ScanSse2;
  return scan(a, strideA, b, strideB, height, columns, limits);
}

void WindowSums(const std::uint32_t* column, std::size_t window, std::size_t count,
                ChannelSums* out) {
  static const auto sums = HasAvx2() ? WindowSumsAvx2 : simd::WindowSumsPlain<ChannelSums>;
  sums(column, window, count, out);
}

bool FloorReaches(const ChannelSums* button, const ChannelSums* const* background,
                  std::size_t offset, std::size_t columns, const std::int64_t* limits) {
  static const auto floor = HasAvx2() ? FloorReachesAvx2 : simd::FloorReachesPlain<ChannelSums>;
  return floor(button, background, offset, columns, limits);
}

// With AVX2, eight prefixes are produced per step; the rest go through ColourDistance one by one.
void RunningDistances(const std::uint32_t* a, const std::uint32_t* b, std::size_t count,
                      std::int32_t* out) {
  static const auto distances = HasAvx2() ? RunningDistancesAvx2 : RunningDistancesPlain;
  distances(a, b, count, out);
}

// Dispatches once, like the others. Both forms report whether any checked count lies over the high
// line or above the low line.
LineCheck CheckLines(const std::int32_t* running, std::size_t from, std::size_t count,
                     std::int64_t base, std::int64_t first, double low, double high) {
  static const auto check = HasAvx2() ? CheckLinesAvx2 : CheckLinesPlain;
  return check(running, from, count, base, first, low, high);
}

// Both forms return the places that reached a limit as bits in place order, bit p for place p.
unsigned FloorsReach(const ChannelSums* button, const ChannelSums* const* background,
                     std::size_t offset, std::size_t places, std::size_t columns,
                     const std::int64_t* limits) {
  static const auto floors = HasAvx2() ? FloorsReachAvx2 : simd::FloorsReachPlain<ChannelSums>;
  return floors(button, background, offset, places, columns, limits);
}

}  // namespace corvale::core
