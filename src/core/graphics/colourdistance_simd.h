#pragma once

#include <cstddef>

// What the colour distance routines share: the processor check and the floor's check rhythm.
namespace corvale::core::simd {

inline bool HasAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

// The floor is checked after each of the first columns, then after every few.
inline constexpr std::size_t kFloorEveryColumn = 8;
inline constexpr std::size_t kFloorCheckEvery = 4;
// A floor still below half its limit after this many columns rarely reaches it later: such
// places go to the pixels at once.
inline constexpr std::size_t kFloorHope = 16;

// Whether the floor is checked after k columns of columns.
inline bool FloorChecked(std::size_t k, std::size_t columns) {
  return k <= kFloorEveryColumn || k % kFloorCheckEvery == 0 || k == columns;
}

}  // namespace corvale::core::simd
