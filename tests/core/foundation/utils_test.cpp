/*
 * Tests small helpers: the QBColor palette, red and blue swapping, strict integer parsing, a
 * backwards case-blind search with 1-based positions, and debug output that only shows when
 * CORVALE_DEBUG is set.
 */
#include "core/foundation/utils.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

namespace corvale::core {
namespace {

TEST(Utils, QBColorPalette) {
  struct Case {
    int index;
    std::uint32_t colour;  // red in the lowest byte
  };
  // Indices outside 0 to 15, such as 16, -1 and 255, give black.
  const std::vector<Case> cases = {
      {0, 0x000000},  {1, 0x800000},  {2, 0x008000},  {3, 0x808000},   {4, 0x000080},
      {5, 0x800080},  {6, 0x008080},  {7, 0xC0C0C0},  {8, 0x808080},   {9, 0xFF0000},
      {10, 0x00FF00}, {11, 0xFFFF00}, {12, 0x0000FF}, {13, 0xFF00FF},  {14, 0x00FFFF},
      {15, 0xFFFFFF}, {16, 0x000000}, {-1, 0x000000}, {255, 0x000000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QBColor(c.index), c.colour) << c.index;
  }
}

TEST(Utils, SwapRedBlue) {
  EXPECT_EQ(SwapRedBlue(0x00123456), 0x00563412u);
  EXPECT_EQ(SwapRedBlue(0xFF123456), 0x00563412u);  // the top byte is cleared
  EXPECT_EQ(SwapRedBlue(SwapRedBlue(0x00ABCDEF)), 0x00ABCDEFu);
}

TEST(Utils, IsNumericAndNumericValue) {
  struct Case {
    const char* text;
    bool numeric;
    std::int32_t value;
  };
  // Only an optional sign followed by digits counts, with no spaces or second sign, and the value
  // must fit in 32 bits. So "2147483648" fails while "-2147483648" passes, and NumericValue gives
  // 0 whenever the text is not numeric.
  const std::vector<Case> cases = {
      {"", false, 0},
      {"12a", false, 0},
      {"2147483648", false, 0},
      {"-5", true, -5},
      {"2009", true, 2009},
      {"+7", true, 7},
      {"0", true, 0},
      {"007", true, 7},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, INT32_MIN},
      {"-2147483649", false, 0},
      {"99999999999999999999", false, 0},
      {"-", false, 0},
      {"+", false, 0},
      {" 5", false, 0},
      {"5 ", false, 0},
      {"1.5", false, 0},
      {"--1", false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsNumeric(c.text), c.numeric) << '"' << c.text << '"';
    EXPECT_EQ(NumericValue(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(Utils, LastPosSearchesBackwardsBeforeStart) {
  struct Case {
    int start;
    const char* text;
    const char* pattern;
    int position;
  };
  // Positions count from 1, and 0 means no match. A start of -1 searches from the end, so in
  // "a.b.c" the dot at 4 is found. Other negative starts, a start of 0, or an empty text or
  // pattern give 0, and a start past the end acts like -1.
  const std::vector<Case> cases = {
      {-1, "a.b.c", ".", 4},
      {4, "a.b.c", ".", 2},
      {2, "a.b.c", ".", 0},  // the position must lie before start
      {-1, "abc.", ".", 0},  // so a match on the last character is not found from the end
      {-1, "X:\\Dir\\File.EXE", "\\", 7},
      {-1, "Setup.EXE.exe", ".ExE", 10},  // case does not matter
      {10, "Setup.EXE.exe", ".ExE", 6},
      {-1, "abcabc", "abc", 4},
      {4, "abcabc", "abc", 1},
      {100, "abcabc", "abc", 4},
      {-1, "abc", "", 0},
      {-1, "", ".", 0},
      {0, "a.b", ".", 0},
      {-5, "a.b", ".", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LastPos(c.start, c.text, c.pattern), c.position)
        << c.start << " \"" << c.text << "\" \"" << c.pattern << '"';
  }
}

TEST(Utils, DebugPrintOnlyWhenAskedFor) {
  ::unsetenv("CORVALE_DEBUG");
  ::testing::internal::CaptureStderr();
  DebugPrint("quiet");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

  ::setenv("CORVALE_DEBUG", "1", 1);
  ::testing::internal::CaptureStderr();
  // Given text, the number is left out; given empty text, the number is printed instead, and
  // QBColor logs its own line.
  DebugPrint("Menu loaded", 5);
  DebugPrint("", -42);
  QBColor(3);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "**** Menu loaded ****\n**** -42 ****\n**** QBColor Called for: 3 ****\n");
  ::unsetenv("CORVALE_DEBUG");
}

}  // namespace
}  // namespace corvale::core
