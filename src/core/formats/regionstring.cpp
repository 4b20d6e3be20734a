#include "core/formats/regionstring.h"

#include <algorithm>
#include <optional>

namespace corvale::core {

namespace {

// Four decimal digits at pos, or nothing when the text ends or holds anything else there.
std::optional<std::int32_t> FourDigits(std::string_view text, std::size_t pos) {
  if (pos > text.size() || text.size() - pos < 4) return std::nullopt;
  std::int32_t value = 0;
  for (std::size_t i = pos; i < pos + 4; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

RegionShape ParseRegionString(std::string_view text) {
  RegionShape shape;
  const auto width = FourDigits(text, 0);
  const auto height = FourDigits(text, 4);
  if (!width || !height) return shape;  // "NULL", "null" or no size at all
  shape.width = *width;
  shape.height = *height;
  shape.valid = true;

  std::int32_t row = 1;
  std::size_t pos = 8;
  // As the player reads it: go on while more than one character is left.
  while (pos + 1 < text.size()) {
    if (text[pos] == 'Y') {
      const auto newRow = FourDigits(text, pos + 1);
      if (!newRow) break;
      row = *newRow;
      pos += 5;
    }
    const auto first = FourDigits(text, pos);
    const auto end = first ? FourDigits(text, pos + 4) : std::nullopt;
    if (!end) break;  // damaged or cut short: keep what was read
    pos += 8;
    const std::int32_t y = row - 1;
    const std::int32_t x2 = std::min(*end, shape.width);
    if (y < 0 || y >= shape.height || *first >= x2) continue;
    shape.runs.push_back({y, *first, x2});
  }
  return shape;
}

std::vector<std::uint8_t> RegionMask(const RegionShape& shape) {
  if (!shape.valid) return {};
  const auto width = static_cast<std::size_t>(std::max(shape.width, 0));
  const auto height = static_cast<std::size_t>(std::max(shape.height, 0));
  std::vector<std::uint8_t> mask(width * height, 1);
  for (const RegionRun& run : shape.runs) {
    // Runs were clipped to the picture when parsed; clip again for shapes made by hand.
    if (run.row < 0 || static_cast<std::size_t>(run.row) >= height) continue;
    const auto first = static_cast<std::size_t>(std::max(run.first, 0));
    const auto end = std::min(static_cast<std::size_t>(std::max(run.end, 0)), width);
    std::uint8_t* line = mask.data() + static_cast<std::size_t>(run.row) * width;
    for (std::size_t x = first; x < end; ++x) line[x] ^= 1;
  }
  return mask;
}

}  // namespace corvale::core
