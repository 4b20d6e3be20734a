#pragma once

#include <algorithm>
#include <cstdint>

#include "core/foundation/bitmap.h"
#include "core/graphics/palette.h"

// Channel arithmetic shared by the background steps; colour values are cut to their integer part.
namespace corvale::core::background_pixels {

constexpr int Red(std::uint32_t pixel) { return static_cast<int>((pixel >> 16) & 0xFF); }
constexpr int Green(std::uint32_t pixel) { return static_cast<int>((pixel >> 8) & 0xFF); }
constexpr int Blue(std::uint32_t pixel) { return static_cast<int>(pixel & 0xFF); }

inline std::uint8_t Cut(double value) {
  return static_cast<std::uint8_t>(std::clamp(static_cast<int>(value), 0, 255));
}

// Every channel through `change`; the fourth byte becomes 0, as in the working grid.
template <typename Change>
std::uint32_t MapChannels(std::uint32_t pixel, Change change) {
  return PixelValue(Cut(change(Red(pixel))), Cut(change(Green(pixel))), Cut(change(Blue(pixel))));
}

// t x end + (1 - t) x start per channel.
inline std::uint32_t Blend(double t, RgbColour start, std::uint32_t end) {
  const auto mix = [t](int from, int to) { return Cut(t * to + (1.0 - t) * from); };
  return PixelValue(mix(start.red, Red(end)), mix(start.green, Green(end)),
                    mix(start.blue, Blue(end)));
}

}  // namespace corvale::core::background_pixels
