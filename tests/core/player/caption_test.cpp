/*
 * Checks the scrolling title of CaptionRotation and the date test of ExpiryNoticeDue. Each Tick
 * first advances the position. It then shows a window into the title followed by five spaces,
 * repeated; the window is the title length plus six characters wide.
 */
#include "core/player/caption.h"

#include <gtest/gtest.h>

namespace corvale::core {
namespace {

TEST(CaptionRotation, RotatesTheTitleWithFiveSpaces) {
  CaptionRotation caption;
  caption.SetTitle("Demo");
  EXPECT_EQ(caption.Tick("Demo"), "Demo     D");
  EXPECT_EQ(caption.Tick("Demo"), "emo     De");
  EXPECT_EQ(caption.Tick("Demo"), "mo     Dem");
  for (int i = 0; i < 5; ++i) caption.Tick("Demo");
  // For "Demo" there are nine positions, one per character of title and spaces, so the ninth tick
  // lands on 9 and the tenth wraps to 1.
  EXPECT_EQ(caption.Tick("Demo"), " Demo     ");  // position 9, the last space
  EXPECT_EQ(caption.Tick("Demo"), "Demo     D");  // back to 1
}

TEST(CaptionRotation, TakesTheTitleWhenEmptyAndKeepsThePositionAcrossMenus) {
  CaptionRotation caption;
  // No title was set, so Tick takes the one it is given.
  EXPECT_EQ(caption.Tick("Ab"), "Ab     A");
  EXPECT_EQ(caption.Tick("Ab"), "b     Ab");
  // A new title keeps the position, so the next tick shows position 3 of "Next".
  caption.SetTitle("Next");
  EXPECT_EQ(caption.Position(), 2);
  EXPECT_EQ(caption.Tick("Next"), "xt     Nex");
}

struct ExpiryCase {
  const char* year;
  const char* month;
  const char* day;
  const char* message;
  Date today;
  bool due;
};

void PrintTo(const ExpiryCase& c, std::ostream* out) {
  *out << "expiry " << c.year << "-" << c.month << "-" << c.day << " today " << c.today.year << "-"
       << c.today.month << "-" << c.today.day;
}

class ExpiryNotice : public ::testing::TestWithParam<ExpiryCase> {};

TEST_P(ExpiryNotice, ComparesYearMonthAndDayStrictly) {
  const ExpiryCase& c = GetParam();
  // A notice is due only when today is strictly after the expiry date, compared by year, then
  // month, then day.
  EXPECT_EQ(ExpiryNoticeDue(c.year, c.month, c.day, c.message, c.today), c.due)
      << c.year << "-" << c.month << "-" << c.day;
}

INSTANTIATE_TEST_SUITE_P(
    Dates, ExpiryNotice,
    ::testing::Values(ExpiryCase{"2020", "6", "15", "Old", {2020, 6, 15}, false},
                      ExpiryCase{"2020", "6", "15", "Old", {2020, 6, 16}, true},
                      ExpiryCase{"2020", "6", "15", "Old", {2020, 7, 1}, true},
                      ExpiryCase{"2020", "6", "15", "Old", {2020, 5, 30}, false},
                      ExpiryCase{"2020", "6", "15", "Old", {2021, 1, 1}, true},
                      ExpiryCase{"2020", "6", "15", "Old", {2019, 12, 31}, false},
                      // Empty month and day count as 0: every day of the year is after.
                      ExpiryCase{"2009", "", "", "Old", {2009, 1, 1}, true},
                      // No year, a year that is not a number, or no message: no notice.
                      ExpiryCase{"0", "1", "1", "Old", {2030, 1, 1}, false},
                      ExpiryCase{"20x0", "1", "1", "Old", {2030, 1, 1}, false},
                      ExpiryCase{"2020", "1", "1", "", {2030, 1, 1}, false}));

}  // namespace
}  // namespace corvale::core
