#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/foundation/bitmap.h"

// PNG files to and from pixels, through libpng.
namespace corvale::core {

// Straight (not premultiplied) 8-bit RGBA pixels, rows from the top.
struct RgbaImage {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4
};

// An 8-bit RGBA PNG file of the image.
std::vector<std::uint8_t> EncodePng(const RgbaImage& image);
// Any PNG libpng reads, as 8-bit RGBA; nothing on a damaged file or one whose size is absurd.
std::optional<RgbaImage> DecodePng(std::span<const std::uint8_t> data);
// The PNG as a menu file stores it: the picture's size and its file.
PngPicture MakePngPicture(const RgbaImage& image);

}  // namespace corvale::core
