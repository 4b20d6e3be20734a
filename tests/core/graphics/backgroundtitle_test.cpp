/*
 * Checks where a background title is placed, how its shadow darkens the picture and how the title
 * is drawn. The TitlePosition cases vary alignment, banner border and box. The DarkenUnderShadow
 * cases show that only the shadow bitmap's blue channel sets the darkening and that the area is
 * cut to the picture. DrawTitle runs with BlockTitle, whose draw paints a solid block and can
 * record each colour it is given, so the tests see both the pixels and the order of calls. The
 * last tests compare RenderBackground with RenderBackdrop followed by DrawTitle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "background_testgrid.h"
#include "core/graphics/background.h"

namespace corvale::core {
namespace {

using testing::Filled;
using testing::PixelsAre;

// -- Position ----------------------------------------------------------------------------------

struct PositionCase {
  // Becomes the generated test's name suffix, so each case needs a unique name made of letters and
  // digits.
  const char* name;
  TitleAlignment alignment;
  bool bannerBorder;
  bool createBox;
  int pictureWidth;
  int textWidth;
  TitlePoint expected;
};

class TitlePositionTest : public ::testing::TestWithParam<PositionCase> {};

TEST_P(TitlePositionTest, FromAlignmentBorderAndBox) {
  const PositionCase& c = GetParam();
  BackgroundSettings settings;
  settings.titleAlignment = c.alignment;
  settings.bannerBorder = c.bannerBorder;
  settings.createBox = c.createBox;
  // Thickness is 3 in every case. LeftBorder moves y from 11 to 14 by it, and LeftBox also moves x
  // from 15 to 18. BoxWithoutBorder stays at (15, 11), so the box shifts x only when the border is
  // on.
  settings.bannerBorderThickness = 3;
  EXPECT_EQ(TitlePosition(settings, c.pictureWidth, 6, c.textWidth), c.expected);
}

// Center: (440 - 101) / 2 = 169, with the half dropped. Right: 327 + 100 = 427, so the title ends
// 13 pixels short of the 440-wide picture.
INSTANTIATE_TEST_SUITE_P(
    Cases, TitlePositionTest,
    ::testing::Values(
        PositionCase{"Left", TitleAlignment::kLeft, false, false, 440, 100, {15, 11}},
        PositionCase{"Center", TitleAlignment::kCenter, false, false, 440, 101, {169, 11}},
        // A title wider than the picture: (100 - 151) div 2 rounds toward zero.
        PositionCase{"CenterTooWide", TitleAlignment::kCenter, false, false, 100, 151, {-25, 11}},
        PositionCase{"Right", TitleAlignment::kRight, false, false, 440, 100, {327, 11}},
        PositionCase{"LeftBorder", TitleAlignment::kLeft, true, false, 440, 100, {15, 14}},
        PositionCase{"LeftBox", TitleAlignment::kLeft, true, true, 440, 100, {18, 14}},
        PositionCase{"RightBox", TitleAlignment::kRight, true, true, 440, 100, {330, 14}},
        PositionCase{"BoxWithoutBorder", TitleAlignment::kLeft, false, true, 440, 100, {15, 11}}),
    [](const auto& param) { return std::string(param.param.name); });

// -- Shadow darkening --------------------------------------------------------------------------

constexpr RgbColour kGround{200, 200, 200};

// On ground 200, shadow blue 0 gives 132 and blue 128 gives 166, while blue 255 leaves the ground
// as it is. Red and green are 0 in all three pixels, so only blue differs. White shadow pixels,
// such as the one at (7, 2), change nothing.
TEST(TitleShadow, BlueOfTheShadowSetsTheDarkening) {
  Bitmap picture = Filled(8, 4, kGround);
  Bitmap shadow = Filled(8, 4, {255, 255, 255});
  shadow.At(2, 1) = RgbPixel({0, 0, 0});
  shadow.At(3, 1) = RgbPixel({0, 0, 128});
  shadow.At(4, 1) = RgbPixel({0, 0, 255});  // only blue counts
  shadow.At(1, 1) = RgbPixel({0, 0, 0});    // left of the area
  shadow.At(2, 3) = RgbPixel({0, 0, 0});    // below the area
  // The untouched pixels at (1, 1) and (2, 3) show that, with these arguments, the area begins at
  // column 2 and ends above row 3.
  DarkenUnderShadow(picture, shadow, 2, 0, 2);
  EXPECT_TRUE(PixelsAre(picture, {{2, 1, {132, 132, 132}},
                                  {3, 1, {166, 166, 166}},
                                  {4, 1, kGround},
                                  {7, 2, kGround},
                                  {1, 1, kGround},
                                  {2, 3, kGround}}));
}

TEST(TitleShadow, AreaOutsideThePictureIsCut) {
  Bitmap picture = Filled(5, 5, kGround);
  const Bitmap shadow = Filled(5, 5, {0, 0, 0});
  // The negative -3 and the large 40 are both cut to the 5 x 5 picture. (0, 3) and (4, 4) darken
  // but (4, 2) does not, so darkening starts at row 3 and reaches the right and bottom edges.
  DarkenUnderShadow(picture, shadow, -3, 3, 40);
  EXPECT_TRUE(
      PixelsAre(picture, {{0, 3, {132, 132, 132}}, {4, 4, {132, 132, 132}}, {4, 2, kGround}}));
}

// -- Drawing the title -------------------------------------------------------------------------

// Stands in for the editor's text drawing: a solid block of the measured size.
TitleText BlockTitle(int width, int height, std::vector<RgbColour>* colours = nullptr) {
  TitleText title;
  title.width = width;
  title.height = height;
  // Equal to the full height; the last test passes this value to RenderBackdrop.
  title.capitalHeight = height;
  // The block is clipped only at the picture's right and bottom edges. When colours is set, each
  // call appends its colour, so tests can check how many draws happen and in what order.
  title.draw = [width, height, colours](Bitmap& picture, int x, int y, RgbColour colour) {
    if (colours != nullptr) colours->push_back(colour);
    for (int row = y; row < y + height && row < picture.height; ++row) {
      for (int column = x; column < x + width && column < picture.width; ++column) {
        picture.At(column, row) = RgbPixel(colour);
      }
    }
  };
  return title;
}

constexpr RgbColour kTitle{10, 20, 30};

// Sets only the title colour, the shadow switch and a shadow depth of 2. Alignment and border keep
// their defaults, which the next test shows place the title at (9, 5).
BackgroundSettings TitleOnly(bool shadow) {
  BackgroundSettings settings;
  settings.titleColour = kTitle;
  settings.titleShadow = shadow;
  settings.shadowDepth = 2;
  return settings;
}

TEST(TitleDraw, WithoutShadowOnlyTheTitle) {
  Bitmap picture = Filled(60, 40, kGround);
  std::vector<RgbColour> colours;
  DrawTitle(picture, TitleOnly(false), 0, BlockTitle(10, 8, &colours));
  // Left aligned without a border: (9, 5).
  EXPECT_TRUE(PixelsAre(
      picture,
      {{9, 5, kTitle}, {18, 12, kTitle}, {19, 12, kGround}, {9, 13, kGround}, {20, 14, kGround}}));
  // A single colour means draw ran once, for the title alone, with no shadow pass.
  EXPECT_EQ(colours, std::vector<RgbColour>{kTitle});
}

TEST(TitleDraw, ShadowDarkensBelowAndRightOfTheTitle) {
  Bitmap picture = Filled(60, 40, kGround);
  std::vector<RgbColour> colours;
  // With depth 2, the shadow block is the title block moved 2 right and 2 down, from (9, 5) to
  // (11, 7).
  DrawTitle(picture, TitleOnly(true), 0, BlockTitle(10, 8, &colours));
  // Shadow block at (11, 7), 10 x 8: columns 11..20, rows 7..14.
  EXPECT_TRUE(PixelsAre(picture, {{12, 10, kTitle},           // the title covers it
                                  {19, 13, {132, 132, 132}},  // shadow beside the title
                                  {20, 14, {132, 132, 132}},  // shadow's last pixel
                                  {21, 10, kGround},          // white in the shadow picture
                                  {10, 14, kGround},          // left of the shadow
                                  {11, 15, kGround},          // below the shadow
                                  {20, 6, kGround}}));        // above it
  // The order shows the shadow is drawn first, in black, and the title is drawn afterwards in its
  // own colour.
  EXPECT_EQ(colours, (std::vector<RgbColour>{{0, 0, 0}, kTitle}));
}

TEST(TitleDraw, FullRenderPlacesTheTitleInsideBorderAndBanner) {
  BackgroundSettings settings;
  settings.backgroundKind = BackgroundKind::kSingle;
  settings.singleColour = kGround;
  settings.bannerKind = BannerKind::kSingle;
  settings.bannerBorder = true;
  settings.createBox = true;
  settings.bannerBorderThickness = 2;
  settings.titleColour = kTitle;
  PhotoState photo;
  const Bitmap picture = RenderBackground(settings, photo, nullptr, BlockTitle(10, 8));
  // s = 6, k = 2: title at (6 + 9 + 2, 6 + 5 + 2), banner from (11, 11).
  EXPECT_TRUE(PixelsAre(picture, {{17, 13, kTitle},
                                  {16, 13, {0, 102, 204}},
                                  {17, 12, {0, 102, 204}},
                                  {11, 11, {0, 102, 204}},
                                  {10, 10, {51, 51, 102}}}));
}

// Drawing the title alone on the backdrop, offset by backdrop.borderSize, must give exactly the
// picture that a full render gives for a centred, shadowed title.
TEST(TitleDraw, TitleAloneRedrawsOnTheBackdrop) {
  BackgroundSettings settings;
  settings.titleShadow = true;
  settings.shadowDepth = 3;
  settings.titleAlignment = TitleAlignment::kCenter;
  PhotoState photo;
  const TitleText title = BlockTitle(40, 12);
  Backdrop backdrop = RenderBackdrop(settings, photo, nullptr, title.capitalHeight);
  DrawTitle(backdrop.picture, settings, backdrop.borderSize, title);
  EXPECT_EQ(backdrop.picture, RenderBackground(settings, photo, nullptr, title));
}

}  // namespace
}  // namespace corvale::core
