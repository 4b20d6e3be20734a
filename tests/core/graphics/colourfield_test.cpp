/*
 * Checks the hue strip, the colour field built around it, the grey ramp, the saturation mix and
 * colour picking. HueStripColour maps a column to a colour in 60-column segments, with black past
 * column 359. BuildColourField gives a 380 x 209 picture with the strip unshaded on row 104,
 * shading toward white above it and black below it. MixSaturation blends that field with
 * BuildGreyRamp by a slider position, and PickFieldColour reads from the mixed display with its
 * coordinates held inside the picture.
 */
#include "core/graphics/colourfield.h"

#include <gtest/gtest.h>

#include "background_testgrid.h"

namespace corvale::core {
namespace {

using testing::PixelsAre;

struct HueCase {
  int column;
  RgbColour expected;
};

class HueStripTest : public ::testing::TestWithParam<HueCase> {};

TEST_P(HueStripTest, SegmentEndsAndMiddles) {
  EXPECT_EQ(HueStripColour(GetParam().column), GetParam().expected)
      << "column " << GetParam().column;
}

INSTANTIATE_TEST_SUITE_P(Columns, HueStripTest,
                         ::testing::Values(HueCase{0, {255, 4, 0}},     // s(0) = 4.25
                                           HueCase{59, {255, 255, 0}},  // s(59) = 255
                                           HueCase{60, {250, 255, 0}},  // d(0) = 250.75
                                           HueCase{90, {123, 255, 0}},  // d(30) = 123.25
                                           HueCase{119, {0, 255, 0}},   // d(59) = 0
                                           HueCase{120, {0, 255, 4}}, HueCase{179, {0, 255, 255}},
                                           HueCase{180, {0, 250, 255}}, HueCase{239, {0, 0, 255}},
                                           HueCase{240, {4, 0, 255}}, HueCase{299, {255, 0, 255}},
                                           HueCase{300, {255, 0, 250}}, HueCase{359, {255, 0, 0}},
                                           HueCase{360, {0, 0, 0}}));

// Columns 361..379 hold grey 128 on the strip row, and column 360 is black there and at the top
// and bottom rows.
TEST(ColourField, CornersStripAndMiddleRow) {
  const Bitmap field = BuildColourField();
  ASSERT_EQ(field.width, 380);
  ASSERT_EQ(field.height, 209);
  // e = 105: row 104 is the unshaded strip, row 0 nearly white, row 208 nearly black.
  EXPECT_TRUE(PixelsAre(field, {{0, 104, {255, 4, 0}},
                                {90, 104, {123, 255, 0}},
                                {359, 104, {255, 0, 0}},
                                {360, 104, {0, 0, 0}},
                                {361, 104, {128, 128, 128}},
                                {379, 104, {128, 128, 128}},
                                {0, 0, {255, 252, 252}},
                                {379, 0, {253, 253, 253}},
                                {360, 0, {252, 252, 252}},
                                {0, 208, {2, 0, 0}},
                                {379, 208, {1, 1, 1}},
                                {360, 208, {0, 0, 0}}}));
}

// The ramp's top row is 253 across the width, the middle row is 126 at column 200, and the bottom
// row is black.
TEST(ColourField, GreyRampRunsDownToBlack) {
  const Bitmap ramp = BuildGreyRamp();
  EXPECT_TRUE(PixelsAre(ramp, {{0, 0, {253, 253, 253}},
                               {379, 0, {253, 253, 253}},
                               {200, 104, {126, 126, 126}},
                               {0, 208, {0, 0, 0}},
                               {379, 208, {0, 0, 0}}}));
}

struct SaturationCase {
  int position;
  RgbColour atStripStart;  // pixel (0, 104)
};

class SaturationTest : public ::testing::TestWithParam<SaturationCase> {};

TEST_P(SaturationTest, MixesFieldAndGrey) {
  const Bitmap display = MixSaturation(BuildColourField(), BuildGreyRamp(), GetParam().position);
  EXPECT_TRUE(PixelsAre(display, {{0, 104, GetParam().atStripStart}}));
}

// 150 gives the same result as 100, and -5 the same as 0, so the position is held to 0..100. At
// 50, {255, 4, 0} and {126, 126, 126} mix to (255 + 126) / 2 = 190.5 -> 190, 65 and 63, with the
// halves dropped.
INSTANTIATE_TEST_SUITE_P(Positions, SaturationTest,
                         ::testing::Values(SaturationCase{100, {255, 4, 0}},
                                           SaturationCase{150, {255, 4, 0}},  // slider limit
                                           SaturationCase{50, {190, 65, 63}},
                                           SaturationCase{0, {126, 126, 126}},
                                           SaturationCase{-5, {126, 126, 126}}));

// The ends of the range return the inputs unchanged, pixel for pixel.
TEST(ColourField, FullSaturationShowsTheFieldAndNoneTheRamp) {
  const Bitmap field = BuildColourField();
  const Bitmap ramp = BuildGreyRamp();
  EXPECT_EQ(MixSaturation(field, ramp, 100), field);
  EXPECT_EQ(MixSaturation(field, ramp, 0), ramp);
}

// The expected colours show each coordinate is clamped: x = -20 reads column 0, x = 380 reads
// column 379 (grey 128), y = 500 reads row 208, and y = -1 reads row 0.
TEST(ColourField, PickHoldsThePointerToTheField) {
  const Bitmap display = MixSaturation(BuildColourField(), BuildGreyRamp(), 100);
  EXPECT_EQ(PickFieldColour(display, 0, 104), (RgbColour{255, 4, 0}));
  EXPECT_EQ(PickFieldColour(display, -20, 104), (RgbColour{255, 4, 0}));
  EXPECT_EQ(PickFieldColour(display, 380, 104), (RgbColour{128, 128, 128}));
  EXPECT_EQ(PickFieldColour(display, 360, 500), (RgbColour{0, 0, 0}));
  EXPECT_EQ(PickFieldColour(display, 0, -1), (RgbColour{255, 252, 252}));
}

}  // namespace
}  // namespace corvale::core
