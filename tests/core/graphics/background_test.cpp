/*
 * Checks the backdrop pieces one at a time and then together: how BorderSize clamps the border
 * thickness, how FillSingle and FillGradient colour every pixel, how DrawBorder paints lit and
 * shaded rings over a picture, and what RenderBackground and RenderBackdrop produce from default
 * and out-of-range settings. Expected colours are worked out by hand from the blend each step
 * makes. The sizes are chosen so the blend fractions are exact and only the final dropping of the
 * fraction matters. Each test builds its own Bitmap, so no test depends on another's state.
 */
#include "core/graphics/background.h"

#include <gtest/gtest.h>

#include <vector>

#include "background_testgrid.h"

namespace corvale::core {
namespace {

using testing::Filled;
using testing::PixelCheck;
using testing::PixelsAre;

// -- Border size -------------------------------------------------------------------------------

struct BorderSizeCase {
  BorderKind kind;
  int thickness;
  int width;
  int height;
  // Thickness BorderSize should return after clamping; 0 whenever the kind is kNone.
  int expected;
};

class BorderSizeTest : public ::testing::TestWithParam<BorderSizeCase> {};

// The cases fit the rule that the result is the thickness, at most half the picture's smaller
// side. For example, 30 on 50 x 600 gives 50 / 2 = 25, and kNone gives 0 whatever the thickness.
TEST_P(BorderSizeTest, LimitsThicknessToHalfThePicture) {
  const BorderSizeCase& c = GetParam();
  BackgroundSettings settings;
  settings.borderKind = c.kind;
  settings.borderThickness = c.thickness;
  settings.width = c.width;
  settings.height = c.height;
  EXPECT_EQ(BorderSize(settings), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, BorderSizeTest,
                         ::testing::Values(BorderSizeCase{BorderKind::kNone, 6, 440, 320, 0},
                                           BorderSizeCase{BorderKind::kRounded, 6, 440, 320, 6},
                                           BorderSizeCase{BorderKind::kBevelled, 1, 60, 40, 1},
                                           // 30 on a 40-pixel-high picture is limited to 20.
                                           BorderSizeCase{BorderKind::kRounded, 30, 440, 40, 20},
                                           BorderSizeCase{BorderKind::kBevelled, 30, 50, 600, 25}));

// -- Background fills --------------------------------------------------------------------------

TEST(BackgroundFill, SingleColourCoversEveryPixel) {
  // Starts from a pixel with every byte set, the fourth included, so the test can see FillSingle
  // overwrite the whole 32-bit word and not only the colour bytes.
  Bitmap picture(7, 5, 0xFF123456);
  FillSingle(picture, {1, 2, 3});
  EXPECT_TRUE(PixelsAre(picture, {{0, 0, {1, 2, 3}}, {6, 4, {1, 2, 3}}, {3, 2, {1, 2, 3}}}));
  // Compares the raw word because PixelsAre reads only the lower three bytes and would miss a
  // leftover top byte.
  EXPECT_EQ(picture.At(6, 4), 0x00010203u) << "the fourth byte is cleared";
}

struct GradientCase {
  const char* name;
  GradientDirection direction;
  std::vector<PixelCheck> checks;
};

class BackgroundGradientTest : public ::testing::TestWithParam<GradientCase> {};

// 64 x 64 keeps every position t an exact binary fraction, so each value below is exact.
TEST_P(BackgroundGradientTest, EndsAndMiddles) {
  Bitmap picture(64, 64);
  // Start {16, 32, 0} to end {255, 128, 64}. Each channel is start + (end − start) × t with the
  // fraction dropped, so red at t = 1/2 is 16 + 239 / 2 = 135.5, kept as 135.
  FillGradient(picture, {16, 32, 0}, {255, 128, 64}, GetParam().direction);
  EXPECT_TRUE(PixelsAre(picture, GetParam().checks));
}

constexpr RgbColour kStart{16, 32, 0};
constexpr RgbColour kMiddle{135, 80, 32};    // t = 1/2
constexpr RgbColour kLast{251, 126, 63};     // t = 63/64 or 126/128
constexpr RgbColour kNearEnd{253, 127, 63};  // t = 127/128
constexpr RgbColour kNearStart{17, 32, 0};   // t = 1/128

// The diagonal checks fit t = (x + y) / 128 for left to right, so (63, 1) lands on the middle like
// (32, 32). They fit t = (64 − x + y) / 128 for right to left, so (0, 0) and (63, 63) both sit at
// the middle and (63, 0) one step from the start.
INSTANTIATE_TEST_SUITE_P(
    Directions, BackgroundGradientTest,
    ::testing::Values(
        // The last row stops one step short of the end colour: t = y / H.
        GradientCase{"Vertical",
                     GradientDirection::kVertical,
                     {{0, 0, kStart}, {63, 0, kStart}, {5, 32, kMiddle}, {0, 63, kLast}}},
        GradientCase{"Horizontal",
                     GradientDirection::kHorizontal,
                     {{0, 63, kStart}, {32, 5, kMiddle}, {63, 0, kLast}}},
        GradientCase{"DiagonalLeftToRight",
                     GradientDirection::kDiagonalLeftToRight,
                     {{0, 0, kStart}, {32, 32, kMiddle}, {63, 1, kMiddle}, {63, 63, kLast}}},
        GradientCase{"DiagonalRightToLeft",
                     GradientDirection::kDiagonalRightToLeft,
                     {{0, 0, kMiddle}, {63, 0, kNearStart}, {0, 63, kNearEnd}, {63, 63, kMiddle}}}),
    [](const auto& param) { return std::string(param.param.name); });

// -- Border rings ------------------------------------------------------------------------------

constexpr RgbColour kBorderBase{101, 151, 211};
constexpr RgbColour kWhite{255, 255, 255};
constexpr RgbColour kBlack{0, 0, 0};

// With thickness s = 6, ring i on the top and left blends white toward the picture by i / 6, and
// on the bottom and right blends black the same way. Row 1 red is 255 − 154 / 6 = 229.3, kept as
// 229; row 316, ring 3 from the bottom, is 101 × 3 / 6 = 50.5, kept as 50.
TEST(BackgroundBorder, RoundedRingsRunFromWhiteAndBlackToThePicture) {
  Bitmap picture = Filled(440, 320, kBorderBase);
  DrawBorder(picture, BorderKind::kRounded, 6);
  EXPECT_TRUE(PixelsAre(picture, {
                                     // Outermost top row and left column white...
                                     {0, 0, kWhite},
                                     {200, 0, kWhite},
                                     {0, 160, kWhite},
                                     {0, 319, kWhite},
                                     // ...bottom row and right column black.
                                     {200, 319, kBlack},
                                     {439, 160, kBlack},
                                     {439, 0, kBlack},
                                     {439, 319, kBlack},
                                     // Ring i lifts by i / s.
                                     {200, 1, {229, 237, 247}},
                                     {200, 2, {203, 220, 240}},
                                     {200, 3, {178, 203, 233}},
                                     {200, 318, {16, 25, 35}},
                                     {200, 316, {50, 75, 105}},
                                     // Past the last ring the picture is untouched.
                                     {200, 6, kBorderBase},
                                     {6, 160, kBorderBase},
                                     {433, 313, kBorderBase},
                                 }));
}

// The corners show the columns blending toward the colour the row pass already left. At (3, 3) row
// 3 gives red 178, then the left column lifts it half way from white: 255 − 77 / 2 = 216.5 → 216.
// At (436, 3) the right column shades 178 half way from black, giving 89.
TEST(BackgroundBorder, ColumnsAreDrawnOverTheRows) {
  Bitmap picture = Filled(440, 320, kBorderBase);
  DrawBorder(picture, BorderKind::kRounded, 6);
  // Ring 3 corners: lit twice at the top left; lit, then shaded at the top right.
  EXPECT_TRUE(PixelsAre(picture, {{3, 3, {216, 229, 244}}, {436, 3, {89, 101, 116}}}));
}

// Bevelled rings ignore their index: rows 0 and 1 both sit exactly half way between white and the
// picture (red 178), and both bottom rows half way to black (red 50).
TEST(BackgroundBorder, BevelledRingsAllHalfway) {
  Bitmap picture = Filled(20, 10, kBorderBase);
  DrawBorder(picture, BorderKind::kBevelled, 2);
  EXPECT_TRUE(PixelsAre(picture, {{10, 0, {178, 203, 233}},
                                  {10, 1, {178, 203, 233}},
                                  {10, 9, {50, 75, 105}},
                                  {10, 8, {50, 75, 105}},
                                  {0, 5, {178, 203, 233}},
                                  {19, 5, {50, 75, 105}},
                                  {10, 2, kBorderBase},
                                  {2, 5, kBorderBase}}));
}

// Uses the kind the default settings carry, so the clamp to 20 from BorderSize decides how far the
// rings reach. Row 19 is 19 / 20 of the way from white (255 − 154 × 19 / 20 = 108.7 → 108) and row
// 20 the matching step from black. Column 25 lies past the 20-pixel column band, so only bottom
// ring 9 colours (25, 30): 101 × 9 / 20 = 45.45 → 45.
TEST(BackgroundBorder, ThirtyOnFortyPixelsMeetsInTheMiddle) {
  BackgroundSettings settings;
  settings.width = 440;
  settings.height = 40;
  settings.borderThickness = 30;
  Bitmap picture = Filled(440, 40, kBorderBase);
  DrawBorder(picture, settings.borderKind, BorderSize(settings));
  EXPECT_TRUE(PixelsAre(picture, {{200, 0, kWhite},
                                  {200, 39, kBlack},
                                  {200, 19, {108, 156, 213}},  // ring 19 of 20, lit
                                  {200, 20, {95, 143, 200}},   // ring 19 of 20, shaded
                                  {25, 30, {45, 67, 94}}}));   // ring 9, no column reaches it
}

TEST(BackgroundBorder, NoneLeavesThePicture) {
  Bitmap picture = Filled(60, 40, kBorderBase);
  // Copy taken before drawing so kNone can be shown to change no pixel at all, top byte included.
  const Bitmap before = picture;
  DrawBorder(picture, BorderKind::kNone, 6);
  EXPECT_EQ(picture, before);
}

// -- Whole backdrop ----------------------------------------------------------------------------

TEST(BackgroundRender, DefaultsGiveGradientRoundedBorderAndBanner) {
  const BackgroundSettings settings;
  PhotoState photo;
  TitleText title;
  title.capitalHeight = 20;
  // A capital height of 20 puts the banner rows 9..33 inside the 6-pixel border: 6 + 3 = 9 at the
  // top and 9 + 20 + 4 = 33 at the bottom. This is the same rectangle BannerRectangle yields in
  // the banner tests.
  const Bitmap picture = RenderBackground(settings, photo, nullptr, title);
  ASSERT_EQ(picture.width, 440);
  ASSERT_EQ(picture.height, 320);
  EXPECT_TRUE(PixelsAre(picture, {{0, 0, kWhite},
                                  {439, 319, kBlack},
                                  {200, 200, {245, 243, 233}},    // background, t = 200 / 320
                                  {9, 9, {0, 153, 255}},          // banner start at its left
                                  {430, 33, {180, 226, 255}},     // banner end at its right
                                  {200, 34, {250, 250, 250}}}));  // just below the banner
}

// Out-of-range sizes are held to the slider limits before drawing: at most 800 wide and at least
// 40 high. A reported borderSize of 6 means the default thickness survives the 40-pixel height,
// whose limit is 20.
TEST(BackgroundRender, SizeHeldToTheSliders) {
  BackgroundSettings settings;
  settings.width = 5000;
  settings.height = -3;
  PhotoState photo;
  const Backdrop backdrop = RenderBackdrop(settings, photo, nullptr, 10);
  EXPECT_EQ(backdrop.picture.width, 800);
  EXPECT_EQ(backdrop.picture.height, 40);
  EXPECT_EQ(backdrop.borderSize, 6);
}

}  // namespace
}  // namespace corvale::core
