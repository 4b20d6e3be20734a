/*
 * Checks the banner pieces on their own. BannerRectangle places the banner from the picture width,
 * border size and capital height. FillBanner colours it as a single colour or one of six
 * gradients, with an optional fade into the picture behind. DrawBannerBorder draws lines above and
 * below or a full box around it. Banner builds the shared settings, so each colour check traces
 * back to the same start, end and line colours. Rectangles are inclusive at both ends, so W and H
 * below are right − left and bottom − top.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "background_testgrid.h"
#include "core/graphics/background.h"

namespace corvale::core {
namespace {

using testing::Filled;
using testing::PixelCheck;
using testing::PixelsAre;

constexpr RgbColour kGround{200, 100, 0};
constexpr RgbColour kStart{16, 32, 0};
constexpr RgbColour kEnd{255, 128, 64};
constexpr RgbColour kMiddle{135, 80, 32};

// Distinct colours for the single fill, the gradient ends and the border line, so a pixel's value
// shows which step painted it.
BackgroundSettings Banner(BannerKind kind) {
  BackgroundSettings settings;
  settings.bannerKind = kind;
  settings.bannerColour = {9, 8, 7};
  settings.bannerStart = kStart;
  settings.bannerEnd = kEnd;
  settings.bannerBorderColour = {51, 51, 102};
  return settings;
}

// -- Placement ---------------------------------------------------------------------------------

struct RectCase {
  const char* name;
  bool border;
  bool box;
  int thickness;
  BannerRect expected;
};

class BannerRectangleTest : public ::testing::TestWithParam<RectCase> {};

// For a 440 picture and a 6-pixel border the banner starts 3 inside the border (9) and ends at 440
// − 1 − 6 − 3 = 430. Its bottom is top + capital height + 4 (9 + 20 + 4 = 33). A banner border
// pushes the rows down by its thickness; createBox also pulls the columns in by it, but only when
// the border is on.
TEST_P(BannerRectangleTest, SitsInsideBorderAndBannerBorder) {
  const RectCase& c = GetParam();
  BackgroundSettings settings;
  settings.bannerBorder = c.border;
  settings.createBox = c.box;
  settings.bannerBorderThickness = c.thickness;
  EXPECT_EQ(BannerRectangle(settings, 440, 6, 20), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, BannerRectangleTest,
                         ::testing::Values(RectCase{"Plain", false, false, 3, {9, 9, 430, 33}},
                                           RectCase{
                                               "BoxWithoutBorder", false, true, 3, {9, 9, 430, 33}},
                                           RectCase{"Border", true, false, 3, {9, 12, 430, 36}},
                                           RectCase{"Box", true, true, 3, {12, 12, 427, 36}}),
                         [](const auto& param) { return std::string(param.param.name); });

// -- Fill --------------------------------------------------------------------------------------

TEST(BannerFill, SingleFillsTheRectangleInclusive) {
  const BackgroundSettings settings = Banner(BannerKind::kSingle);
  Bitmap picture = Filled(40, 30, kGround);
  const BannerRect banner = BannerRectangle(settings, 40, 0, 5);  // 3..36 x 3..12
  FillBanner(picture, settings, banner);
  // Checks both corners of the inclusive rectangle and the pixel just outside each edge.
  EXPECT_TRUE(PixelsAre(picture, {{3, 3, {9, 8, 7}},
                                  {36, 12, {9, 8, 7}},
                                  {2, 3, kGround},
                                  {37, 3, kGround},
                                  {3, 2, kGround},
                                  {3, 13, kGround}}));
}

TEST(BannerFill, NoneLeavesThePicture) {
  const BackgroundSettings settings = Banner(BannerKind::kNone);
  Bitmap picture = Filled(40, 30, kGround);
  FillBanner(picture, settings, BannerRectangle(settings, 40, 0, 5));
  EXPECT_EQ(picture, Filled(40, 30, kGround));
}

struct BannerGradientCase {
  const char* name;
  BannerDirection direction;
  std::vector<PixelCheck> checks;
};

class BannerGradientTest : public ::testing::TestWithParam<BannerGradientCase> {};

// A 71-pixel picture with no border gives the banner columns 3..67 (W = 64) and, with a capital
// height of 28, rows 3..35 (H = 28 + 4 = 32): every t below is an exact binary fraction.
TEST_P(BannerGradientTest, EndsAndMiddles) {
  BackgroundSettings settings = Banner(BannerKind::kGradient);
  settings.bannerDirection = GetParam().direction;
  Bitmap picture = Filled(71, 40, kGround);
  const BannerRect banner = BannerRectangle(settings, 71, 0, 28);
  // Asserted first so a change in placement shows up here rather than as wrong gradient colours.
  ASSERT_EQ(banner, (BannerRect{3, 3, 67, 35}));
  FillBanner(picture, settings, banner);
  std::vector<PixelCheck> checks = GetParam().checks;
  // Pixels just left of, right of and below the banner must keep the ground colour.
  checks.push_back({2, 19, kGround});
  checks.push_back({68, 19, kGround});
  checks.push_back({35, 36, kGround});
  EXPECT_TRUE(PixelsAre(picture, checks));
}

// Unlike the backdrop gradient, the banner's last column or row reaches the end colour, since t =
// (67 − 3) / 64 = 1. The centre-out and outside-in checks fit t = |x − 35| / 64 + |y − 19| / 32: 0
// at the centre, 1 at each corner. The diagonal checks fit the mean of the horizontal and vertical
// fractions, so (35, 19) gives (1/2 + 1/2) / 2.
INSTANTIATE_TEST_SUITE_P(
    Directions, BannerGradientTest,
    ::testing::Values(
        BannerGradientCase{"Horizontal",
                           BannerDirection::kHorizontal,
                           {{3, 3, kStart}, {35, 35, kMiddle}, {67, 3, kEnd}}},
        BannerGradientCase{"Vertical",
                           BannerDirection::kVertical,
                           {{67, 3, kStart}, {3, 19, kMiddle}, {3, 35, kEnd}}},
        BannerGradientCase{"CenterOut",
                           BannerDirection::kCenterOut,
                           {{35, 19, kStart}, {67, 19, kMiddle}, {3, 3, kEnd}, {67, 35, kEnd}}},
        BannerGradientCase{"OutsideIn",
                           BannerDirection::kOutsideIn,
                           {{35, 19, kEnd}, {35, 3, kMiddle}, {3, 3, kStart}, {67, 35, kStart}}},
        BannerGradientCase{"DiagonalRightToLeft",
                           BannerDirection::kDiagonalRightToLeft,
                           {{3, 3, kStart}, {35, 19, kMiddle}, {67, 35, kEnd}}},
        BannerGradientCase{"DiagonalLeftToRight",
                           BannerDirection::kDiagonalLeftToRight,
                           {{3, 3, kEnd}, {35, 19, kMiddle}, {67, 35, kStart}}}),
    [](const auto& param) { return std::string(param.param.name); });

// With fadeToBackground the end colour comes from the picture behind, here kGround {200, 100, 0}.
// At column 35, t = 1/2, so red is 16 + 184 / 2 = 108 and green 32 + 68 / 2 = 66.
TEST(BannerFill, FadeEndsInThePictureBehind) {
  BackgroundSettings settings = Banner(BannerKind::kGradient);
  settings.fadeToBackground = true;
  Bitmap picture = Filled(71, 40, kGround);
  FillBanner(picture, settings, BannerRectangle(settings, 71, 0, 28));
  EXPECT_TRUE(PixelsAre(picture, {{3, 10, kStart},
                                  {35, 10, {108, 66, 0}},  // half way to the picture behind
                                  {67, 10, kGround},
                                  {35, 36, kGround}}));  // only Vertical reaches deeper
}

// The picture is 60 rows high so the stretched fade down to row 52 fits. At row 25, t = 22 / 49
// gives red 16 + 184 × 22 / 49 = 98.6 → 98 and green 32 + 68 × 22 / 49 = 62.5 → 62.
TEST(BannerFill, VerticalFadeRunsOneAndAHalfTimesTheBottom) {
  BackgroundSettings settings = Banner(BannerKind::kGradient);
  settings.bannerDirection = BannerDirection::kVertical;
  settings.fadeToBackground = true;
  Bitmap picture = Filled(71, 60, kGround);
  // Bottom 35 becomes 52: H = 49.
  FillBanner(picture, settings, BannerRectangle(settings, 71, 0, 28));
  EXPECT_TRUE(PixelsAre(picture, {{35, 3, kStart},
                                  {35, 25, {98, 62, 0}},   // t = 22 / 49
                                  {35, 35, {136, 76, 0}},  // t = 32 / 49 at the box bottom
                                  {35, 51, {196, 98, 0}},  // t = 48 / 49
                                  {35, 52, kGround},       // t = 1
                                  {35, 53, kGround}}));
}

TEST(BannerFill, OneColumnBannerTakesTheStartColour) {
  // Seven pixels wide: columns 3..3, so W = 0 and the gradient has nowhere to go.
  for (BannerDirection direction :
       {BannerDirection::kHorizontal, BannerDirection::kCenterOut, BannerDirection::kOutsideIn}) {
    BackgroundSettings settings = Banner(BannerKind::kGradient);
    settings.bannerDirection = direction;
    Bitmap picture = Filled(7, 20, kGround);
    FillBanner(picture, settings, BannerRectangle(settings, 7, 0, 2));  // rows 3..9, H = 6
    // Capital height 2 gives rows 3..9, so row 6 is the vertical middle and the vertical part of t
    // is 0 there too. Outside-in runs from end to start, so it shows kEnd.
    const RgbColour middle = direction == BannerDirection::kOutsideIn ? kEnd : kStart;
    // The streamed direction number tells which loop pass failed.
    EXPECT_TRUE(PixelsAre(picture, {{3, 6, middle}, {2, 6, kGround}, {4, 6, kGround}}))
        << static_cast<int>(direction);
  }
}

// -- Banner border -----------------------------------------------------------------------------

TEST(BannerBorder, RowsAboveAndBelow) {
  // A kNone fill leaves the banner interior at the ground colour, so only the border lines change
  // pixels.
  BackgroundSettings settings = Banner(BannerKind::kNone);
  settings.bannerBorder = true;
  settings.bannerBorderThickness = 2;
  Bitmap picture = Filled(50, 40, kGround);
  const BannerRect banner = BannerRectangle(settings, 50, 0, 5);
  // Thickness 2 moves the top from 3 to 5. The lines take rows 3..4 above and 15..16 below, over
  // columns 3..46 only.
  ASSERT_EQ(banner, (BannerRect{3, 5, 46, 14}));
  DrawBannerBorder(picture, settings, banner);
  const RgbColour line{51, 51, 102};
  EXPECT_TRUE(PixelsAre(picture, {{3, 4, line},
                                  {46, 3, line},
                                  {3, 15, line},
                                  {46, 16, line},
                                  {3, 2, kGround},
                                  {3, 17, kGround},
                                  {2, 4, kGround},
                                  {47, 16, kGround},
                                  {3, 5, kGround},
                                  {3, 14, kGround},
                                  {2, 10, kGround}}));
}

// With createBox the rectangle shrinks to columns 5..44, and the line columns 3..4 and 45..46 run
// from row 3 to row 16, closing the box around the rows above and below. The fill runs first and
// the border after; the interior keeps the fill colour {9, 8, 7}.
TEST(BannerBorder, BoxAddsColumnsOverTheWholeHeight) {
  BackgroundSettings settings = Banner(BannerKind::kSingle);
  settings.bannerBorder = true;
  settings.createBox = true;
  settings.bannerBorderThickness = 2;
  Bitmap picture = Filled(50, 40, kGround);
  const BannerRect banner = BannerRectangle(settings, 50, 0, 5);
  ASSERT_EQ(banner, (BannerRect{5, 5, 44, 14}));
  FillBanner(picture, settings, banner);
  DrawBannerBorder(picture, settings, banner);
  const RgbColour line{51, 51, 102};
  EXPECT_TRUE(PixelsAre(picture, {{3, 3, line},
                                  {4, 10, line},
                                  {45, 10, line},
                                  {46, 16, line},
                                  {5, 4, line},
                                  {44, 15, line},
                                  {5, 5, {9, 8, 7}},
                                  {44, 14, {9, 8, 7}},
                                  {2, 10, kGround},
                                  {47, 10, kGround},
                                  {3, 2, kGround},
                                  {3, 17, kGround}}));
}

// Thickness 8 on a 12-pixel picture moves the banner's left to 3 + 8 = 11 and its right to 12 − 1
// − 3 − 8 = 0. Capital height 40 pushes the bottom past row 9. The checks show which pixels of the
// 12 x 10 bitmap the two calls still paint.
TEST(BannerBorder, ClippedToThePicture) {
  BackgroundSettings settings = Banner(BannerKind::kGradient);
  settings.bannerBorder = true;
  settings.createBox = true;
  settings.bannerBorderThickness = 8;
  Bitmap picture = Filled(12, 10, kGround);
  const BannerRect banner = BannerRectangle(settings, 12, 0, 40);  // reaches far below
  FillBanner(picture, settings, banner);
  DrawBannerBorder(picture, settings, banner);
  // Left 11 and right 0 have crossed: only the box columns 1..10 remain, from row 3 down.
  const RgbColour line{51, 51, 102};
  EXPECT_TRUE(PixelsAre(
      picture, {{1, 9, line}, {10, 3, line}, {0, 5, kGround}, {11, 5, kGround}, {5, 2, kGround}}));
}

}  // namespace
}  // namespace corvale::core
