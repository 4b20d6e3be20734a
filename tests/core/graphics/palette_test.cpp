/*
 * Checks how stored palettes are read. ParsePaletteEntry turns a digit string into a colour, three
 * digits per channel. LoadClrPal clamps the index it is given in place and returns 35 colours.
 * PaletteEntries exposes the raw strings, and NextPaletteIndex and PreviousPaletteIndex step the
 * arrows through the palettes with wrapping.
 */
#include "core/graphics/palette.h"

#include <gtest/gtest.h>

#include <string>

#include "background_testgrid.h"

namespace corvale::core {
namespace {

struct EntryCase {
  const char* entry;
  RgbColour expected;
};

class PaletteEntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(PaletteEntryTest, ThreeGroupsOfThreeDigits) {
  EXPECT_EQ(ParsePaletteEntry(GetParam().entry), GetParam().expected)
      << "\"" << GetParam().entry << "\"";
}

// Each channel reads its own three-character group. "12a045067" splits into "12a", "045" and
// "067", and the "a" ends the first number at 12. A missing group gives 0, as in "2552". Any value
// above 255 (300, 256, 999) becomes 255, and characters after the ninth are ignored. A group that
// starts with a non-digit reads as 0.
INSTANTIATE_TEST_SUITE_P(
    Entries, PaletteEntryTest,
    ::testing::Values(EntryCase{"064000000", {64, 0, 0}}, EntryCase{"153102000", {153, 102, 0}},
                      EntryCase{"25525564", {255, 255, 64}},  // short last group
                      EntryCase{"2552", {255, 2, 0}}, EntryCase{"", {0, 0, 0}},
                      EntryCase{"12a045067", {12, 45, 67}},  // a group stops at a non-digit
                      EntryCase{"x00y00z00", {0, 0, 0}}, EntryCase{"-01+02 03", {0, 0, 0}},
                      EntryCase{"999300256", {255, 255, 255}},  // above 255 is 255
                      EntryCase{"001002003999", {1, 2, 3}}));   // extra digits ignored

struct PaletteCase {
  int requested;
  int shown;
  RgbColour first;
  RgbColour fourteenth;
  RgbColour last;
};

class LoadClrPalTest : public ::testing::TestWithParam<PaletteCase> {};

// The index is passed by reference and rewritten to the palette actually loaded; colours[34] is
// the last entry, so a palette has 35 colours.
TEST_P(LoadClrPalTest, ClampsTheIndexAndReadsThePalette) {
  const PaletteCase& c = GetParam();
  int index = c.requested;
  const ColourPalette colours = LoadClrPal(index);
  EXPECT_EQ(index, c.shown);
  EXPECT_EQ(colours[0], c.first);
  EXPECT_EQ(colours[13], c.fourteenth);
  EXPECT_EQ(colours[34], c.last);
}

constexpr RgbColour kBasicFirst{64, 0, 0};
constexpr RgbColour kBasicFourteenth{255, 255, 64};
constexpr RgbColour kBasicLast{255, 128, 255};

// Index 7 is clamped to 5 and -3 to 0. Indices 4 and 5 load the same colours as 0, as the next
// test checks in full.
INSTANTIATE_TEST_SUITE_P(
    Palettes, LoadClrPalTest,
    ::testing::Values(PaletteCase{0, 0, kBasicFirst, kBasicFourteenth, kBasicLast},
                      PaletteCase{1, 1, {153, 102, 0}, {0, 131, 215}, {128, 128, 128}},
                      PaletteCase{2, 2, {0, 0, 32}, {183, 219, 247}, {138, 240, 197}},
                      PaletteCase{3, 3, {162, 74, 15}, {249, 218, 145}, {210, 228, 152}},
                      PaletteCase{4, 4, kBasicFirst, kBasicFourteenth, kBasicLast},
                      PaletteCase{5, 5, kBasicFirst, kBasicFourteenth, kBasicLast},
                      PaletteCase{7, 5, kBasicFirst, kBasicFourteenth, kBasicLast},
                      PaletteCase{-3, 0, kBasicFirst, kBasicFourteenth, kBasicLast}));

TEST(Palette, CopiesMatchTheFirstPalette) {
  int first = 0;
  int copy = 4;
  int secondCopy = 5;
  EXPECT_EQ(LoadClrPal(copy), LoadClrPal(first));
  EXPECT_EQ(LoadClrPal(secondCopy), LoadClrPal(first));
}

// Every stored entry is nine digits, but for the one short entry the palette is known for.
TEST(Palette, EntriesAreNineDigits) {
  for (int index = 0; index < kSteppedPalettes; ++index) {
    const auto& entries = PaletteEntries(index);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const std::string_view entry = entries[i];
      const bool odd = index == 0 && i == 13;
      EXPECT_EQ(entry.size(), odd ? 8u : 9u) << "palette " << index << " entry " << i;
      EXPECT_EQ(entry.find_first_not_of("0123456789"), std::string_view::npos) << entry;
    }
  }
}

struct StepCase {
  int from;
  int forward;
  int back;
};

class PaletteArrowTest : public ::testing::TestWithParam<StepCase> {};

// Both directions cycle through 0..3 only. Moving forward from 4 or 5 gives 0; moving back from 4
// gives 3 and from 5 gives 4.
TEST_P(PaletteArrowTest, Wrap) {
  EXPECT_EQ(NextPaletteIndex(GetParam().from), GetParam().forward);
  EXPECT_EQ(PreviousPaletteIndex(GetParam().from), GetParam().back);
}

INSTANTIATE_TEST_SUITE_P(Steps, PaletteArrowTest,
                         ::testing::Values(StepCase{0, 1, 3}, StepCase{1, 2, 0}, StepCase{3, 0, 2},
                                           StepCase{4, 0, 3}, StepCase{5, 0, 4}));

}  // namespace
}  // namespace corvale::core
