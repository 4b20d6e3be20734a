#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Pictures as core holds them: 32-bit frames and encoded PNG pictures.
namespace corvale::core {

// A 32-bits-per-pixel picture, rows from the top, each from the left. A pixel value is the
// little-endian word of a 32-bit bitmap row: blue in bits 0-7, green 8-15, red 16-23 and the
// fourth byte in 24-31, which is kept as it is.
struct Bitmap {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint32_t> pixels;

  Bitmap() = default;
  Bitmap(std::int32_t w, std::int32_t h, std::uint32_t fill = 0)
      : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill) {}

  bool Empty() const { return width <= 0 || height <= 0; }
  std::uint32_t& At(std::int32_t x, std::int32_t y) {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  std::uint32_t At(std::int32_t x, std::int32_t y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  bool operator==(const Bitmap&) const = default;
};

// Pixel value from red, green, blue (and the fourth byte).
constexpr std::uint32_t PixelValue(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                   std::uint8_t fourth = 0) {
  return static_cast<std::uint32_t>(blue) | (static_cast<std::uint32_t>(green) << 8) |
         (static_cast<std::uint32_t>(red) << 16) | (static_cast<std::uint32_t>(fourth) << 24);
}

// A complete PNG file as a menu file stores it, with the size its field records.
struct PngPicture {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> data;

  bool Empty() const { return data.empty(); }
  bool operator==(const PngPicture&) const = default;
};

}  // namespace corvale::core
