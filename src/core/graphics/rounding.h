#pragma once

#include <cmath>
#include <cstdint>

// Rounding as the picture routines use it.
namespace corvale::core {

// Nearest integer, halves to the even neighbour (127.5 gives 128, 126.5 gives 126), without
// depending on the floating-point rounding mode set elsewhere.
inline double RoundHalfEven(double value) {
  constexpr double kTwo52 = 4503599627370496.0;  // from here on every double is an integer
  const double magnitude = std::fabs(value);
  if (!(magnitude < kTwo52)) return value;
  double rounded = std::floor(magnitude);
  const double rest = magnitude - rounded;
  if (rest > 0.5 || (rest == 0.5 && (static_cast<std::int64_t>(rounded) & 1) != 0)) rounded += 1.0;
  return std::copysign(rounded, value);
}

}  // namespace corvale::core
