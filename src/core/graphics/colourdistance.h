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

// Running sums of ColourDistance over count pixel pairs: out[j] is the sum over pairs 0 to j.
// count is at most 2^21 (the sums stay within 31 bits). Same rule for the fourth bytes as
// ColourDistanceSum.
void RunningDistances(const std::uint32_t* a, const std::uint32_t* b, std::size_t count,
                      std::int32_t* out);

// How running sums stand against two lines through the origin: the sums base + running[j] for
// j from `from` to count - 1, at the pixel counts n = first + j; `over` when one reaches
// n x high, `above` when one exceeds n x low. The products are worked out in double precision.
struct LineCheck {
  bool over = false;
  bool above = false;
};
LineCheck CheckLines(const std::int32_t* running, std::size_t from, std::size_t count,
                     std::int64_t base, std::int64_t first, double low, double high);

struct ColumnScan {
  std::int64_t sum = 0;
  bool stopped = false;  // the sum reached a limit before the end (or within a column)
};

// Rows a scan sums between two checks in the columns it checks within.
inline constexpr std::size_t kScanRun = 8;

// Where a column scan stops. After column i: when the sum has reached afterColumn[i + 1]. In
// the columns fineFirst to fineEnd - 1 instead: after every run of kScanRun rows (the last run
// of a column may be shorter), when it has reached withinColumn[(i - fineFirst) * runs + r],
// with runs = height / kScanRun rounded up; such a stop always counts as stopped.
struct ScanLimits {
  const std::int64_t* afterColumn = nullptr;
  const std::int64_t* withinColumn = nullptr;
  std::size_t fineFirst = 0;
  std::size_t fineEnd = 0;
  // When set, receives the sum after each whole column scanned: sums[i] after column i.
  std::int64_t* sums = nullptr;
};

// Sums ColourDistance column by column over two pictures held column by column: column i of
// the first starts at a + i * strideA, of the second at b + i * strideB, each height pixels
// long, stopping as the limits say. Same rule for the fourth bytes as ColourDistanceSum.
ColumnScan ScanColumns(const std::uint32_t* a, std::size_t strideA, const std::uint32_t* b,
                       std::size_t strideB, std::size_t height, std::size_t columns,
                       const ScanLimits& limits);

// Columns first to last - 1 of a grid held row by row (width pixels a row, height rows), column
// by column with the fourth byte cleared: column x goes to columns + x * height.
void TransposeColumns(const std::uint32_t* rows, std::size_t width, std::size_t height,
                      std::size_t first, std::size_t last, std::uint32_t* columns);

// Blue, green, red and fourth-byte sums of a run of pixels, one 32-bit lane each.
struct alignas(16) ChannelSums {
  std::int32_t lane[4];
};

// The channel sums of every run of window pixels down a column, for the runs starting at rows
// 0 to count - 1 (the column holds at least count + window - 1 pixels). The sums must fit in 32
// bits: window at most 8388608.
void WindowSums(const std::uint32_t* column, std::size_t window, std::size_t count,
                ChannelSums* out);

// A floor of the distance sum of a place, column by column: for each channel, the difference
// of the two columns' channel sums, which the pixel by pixel sum never falls below. Column i of
// the button has the sums button[i], that of the place background[i][offset]. True when after
// some k of the first columns (1 <= k <= columns) the floor has reached limits[k]: the place's
// own distance sum after k columns reaches it as well. The floor must fit in 31 bits.
bool FloorReaches(const ChannelSums* button, const ChannelSums* const* background,
                  std::size_t offset, std::size_t columns, const std::int64_t* limits);

// FloorReaches for up to eight places at once, offsets offset to offset + places - 1: bit l of
// the result is set when that of place offset + l is true. Each background[i] must be readable
// up to offset + 8 (padding past the places is read and ignored). A place whose floor is still
// far below its limit after the first columns may be left unset even when FloorReaches would
// be true for it.
unsigned FloorsReach(const ChannelSums* button, const ChannelSums* const* background,
                     std::size_t offset, std::size_t places, std::size_t columns,
                     const std::int64_t* limits);

// Channel sums of a run of at most kCompactWindow pixels, one 16-bit lane each: half the
// memory and work of ChannelSums, for WindowSums and FloorsReach.
struct alignas(8) CompactSums {
  std::int16_t lane[4];
};
inline constexpr std::size_t kCompactWindow = 128;

void WindowSums(const std::uint32_t* column, std::size_t window, std::size_t count,
                CompactSums* out);
unsigned FloorsReach(const CompactSums* button, const CompactSums* const* background,
                     std::size_t offset, std::size_t places, std::size_t columns,
                     const std::int64_t* limits);

}  // namespace corvale::core
