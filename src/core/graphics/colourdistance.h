#pragma once

#include <cstddef>
#include <cstdint>

// Colour distance sums for the AutoSeek search.
namespace corvale::core {

// |red - red'| + |green - green'| + |blue - blue'| of two pixel values; the fourth byte is
// ignored.
inline std::int32_t ColourDistance(std::uint32_t a, std::uint32_t b) {
  const auto red =
      static_cast<std::int32_t>((a >> 16) & 0xFF) - static_cast<std::int32_t>((b >> 16) & 0xFF);
  const auto green =
      static_cast<std::int32_t>((a >> 8) & 0xFF) - static_cast<std::int32_t>((b >> 8) & 0xFF);
  const auto blue = static_cast<std::int32_t>(a & 0xFF) - static_cast<std::int32_t>(b & 0xFF);
  return (red < 0 ? -red : red) + (green < 0 ? -green : green) + (blue < 0 ? -blue : blue);
}

// The sum of ColourDistance over count pixel pairs. Both runs must have their fourth bytes
// cleared (the vector path compares all four bytes). Uses AVX2 when the processor has it.
std::uint64_t ColourDistanceSum(const std::uint32_t* a, const std::uint32_t* b, std::size_t count);

struct ColumnScan {
  std::int64_t sum = 0;
  bool stopped = false;  // the sum reached a limit before the last column
};

// Sums ColourDistance column by column over two pictures held column by column: column i of
// the first starts at a + i * strideA, of the second at b + i * strideB, each height pixels
// long. After column i the scan stops if the sum has reached limits[i + 1]. Same rule for the
// fourth bytes as ColourDistanceSum.
ColumnScan ScanColumns(const std::uint32_t* a, std::size_t strideA, const std::uint32_t* b,
                       std::size_t strideB, std::size_t height, std::size_t columns,
                       const std::int64_t* limits);

}  // namespace corvale::core
