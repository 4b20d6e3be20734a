// The colour windows' rules that need no window.
#include "editor/dialogs/colours/colourrules.h"

#include <gtest/gtest.h>

#include <QRect>

namespace corvale::editor {
namespace {

// One typed channel text. lastValid is what a refused text falls back to, value is the channel
// that results, beep says whether the entry is signalled, and shown is the text written back into
// the edit.
struct ChannelCase {
  const char* typed;
  int lastValid;
  int value;
  bool beep;
  const char* shown;  // nullptr: the typed text stays
};

class ChannelTextTest : public ::testing::TestWithParam<ChannelCase> {};

TEST_P(ChannelTextTest, ValidLimitedOrRefused) {
  const ChannelCase& c = GetParam();
  const ChannelEntry entry = CheckChannelText(c.typed, c.lastValid);
  EXPECT_EQ(entry.value, c.value);
  EXPECT_EQ(entry.beep, c.beep);
  // A rewrite is expected exactly when the case names a text to show.
  EXPECT_EQ(entry.rewrite, c.shown != nullptr);
  if (c.shown != nullptr) {
    EXPECT_EQ(entry.shown, c.shown);
  }
}

// Digits from 0 to 255 stand, leading zeros and a plus sign included. Larger numbers, even one too
// big for any int, are limited to 255, and negatives to 0, both with a beep and a rewrite; "-0" is
// plain 0. Anything that is not a whole integer, including the empty text, a lone sign, a leading
// space or a decimal point, keeps lastValid and beeps.
INSTANTIATE_TEST_SUITE_P(
    Texts, ChannelTextTest,
    ::testing::Values(
        ChannelCase{"0", 7, 0, false, nullptr}, ChannelCase{"255", 7, 255, false, nullptr},
        ChannelCase{"007", 1, 7, false, nullptr}, ChannelCase{"+12", 1, 12, false, nullptr},
        ChannelCase{"256", 7, 255, true, "255"}, ChannelCase{"300", 7, 255, true, "255"},
        ChannelCase{"99999999999999999999", 7, 255, true, "255"},
        ChannelCase{"-1", 7, 0, true, "0"}, ChannelCase{"-300", 7, 0, true, "0"},
        ChannelCase{"-0", 7, 0, false, nullptr}, ChannelCase{"x", 42, 42, true, "42"},
        ChannelCase{"", 42, 42, true, "42"}, ChannelCase{"-", 42, 42, true, "42"},
        ChannelCase{"12a", 42, 42, true, "42"}, ChannelCase{" 12", 42, 42, true, "42"},
        ChannelCase{"1.5", 42, 42, true, "42"}));

// Starting from -1, before any slot is used, each call gives the next of seven slots, 0 to 6, and
// wraps to 0 after 6.
TEST(CustomSlots, AddFillsFromTheFirstAndWrapsAfterTheSeventh) {
  int slot = -1;
  std::vector<int> filled;
  for (int i = 0; i < 9; ++i) filled.push_back(slot = NextCustomSlot(slot));
  EXPECT_EQ(filled, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 0, 1}));
}

// The levels follow 255 x (6 - k) / 6 with the fraction dropped: k = 1 gives 212.5, so 212, and k
// = 3 gives 127.5, so 127.
TEST(CustomSlots, ResetAllGivesGreysFromWhiteToBlack) {
  const auto greys = ResetAllGreys();
  const int levels[] = {255, 212, 170, 127, 85, 42, 0};
  for (int k = 0; k < kCustomColourSlots; ++k) {
    EXPECT_EQ(greys[static_cast<std::size_t>(k)], qRgb(levels[k], levels[k], levels[k])) << k;
  }
}

struct SwatchCase {
  int number;
  QRect place;
};

class SwatchPlaceTest : public ::testing::TestWithParam<SwatchCase> {};

// Swatches are 19 x 16, in columns of five stepping 19 down and 22 across from (3, 3). Swatch 5 is
// at y 3 + 4 x 19 = 79, and swatch 35, in the seventh column, is at x 3 + 6 x 22 = 135. Custom
// swatches 36 to 42 form a row of seven at y 103, and numbers outside 1 to 42 have no place.
TEST_P(SwatchPlaceTest, ColumnsOfFiveThenTheCustomRow) {
  const SwatchCase& c = GetParam();
  EXPECT_EQ(SwatchRect(c.number), c.place);
  if (!c.place.isEmpty()) {
    // SwatchAt maps both corners of the rectangle back to the swatch number.
    EXPECT_EQ(SwatchAt(c.place.topLeft()), c.number);
    EXPECT_EQ(SwatchAt(c.place.bottomRight()), c.number);
    // The gaps between swatches belong to none.
    EXPECT_EQ(SwatchAt(c.place.bottomRight() + QPoint(1, 1)), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, SwatchPlaceTest,
    ::testing::Values(SwatchCase{1, QRect(3, 3, 19, 16)}, SwatchCase{2, QRect(3, 22, 19, 16)},
                      SwatchCase{5, QRect(3, 79, 19, 16)}, SwatchCase{6, QRect(25, 3, 19, 16)},
                      SwatchCase{35, QRect(135, 79, 19, 16)}, SwatchCase{36, QRect(3, 103, 19, 16)},
                      SwatchCase{42, QRect(135, 103, 19, 16)}, SwatchCase{0, QRect()},
                      SwatchCase{43, QRect()}));

TEST(Swatches, AllFitOnTheSwatchPanel) {
  // Checked for every swatch number from 1 to kSwatchCount.
  for (int n = 1; n <= kSwatchCount; ++n) {
    // The selection frame reaches two pixels further.
    EXPECT_TRUE(
        QRect(QPoint(0, 0), kSwatchPanelSize).contains(SwatchRect(n).adjusted(-2, -2, 2, 2)))
        << n;
  }
}

// FindSwatch returns the number of the first swatch, palette or custom row, holding the colour, or
// 0 when none does. With grey customs, 212 grey is custom slot 1, which is swatch 37.
TEST(Swatches, FindsTheFirstSwatchOfAColour) {
  int index = 0;
  const SwatchPalette palette = LoadSwatchPalette(index);
  std::array<QRgb, kCustomColourSlots> customs = ResetAllGreys();
  // "255255128" is the 10th and the 15th entry of the first palette: the 10th is framed.
  EXPECT_EQ(FindSwatch(palette, customs, qRgb(255, 255, 128)), 10);
  EXPECT_EQ(FindSwatch(palette, customs, qRgb(64, 0, 0)), 1);
  // The short entry "25525564" reads as 255, 255, 64.
  EXPECT_EQ(FindSwatch(palette, customs, qRgb(255, 255, 64)), 14);
  EXPECT_EQ(FindSwatch(palette, customs, qRgb(212, 212, 212)), 37);
  EXPECT_EQ(FindSwatch(palette, customs, qRgb(1, 2, 3)), 0);
  // Whatever the fourth byte holds, the colour decides.
  EXPECT_EQ(FindSwatch(palette, customs, qRgb(64, 0, 0) & 0x00FFFFFFu), 1);
}

// LoadSwatchPalette limits the index it is passed, in place: 7 becomes 5 and -3 becomes 0. Indexes
// 0, 4 and 5 load the same colours as the basic palette, and index 1 starts with (153, 102, 0).
TEST(Swatches, PaletteIndexFromTheSettingsIsLimited) {
  int first = 0;
  const SwatchPalette basic = LoadSwatchPalette(first);
  for (auto [stored, limited] : {std::pair{7, 5}, {-3, 0}, {4, 4}, {2, 2}}) {
    int index = stored;
    const SwatchPalette shown = LoadSwatchPalette(index);
    EXPECT_EQ(index, limited) << stored;
    if (limited == 0 || limited >= 4) {
      EXPECT_EQ(shown, basic) << stored;
    }
  }
  int web = 1;
  EXPECT_EQ(LoadSwatchPalette(web)[0], qRgb(153, 102, 0));
}

// Settings store colours with red in the low byte and blue in the third: 0x563412 is red 0x12,
// green 0x34, blue 0x56.
TEST(StoredColours, SettingsKeepRedInTheLowByte) {
  EXPECT_EQ(StoredColourToRgb(0x0000FF), qRgb(255, 0, 0));
  EXPECT_EQ(StoredColourToRgb(0x563412), qRgb(0x12, 0x34, 0x56));
  EXPECT_EQ(RgbToStoredColour(qRgb(0x12, 0x34, 0x56)), 0x563412);
  // A value from a hand-edited file with a fourth byte: the colour is what counts.
  EXPECT_EQ(StoredColourToRgb(static_cast<std::int32_t>(0x7F0000FFu)), qRgb(255, 0, 0));
  // TakeStoredColours converts each stored slot and takes the palette index as given.
  // StoredCustomColoursOf turns the colours back into the same stored values.
  ColourValues values;
  StoredCustomColours stored{0x0000FF, 0x00FF00, 0xFF0000, 0x123456, 0, 0xFFFFFF, 0x808080};
  TakeStoredColours(values, stored, 3);
  EXPECT_EQ(values.customColours[0], qRgb(255, 0, 0));
  EXPECT_EQ(values.customColours[2], qRgb(0, 0, 255));
  EXPECT_EQ(values.colourPaletteIndex, 3);
  EXPECT_EQ(StoredCustomColoursOf(values), stored);
}

struct SeeThroughCase {
  int transparentIndex;
  int row;
};

class SeeThroughRowTest : public ::testing::TestWithParam<SeeThroughCase> {};

// Transparent indexes 9 to 14 map to rows 1 to 6 as index - 8; every other index, -1 and 15
// included, gives row 0.
TEST_P(SeeThroughRowTest, IndexNineToFourteenAreTheColourRows) {
  EXPECT_EQ(SeeThroughRowOf(GetParam().transparentIndex), GetParam().row);
}

INSTANTIATE_TEST_SUITE_P(Indexes, SeeThroughRowTest,
                         ::testing::Values(SeeThroughCase{-1, 0}, SeeThroughCase{0, 0},
                                           SeeThroughCase{8, 0}, SeeThroughCase{9, 1},
                                           SeeThroughCase{12, 4}, SeeThroughCase{14, 6},
                                           SeeThroughCase{15, 0}));

// Row 0 has index -1 and means no transparency. Rows 1 to 6 give index row + 8 and round-trip
// through SeeThroughRowOf; row 5, index 13, is magenta.
TEST(SeeThroughRows, RowsGiveTheirIndexAndColour) {
  const auto& rows = SeeThroughRowTable();
  EXPECT_EQ(SeeThroughIndexOf(0), -1);
  const QRgb colours[] = {qRgb(0, 0, 255), qRgb(0, 255, 0),   qRgb(0, 255, 255),
                          qRgb(255, 0, 0), qRgb(255, 0, 255), qRgb(255, 255, 0)};
  for (int row = 1; row < kSeeThroughRows; ++row) {
    EXPECT_EQ(SeeThroughIndexOf(row), row + 8);
    EXPECT_EQ(SeeThroughRowOf(SeeThroughIndexOf(row)), row);
    EXPECT_EQ(rows[static_cast<std::size_t>(row)].sample, colours[row - 1]) << row;
  }
  EXPECT_STREQ(rows[0].name, "No Transparency");
  EXPECT_STREQ(rows[5].name, "Magenta");
  EXPECT_STREQ(rows[5].description, "RGB(255, 0, 255)");
}

// For each depth from 0 to kMaxShadowDepth, the frame, with its bevel, fits the drop-down. It is 4
// taller than the entry and 9 + 4 wider, or 5 + 4 at depth 0. The entry's centre hits that depth,
// and no two frames overlap. The corner (0, 0) hits no entry, and depth 6 has no rectangle.
TEST(ShadowEntries, FramesFitTheWindowApartFromEachOther) {
  const QRect window(QPoint(0, 0), kShadowDropDownSize);
  for (int depth = 0; depth <= kMaxShadowDepth; ++depth) {
    const QRect entry = ShadowEntryRect(depth);
    const QRect frame = ShadowFrameRect(depth);
    // The bevel lies one pixel outside the frame.
    EXPECT_TRUE(window.contains(frame.adjusted(-1, -1, 1, 1))) << depth;
    EXPECT_EQ(frame.width(), entry.width() + (depth == 0 ? 5 : 9) + 4) << depth;
    EXPECT_EQ(frame.height(), entry.height() + 4) << depth;
    EXPECT_EQ(ShadowEntryAt(entry.center()), depth);
    for (int other = depth + 1; other <= kMaxShadowDepth; ++other) {
      EXPECT_FALSE(frame.intersects(ShadowFrameRect(other))) << depth << " " << other;
    }
  }
  EXPECT_EQ(ShadowEntryAt(QPoint(0, 0)), -1);
  EXPECT_TRUE(ShadowEntryRect(6).isEmpty());
}

struct PlaceCase {
  QRect anchor;
  QSize size;
  QPoint place;
};

class DropDownPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

// On an 800 x 600 screen, anchor (100, 50, 24, 22) gives y = 50 + 22 + 1 = 73. At y 500 the window
// would end at 523 + 154 = 677, past 600, so it goes above: 500 - 1 - 154 = 345. At x 780 it would
// end at 938, so it moves left to 800 - 158 = 642.
TEST_P(DropDownPlaceTest, OnePixelBelowTheAnchorAndOnTheScreen) {
  const QRect screen(0, 0, 800, 600);
  EXPECT_EQ(DropDownPosition(GetParam().anchor, GetParam().size, screen), GetParam().place);
}

INSTANTIATE_TEST_SUITE_P(
    Anchors, DropDownPlaceTest,
    ::testing::Values(
        // Lower-left corner at (100, 72): the window starts one pixel below it.
        PlaceCase{QRect(100, 50, 24, 22), QSize(158, 154), QPoint(100, 73)},
        // No room below: above the anchor, one pixel apart.
        PlaceCase{QRect(100, 500, 24, 22), QSize(158, 154), QPoint(100, 345)},
        // Too far right: moved left onto the screen.
        PlaceCase{QRect(780, 50, 24, 22), QSize(158, 154), QPoint(642, 73)}));

}  // namespace
}  // namespace corvale::editor
