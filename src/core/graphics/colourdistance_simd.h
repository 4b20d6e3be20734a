#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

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

// The plain forms, for full-size and half-size channel sums alike (Sums has lane[4]).

// Each window of `window` pixels down a column, its channel sums, for `count` windows.
template <typename Sums>
void WindowSumsPlain(const std::uint32_t* column, std::size_t window, std::size_t count,
                     Sums* out) {
  using Lane = std::remove_cvref_t<decltype(out->lane[0])>;
  std::int32_t sums[4] = {0, 0, 0, 0};
  const auto add = [&sums](std::uint32_t pixel, std::int32_t sign) {
    for (int c = 0; c < 4; ++c)
      sums[c] += sign * static_cast<std::int32_t>((pixel >> (8 * c)) & 0xFF);
  };
  for (std::size_t j = 0; j < window; ++j) add(column[j], 1);
  for (std::size_t y = 0; y < count; ++y) {
    for (int c = 0; c < 4; ++c) out[y].lane[c] = static_cast<Lane>(sums[c]);
    if (y + 1 < count) {
      add(column[y + window], 1);
      add(column[y], -1);
    }
  }
}

// Whether the floor of the place at offset reaches its limit after some column.
template <typename Sums>
bool FloorReachesPlain(const Sums* button, const Sums* const* background, std::size_t offset,
                       std::size_t columns, const std::int64_t* limits) {
  std::int64_t floor = 0;
  for (std::size_t i = 0; i < columns; ++i) {
    const Sums& place = background[i][offset];
    for (int c = 0; c < 4; ++c) {
      const std::int64_t difference = std::int64_t{button[i].lane[c]} - place.lane[c];
      floor += difference < 0 ? -difference : difference;
    }
    if (floor >= limits[i + 1]) return true;
  }
  return false;
}

// FloorReachesPlain for up to eight places from offset, one bit each.
template <typename Sums>
unsigned FloorsReachPlain(const Sums* button, const Sums* const* background, std::size_t offset,
                          std::size_t places, std::size_t columns, const std::int64_t* limits) {
  unsigned reached = 0;
  for (std::size_t l = 0; l < places && l < 8; ++l) {
    if (FloorReachesPlain(button, background, offset + l, columns, limits)) reached |= 1u << l;
  }
  return reached;
}

}  // namespace corvale::core::simd
