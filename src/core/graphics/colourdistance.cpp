#include "core/graphics/colourdistance.h"

#include <emmintrin.h>
#include <immintrin.h>

namespace corvale::core {

namespace {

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
                                    std::size_t, std::size_t, std::size_t, const std::int64_t*);

template <SumFunction kSum>
ColumnScan Scan(const std::uint32_t* a, std::size_t strideA, const std::uint32_t* b,
                std::size_t strideB, std::size_t height, std::size_t columns,
                const std::int64_t* limits) {
  ColumnScan scan;
  for (std::size_t i = 0; i < columns; ++i) {
    scan.sum += static_cast<std::int64_t>(kSum(a + i * strideA, b + i * strideB, height));
    if (scan.sum >= limits[i + 1]) {
      scan.stopped = i + 1 < columns;
      return scan;
    }
  }
  return scan;
}

// The column sum inlined into the scan, compiled for each instruction set.
ColumnScan ScanSse2(const std::uint32_t* a, std::size_t strideA, const std::uint32_t* b,
                    std::size_t strideB, std::size_t height, std::size_t columns,
                    const std::int64_t* limits) {
  return Scan<SumSse2>(a, strideA, b, strideB, height, columns, limits);
}

// The hot loop of the search: everything inlined, the column total reduced once per column.
__attribute__((target("avx2"))) ColumnScan ScanAvx2(const std::uint32_t* a, std::size_t strideA,
                                                    const std::uint32_t* b, std::size_t strideB,
                                                    std::size_t height, std::size_t columns,
                                                    const std::int64_t* limits) {
  const std::size_t blocks = height / 8 * 8;
  ColumnScan scan;
  for (std::size_t i = 0; i < columns; ++i, a += strideA, b += strideB) {
    __m256i total = _mm256_setzero_si256();
    for (std::size_t r = 0; r < blocks; r += 8) {
      const __m256i pa = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + r));
      const __m256i pb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + r));
      total = _mm256_add_epi64(total, _mm256_sad_epu8(pa, pb));
    }
    __m128i half = _mm_add_epi64(_mm256_castsi256_si128(total), _mm256_extracti128_si256(total, 1));
    half = _mm_add_epi64(half, _mm_unpackhi_epi64(half, half));
    scan.sum += _mm_cvtsi128_si64(half);
    for (std::size_t r = blocks; r < height; ++r) scan.sum += ColourDistance(a[r], b[r]);
    if (scan.sum >= limits[i + 1]) {
      scan.stopped = i + 1 < columns;
      return scan;
    }
  }
  return scan;
}

bool HasAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

SumFunction ChooseSum() { return HasAvx2() ? SumAvx2 : SumSse2; }

}  // namespace

std::uint64_t ColourDistanceSum(const std::uint32_t* a, const std::uint32_t* b, std::size_t count) {
  static const SumFunction sum = ChooseSum();
  return sum(a, b, count);
}

ColumnScan ScanColumns(const std::uint32_t* a, std::size_t strideA, const std::uint32_t* b,
                       std::size_t strideB, std::size_t height, std::size_t columns,
                       const std::int64_t* limits) {
  static const ScanFunction scan = HasAvx2() ? ScanAvx2 : ScanSse2;
  return scan(a, strideA, b, strideB, height, columns, limits);
}

}  // namespace corvale::core
