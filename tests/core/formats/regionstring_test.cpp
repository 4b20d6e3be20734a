/*
 * Checks the text form of a window region. BuildRegionString turns a bitmap's see-through pixels
 * into a size followed by runs per row, ParseRegionString reads that text back into a RegionShape,
 * and RegionMask turns the shape into one byte per pixel. Picture and MaskRows convert between
 * character grids and pixels, so cases read as pictures. The last test builds random backgrounds
 * and checks that building, parsing and masking together give back exactly the pixels that are not
 * see-through.
 */
#include "core/formats/regionstring.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/formats/menufile.h"
#include "support/menu_fixtures.h"

namespace corvale::core {
namespace {

using testing::menus::Noise;
using testing::menus::SeeThroughPixel;

// A picture from rows of characters: '.' see-through for the palette index, anything else not.
Bitmap Picture(const std::vector<std::string>& rows, int paletteIndex) {
  // The width comes from the first row, so every row must be at least that long.
  Bitmap picture(static_cast<int>(rows.empty() ? 0 : rows[0].size()),
                 static_cast<int>(rows.size()));
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      picture.At(x, y) = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '.'
                             ? SeeThroughPixel(paletteIndex)
                             : PixelValue(10, 20, 30);
    }
  }
  return picture;
}

// The mask as rows of characters, so a failure shows the grid.
std::vector<std::string> MaskRows(const std::vector<std::uint8_t>& mask, int width, int height) {
  std::vector<std::string> rows;
  for (int y = 0; y < height; ++y) {
    std::string row;
    for (int x = 0; x < width; ++x) {
      // A nonzero mask byte is a kept pixel and shows as #. Zero is cut out and shows as a dot.
      row += mask[static_cast<std::size_t>(y * width + x)] != 0 ? '#' : '.';
    }
    rows.push_back(row);
  }
  return rows;
}

struct BuildCase {
  const char* name;
  std::vector<std::string> rows;
  int paletteIndex;
  std::string expected;
};

// Names the case in test names, listings and failure messages.
void PrintTo(const BuildCase& c, std::ostream* os) { *os << c.name; }

class BuildRegionStringTest : public ::testing::TestWithParam<BuildCase> {};

TEST_P(BuildRegionStringTest, GivesTheRunsOfTheSeeThroughPixels) {
  const BuildCase& c = GetParam();
  EXPECT_EQ(BuildRegionString(Picture(c.rows, c.paletteIndex), c.paletteIndex), c.expected);
}

// The text is four-digit width and height, then start and end pairs of half-open runs. The first
// row's runs follow the size directly, and Y plus a 1-based row number starts any later row, as in
// Y0002. A fully opaque picture gives just the size, and a palette index of 0 or below gives NULL.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuildRegionStringTest,
    ::testing::Values(
        BuildCase{"LeftColumn", {".##", ".##"}, 10, "0003000200000001Y000200000001"},
        BuildCase{"FullyOpaque", {"###", "###"}, 10, "00030002"},
        BuildCase{"NoColourChosen", {".##", ".##"}, 0, "NULL"},
        BuildCase{"NegativeIndex", {".##"}, -3, "NULL"},
        BuildCase{"SeveralRunsInARow", {".#..#."}, 4, "00060001000000010002000400050006"},
        BuildCase{"FirstRowOpaque",
                  {"####", "#..#", "####", "...."},
                  12,
                  "00040004Y000200010003Y000400000004"},
        BuildCase{"WholePictureSeeThrough", {"..", ".."}, 15, "0002000200000002Y000200000002"},
        BuildCase{"EmptyPicture", {}, 10, "00000000"}),
    ::testing::PrintToStringParamName());

TEST(BuildRegionString, ComparesAllFourBytesOfAPixel) {
  Bitmap picture(2, 1, SeeThroughPixel(10));
  // The low three bytes still match the see-through value, so only the fourth byte makes this
  // pixel opaque.
  picture.At(1, 0) |= 0x01000000u;  // same colour, different fourth byte
  EXPECT_EQ(BuildRegionString(picture, 10), "0002000100000001");
}

TEST(BuildRegionString, IndexOutsideThePaletteMakesBlackSeeThrough) {
  Bitmap picture(3, 1, PixelValue(0, 0, 0));
  picture.At(2, 0) = PixelValue(0, 0, 1);
  // Index 16 falls outside the palette, so plain black is treated as see-through and the run
  // covers pixels 0 and 1 only.
  EXPECT_EQ(BuildRegionString(picture, 16), "0003000100000002");
}

struct ParseCase {
  const char* name;
  std::string text;
  bool valid;
  int width;
  int height;
  std::vector<RegionRun> runs;
};

// Names the case in test names, listings and failure messages.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class ParseRegionStringTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseRegionStringTest, ReadsWhatThePlayerReads) {
  const ParseCase& c = GetParam();
  const RegionShape shape = ParseRegionString(c.text);
  EXPECT_EQ(shape.valid, c.valid);
  EXPECT_EQ(shape.width, c.width);
  EXPECT_EQ(shape.height, c.height);
  EXPECT_EQ(shape.runs, c.runs);
}

// A bad or short size, or NULL in either case, makes the shape invalid. After a valid size,
// parsing stops at a cut run, a letter or a doubled Y but keeps the runs already read. An end past
// the width is clamped (9999 becomes 3), while runs starting past the width, empty runs, backwards
// runs, and rows 0 or above the height are dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseRegionStringTest,
    ::testing::Values(
        ParseCase{
            "LeftColumn", "0003000200000001Y000200000001", true, 3, 2, {{0, 0, 1}, {1, 0, 1}}},
        ParseCase{"SizeOnly", "00030002", true, 3, 2, {}},
        ParseCase{"UpperNull", "NULL", false, 0, 0, {}},
        ParseCase{"LowerNull", "null", false, 0, 0, {}}, ParseCase{"Empty", "", false, 0, 0, {}},
        ParseCase{"SizeCutShort", "0003000", false, 0, 0, {}},
        ParseCase{"SizeNotDigits", "00x30002", false, 0, 0, {}},
        ParseCase{"CutInsideARun", "000300020000000", true, 3, 2, {}},
        ParseCase{"CutAfterARun", "0003000200000001Y00", true, 3, 2, {{0, 0, 1}}},
        ParseCase{"LetterInARun", "000300020000000100a10002", true, 3, 2, {{0, 0, 1}}},
        ParseCase{"SecondMarkerInARow", "00030002YY0010000", true, 3, 2, {}},
        ParseCase{"OneCharacterLeftOver", "00030002000000010", true, 3, 2, {{0, 0, 1}}},
        ParseCase{"RunEndClampedToWidth", "0003000200019999", true, 3, 2, {{0, 1, 3}}},
        ParseCase{"RunBeyondWidthDropped", "000300020003000500010002", true, 3, 2, {{0, 1, 2}}},
        ParseCase{"RowBeyondHeightDropped",
                  "00030002Y000300000001Y000200010002",
                  true,
                  3,
                  2,
                  {{1, 1, 2}}},
        ParseCase{"RowZeroDropped", "00030002Y000000000001", true, 3, 2, {}},
        ParseCase{"EmptyRunDropped", "0003000200020002", true, 3, 2, {}},
        ParseCase{"BackwardsRunDropped", "0003000200020001", true, 3, 2, {}}),
    ::testing::PrintToStringParamName());

TEST(RegionMask, TogglesEveryRunAgainstTheRectangle) {
  // The runs [0,2), [1,3) and [2,4) on row 1 toggle pixels 0 and 3 once, leaving them cut out.
  // Pixels 1 and 2 are toggled twice and so stay kept.
  RegionShape shape = ParseRegionString("00040002000000020001000300020004Y000200000004");
  ASSERT_TRUE(shape.valid);
  // Row 1: [0,2), [1,3), [2,4) overlap; row 2: all of it.
  EXPECT_EQ(MaskRows(RegionMask(shape), 4, 2), (std::vector<std::string>{".##.", "...."}));
}

TEST(RegionMask, IsEmptyForAShapeThatIsNotValid) {
  EXPECT_TRUE(RegionMask(ParseRegionString("NULL")).empty());
}

// The player's shape of a saved background is exactly the background less its see-through
// pixels, whatever the pattern.
TEST(RegionMask, AgreesWithTheSeeThroughPixelsOfRandomBackgrounds) {
  Noise noise(4242);
  for (int round = 0; round < 200; ++round) {
    const int width = 1 + noise.Below(17);
    const int height = 1 + noise.Below(9);
    // The index is never 0, because 0 yields NULL and the shape would not be valid.
    const int paletteIndex = 1 + noise.Below(15);
    const int density = noise.Below(100);
    Bitmap picture(width, height);
    for (auto& pixel : picture.pixels) {
      // A pixel is see-through when its draw falls under the round's density. Otherwise it is an
      // opaque pixel whose first channel varies.
      pixel = noise.Below(100) < density
                  ? SeeThroughPixel(paletteIndex)
                  : PixelValue(static_cast<std::uint8_t>(noise.Below(256)), 1, 2);
    }
    const std::string text = BuildRegionString(picture, paletteIndex);
    const RegionShape shape = ParseRegionString(text);
    ASSERT_TRUE(shape.valid) << text;
    ASSERT_EQ(shape.width, width);
    ASSERT_EQ(shape.height, height);
    std::vector<std::uint8_t> expected;
    for (std::uint32_t pixel : picture.pixels) {
      // The expected mask uses 1 for kept pixels and 0 for see-through ones, the same convention
      // RegionMask uses.
      expected.push_back(pixel == SeeThroughPixel(paletteIndex) ? 0 : 1);
    }
    ASSERT_EQ(MaskRows(RegionMask(shape), width, height), MaskRows(expected, width, height))
        << "round " << round << ": " << text;
  }
}

}  // namespace
}  // namespace corvale::core
