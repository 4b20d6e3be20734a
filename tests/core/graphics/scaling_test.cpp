/*
 * Checks Scaler's two resizers and AverageColor. ScaleSmooth averages source areas with fractional
 * edge weights, and SmoothByHand writes the same average out pixel by pixel for comparison.
 * ScaleFast takes the nearest pixel toward the top left. The bool argument says whether the source
 * is new: when it is false, the scaler may answer from its cached smooth result or its kept
 * channel planes, even if a different bitmap is passed. AverageColor averages a rectangle clipped
 * to the picture, with halves rounded to even.
 */
#include "core/graphics/scaling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "support/menu_fixtures.h"

namespace corvale::core {
namespace {

using testing::menus::GradientPicture;
using testing::menus::Noise;

// A picture whose pixels are all different: red from the column, green from the row.
Bitmap Numbered(int width, int height) {
  // Channels are truncated to a byte, so values stay distinct only for small pictures; the tests
  // use at most 6 x 6.
  Bitmap picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      picture.At(x, y) =
          PixelValue(static_cast<std::uint8_t>(10 * x + 1), static_cast<std::uint8_t>(20 * y + 3),
                     static_cast<std::uint8_t>(7 * (x + y)));
    }
  }
  return picture;
}

// Hex dump of a picture, row by row, for failure messages.
std::string Grid(const Bitmap& picture) {
  std::ostringstream out;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) out << std::hex << picture.At(x, y) << " ";
    out << "\n";
  }
  return out.str();
}

TEST(ScaleSmooth, FourByFourToTwoByTwoAveragesTheFirstThreeColumnsAndRows) {
  const Bitmap source = Numbered(4, 4);
  Scaler scaler;
  Bitmap target;
  scaler.ScaleSmooth(source, target, 2, true, 2);
  ASSERT_EQ(target.width, 2);
  ASSERT_EQ(target.height, 2);
  EXPECT_EQ(target.At(0, 0), source.At(0, 0)) << Grid(target);
  // Columns 0-2 and rows 0-2, all weights 1: red (1+11+21)/3 = 11, green (3+23+43)/3 = 23,
  // blue (0+7+14 + 7+14+21 + 14+21+28)/9 = 14.
  EXPECT_EQ(target.At(1, 1), PixelValue(11, 23, 14)) << Grid(target);
  // Target column 0 copies source column 0; rows 0-2 of it: (3+23+43)/3 = 23.
  EXPECT_EQ(target.At(0, 1), PixelValue(1, 23, 7)) << Grid(target);
}

// The designed area average written out directly, one target pixel at a time.
Bitmap SmoothByHand(const Bitmap& source, int width, int height) {
  // sx and sy are source-per-target ratios; for example, 13 -> 3 gives sx = 13 / 3, about 4.33.
  const double sx = static_cast<double>(source.width) / width;
  const double sy = static_cast<double>(source.height) / height;
  Bitmap target(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Target column x covers source columns from (x - 1) * sx up to x * sx, clamped to the
      // picture. So column 0 covers only source column 0, and with sx = 4.33 column 1 covers
      // 0..4.33.
      const double x0 = std::max((x - 1) * sx, 0.0), x1 = std::min(x * sx, source.width - 1.0);
      const double y0 = std::max((y - 1) * sy, 0.0), y1 = std::min(y * sy, source.height - 1.0);
      double sums[3] = {0, 0, 0}, weights = 0;
      for (int i = static_cast<int>(x0); i <= static_cast<int>(std::ceil(x1)); ++i) {
        // Partly covered columns are weighted by their overlap. For x1 = 4.33, column 5 gets 1 -
        // (5 - 4.33), about 0.33; inner columns get 1.
        const double wx = i < x0 ? 1 - (x0 - i) : (i > x1 ? 1 - (i - x1) : 1);
        for (int j = static_cast<int>(y0); j <= static_cast<int>(std::ceil(y1)); ++j) {
          const double wy = j < y0 ? 1 - (y0 - j) : (j > y1 ? 1 - (j - y1) : 1);
          for (int c = 0; c < 3; ++c) {
            // c = 0 reads bits 16-23, then 8-15, then 0-7, in that order.
            sums[c] += ((source.At(i, j) >> (16 - 8 * c)) & 0xFF) * wx * wy;
          }
          weights += wx * wy;
        }
      }
      std::uint32_t pixel = 0;
      for (int c = 0; c < 3; ++c) {
        // The cast truncates the weighted mean rather than rounding it.
        pixel |= static_cast<std::uint32_t>(std::clamp(sums[c] / weights, 0.0, 255.0))
                 << (16 - 8 * c);
      }
      target.At(x, y) = pixel;
    }
  }
  return target;
}

TEST(ScaleSmooth, MatchesTheAreaAverageWrittenOutForShrinkingAndGrowing) {
  struct Case {
    int sourceWidth, sourceHeight, width, height;
  };
  // Fractional weights, whole weights (integral factors), growing, and blocks of up to 16 x 16
  // and beyond.
  const std::vector<Case> cases = {{13, 11, 3, 5}, {13, 11, 7, 2},  {13, 11, 16, 9},
                                   {13, 11, 1, 1}, {13, 11, 40, 3}, {24, 18, 12, 9},
                                   {24, 18, 8, 6}, {24, 18, 3, 2},  {30, 30, 2, 2},
                                   {34, 34, 2, 2}, {48, 40, 2, 20}};
  // Each case uses a fresh scaler with the source marked new, so neither the cache nor kept planes
  // take part.
  for (const Case& c : cases) {
    const Bitmap source = GradientPicture(c.sourceWidth, c.sourceHeight, 5);
    Scaler scaler;
    Bitmap target;
    scaler.ScaleSmooth(source, target, c.width, true, c.height);
    EXPECT_EQ(target, SmoothByHand(source, c.width, c.height))
        << c.sourceWidth << "x" << c.sourceHeight << " to " << c.width << "x" << c.height;
  }
}

// At the source's own size both routines return an exact copy. The same-size smooth call leaves
// the cached 2 x 2 result in place.
TEST(Scaling, SameSizeGivesACopyAndKeepsTheCache) {
  const Bitmap source = Numbered(4, 4);
  Scaler scaler;
  Bitmap smooth, same, fast, fastSame;
  scaler.ScaleSmooth(source, smooth, 2, true, 2);
  scaler.ScaleSmooth(source, same, 4, true, 4);
  scaler.ScaleFast(source, fastSame, 4, true, 4);
  EXPECT_EQ(same, source);
  EXPECT_EQ(fastSame, source);
  EXPECT_EQ(scaler.Cached(), smooth);
}

// fast.At(1, 1) equals second.At(3, 3) because shrinking 6 -> 2 picks source index 3 * x. Here
// Cached still holds the 2 x 2 smooth result of first.
TEST(Scaling, SourceNotNewAtTheCachedSizeGivesTheCachedPicture) {
  const Bitmap first = Numbered(4, 4), second = GradientPicture(6, 6, 9);
  Scaler scaler;
  Bitmap smooth, fast, again;
  scaler.ScaleSmooth(first, smooth, 2, true, 2);
  // Both routines answer from the smooth result when told the source is not new ...
  scaler.ScaleFast(second, fast, 2, false, 2);
  EXPECT_EQ(fast, smooth);
  // ... and work afresh when it is, without touching the cache.
  scaler.ScaleFast(second, fast, 2, true, 2);
  EXPECT_EQ(fast.At(1, 1), second.At(3, 3));
  scaler.ScaleSmooth(second, again, 2, false, 2);
  EXPECT_EQ(again, smooth);
  scaler.ClearCache();
  scaler.ScaleFast(second, fast, 2, false, 2);
  EXPECT_EQ(fast.At(1, 1), second.At(3, 3));
}

// With the source not new, a smooth call at a new size still works from the first source's planes,
// giving what a fresh scaler gives from first.
TEST(ScaleSmooth, KeepsTheChannelPlanesUntilTheSourceIsNew) {
  const Bitmap first = Numbered(6, 6), second = GradientPicture(6, 6, 4);
  Scaler scaler, fresh;
  Bitmap target, expected;
  scaler.ScaleSmooth(first, target, 2, true, 2);
  scaler.ScaleSmooth(second, target, 3, false, 3);
  fresh.ScaleSmooth(first, expected, 3, true, 3);
  EXPECT_EQ(target, expected) << "the planes of the first source stand for the second";
  scaler.ScaleSmooth(second, target, 3, true, 3);
  EXPECT_EQ(target, SmoothByHand(second, 3, 3));
}

// Down to 2 x 2, source index is 2 * x. Up from 4 to 6 columns, x maps to int(x * 4 / 6), so
// columns 0, 1, 1, 2, 2, 3; rows map to y / 2.
TEST(ScaleFast, TakesTheNearestPixelTowardsTheTopLeft) {
  const Bitmap source = Numbered(4, 4);
  Scaler scaler;
  Bitmap down, up;
  scaler.ScaleFast(source, down, 2, true, 2);
  EXPECT_EQ(down.At(0, 0), source.At(0, 0));
  EXPECT_EQ(down.At(1, 0), source.At(2, 0));
  EXPECT_EQ(down.At(1, 1), source.At(2, 2));
  scaler.ScaleFast(source, up, 6, true, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 6; ++x) {
      ASSERT_EQ(up.At(x, y), source.At(static_cast<int>(x * (4.0 / 6)), y / 2)) << Grid(up);
    }
  }
}

struct AverageCase {
  std::string name;
  // Note the order: height comes before width, matching the AverageColor call.
  int left, top, height, width;
  std::uint32_t expected;  // red in the low byte
};

void PrintTo(const AverageCase& c, std::ostream* out) { *out << c.name; }

class AverageColorCases : public ::testing::TestWithParam<AverageCase> {};

// 5 x 4: column 0 and row 0 white; red is 1 + column (2..5), green 2 x row, blue 100.
Bitmap AverageSource() {
  Bitmap picture(5, 4, 0xFFFFFF);
  for (int y = 1; y < 4; ++y) {
    for (int x = 1; x < 5; ++x) {
      picture.At(x, y) =
          PixelValue(static_cast<std::uint8_t>(1 + x), static_cast<std::uint8_t>(2 * y), 100);
    }
  }
  return picture;
}

TEST_P(AverageColorCases, AveragesTheClippedRectangle) {
  const AverageCase& c = GetParam();
  EXPECT_EQ(AverageColor(AverageSource(), c.left, c.top, c.height, c.width), c.expected);
}

// 0x640302 reads as blue 0x64 = 100, green 3, red 2. OnePixel's zero height and width still
// average the single pixel at column 4, row 1: red 5, green 2. A rectangle that starts outside the
// picture gives 0.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, AverageColorCases,
    ::testing::Values(
        // From the left edge: column 0 is skipped, so columns 1-2, rows 1-2: red 2.5 -> 2
        // (even), green 3 -> 3.
        AverageCase{"StartsAtColumnOne", 0, 0, 2, 2, 0x640302},
        // Columns 2-3: red 3.5 -> 4 (even); rows 2-3: green 5.
        AverageCase{"HalvesToEven", 2, 2, 1, 1, 0x640504},
        // Right and bottom ends are clipped to the last column and row: columns 3-4 (red 4.5
        // -> 4), row 3.
        AverageCase{"ClippedAtTheFarEdges", 3, 3, 10, 10, 0x640604},
        AverageCase{"OnePixel", 4, 1, 0, 0, 0x640205},
        AverageCase{"OutsideIsBlack", 9, 9, 2, 2, 0}),
    [](const ::testing::TestParamInfo<AverageCase>& param) { return param.param.name; });

// A zero width or a negative height empties the target, even though it held a 3 x 3 picture
// before.
TEST(Scaling, NoTargetAreaGivesAnEmptyPicture) {
  Scaler scaler;
  Bitmap target(3, 3);
  scaler.ScaleSmooth(Numbered(4, 4), target, 0, true, 5);
  EXPECT_TRUE(target.Empty());
  scaler.ScaleFast(Numbered(4, 4), target, 5, true, -1);
  EXPECT_TRUE(target.Empty());
}

}  // namespace
}  // namespace corvale::core
