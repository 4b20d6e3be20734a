// The plain forms the colour-distance routines fall back on without AVX2 give what the chosen
// forms give; on an AVX2 machine this is the only place they run.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "core/graphics/colourdistance.h"
#include "core/graphics/colourdistance_simd.h"

namespace corvale::core {
namespace {

// A fixed seed makes each column reproducible. Every pixel is a full 32-bit random value, so all
// four byte lanes vary.
std::vector<std::uint32_t> NoiseColumn(std::size_t length, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<std::uint32_t> column(length);
  for (auto& pixel : column) pixel = static_cast<std::uint32_t>(random());
  return column;
}

template <typename Sums>
void ExpectSameWindowSums(std::size_t window, std::size_t count) {
  // window + count - 1 pixels give exactly count full windows; for example, window 3 and count 37
  // need 39 pixels. The seed window * 31 gives each window size its own noise.
  const auto column = NoiseColumn(window + count - 1, static_cast<std::uint32_t>(window * 31));
  std::vector<Sums> chosen(count), plain(count);
  WindowSums(column.data(), window, count, chosen.data());
  simd::WindowSumsPlain(column.data(), window, count, plain.data());
  for (std::size_t y = 0; y < count; ++y) {
    // Each sum has four lanes, and all four must match, not just the colour channels.
    for (int c = 0; c < 4; ++c) {
      ASSERT_EQ(chosen[y].lane[c], plain[y].lane[c]) << "window " << window << " row " << y;
    }
  }
}

TEST(ColourDistancePlain, WindowSumsMatchTheChosenForm) {
  for (std::size_t window : {1u, 3u, 8u, 17u, 64u, 128u}) {
    ExpectSameWindowSums<ChannelSums>(window, 37);
    ExpectSameWindowSums<CompactSums>(window, 37);
  }
  // Only ChannelSums is run at window 1000, with just 5 rows.
  ExpectSameWindowSums<ChannelSums>(1000, 5);
}

TEST(ColourDistancePlain, FloorReachesMatchesTheChosenForm) {
  constexpr std::size_t kColumns = 12, kWindow = 20, kRows = 30;
  // Each background column holds kRows + 8 sums, eight more than the offsets tested below.
  std::vector<std::vector<ChannelSums>> background(kColumns, std::vector<ChannelSums>(kRows + 8));
  std::vector<ChannelSums> button(kColumns);
  std::vector<const ChannelSums*> backgroundColumns;
  for (std::size_t i = 0; i < kColumns; ++i) {
    const auto column = NoiseColumn(kRows + 8 + kWindow - 1, static_cast<std::uint32_t>(i + 1));
    WindowSums(column.data(), kWindow, kRows + 8, background[i].data());
    // Each button column is one window of its own noise. Seeds 100 + i keep it apart from the
    // background columns' seeds 1..12.
    const auto own = NoiseColumn(kWindow, static_cast<std::uint32_t>(100 + i));
    WindowSums(own.data(), kWindow, 1, &button[i]);
    backgroundColumns.push_back(background[i].data());
  }
  for (std::int64_t scale : {50, 400, 2000, 6000}) {
    std::vector<std::int64_t> limits(kColumns + 1);
    // The limits rise linearly over kColumns + 1 entries; for example, scale 50 gives 0, 50, ...,
    // 600.
    for (std::size_t k = 0; k <= kColumns; ++k) limits[k] = scale * static_cast<std::int64_t>(k);
    // Each offset is compared separately, so a mismatch names both the scale and the row.
    for (std::size_t offset = 0; offset < kRows; ++offset) {
      EXPECT_EQ(
          FloorReaches(button.data(), backgroundColumns.data(), offset, kColumns, limits.data()),
          simd::FloorReachesPlain(button.data(), backgroundColumns.data(), offset, kColumns,
                                  limits.data()))
          << "scale " << scale << " offset " << offset;
    }
  }
}

}  // namespace
}  // namespace corvale::core
