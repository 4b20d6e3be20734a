#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// The window shape as the player uses it: a region string turned into see-through runs.
namespace corvale::core {

struct RegionRun {
  std::int32_t row = 0;    // pixel row, from 0
  std::int32_t first = 0;  // first see-through column
  std::int32_t end = 0;    // column just after the run
  bool operator==(const RegionRun&) const = default;
};

struct RegionShape {
  std::int32_t width = 0;
  std::int32_t height = 0;
  // In string order. The window is the rectangle with every run toggled (exclusive or).
  std::vector<RegionRun> runs;
  bool valid = false;  // false for "NULL", "null" and strings too damaged to give a size
};

// Parses width, height, the "Y" row groups and the runs. A damaged or truncated string gives
// the runs read before the damage and valid only when at least the size was read; rows and
// columns outside the picture are dropped.
RegionShape ParseRegionString(std::string_view text);

// One byte per pixel, rows from the top: 1 where the pixel belongs to the window (the rectangle
// with every run toggled), 0 where it is see-through. Empty for a shape that is not valid.
std::vector<std::uint8_t> RegionMask(const RegionShape& shape);

}  // namespace corvale::core
