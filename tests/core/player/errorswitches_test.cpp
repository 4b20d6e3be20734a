/*
 * Checks reading two report switches from a text file: the first line sets reportMissingFile, the
 * second sets reportMissingViewer, and both start on. ParseSwitch reads one line,
 * ParseErrorSwitches applies it line by line, and ReadErrorSwitches reads the file.
 */
#include "core/player/errorswitches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "disc_fixture.h"

namespace corvale::core {
namespace {

TEST(ErrorSwitches, ParsesSwitchTexts) {
  struct Case {
    const char* text;
    std::optional<bool> value;
  };
  // Case and surrounding blanks are ignored, a trailing carriage return included. A number counts
  // as true unless it is zero, and any other text gives no value.
  const std::vector<Case> cases = {
      {"True", true}, {"FALSE", false}, {"false\r", false}, {" tRuE ", true}, {"0", false},
      {"1", true},    {"-1", true},     {"2.5", true},      {"0.0", false},   {"", {}},
      {"yes", {}},    {"Truex", {}},    {"1 2", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseSwitch(c.text), c.value) << c.text;
  }
}

TEST(ErrorSwitches, LinesOfTheFile) {
  struct Case {
    const char* text;
    bool missingFile;
    bool missingViewer;
  };
  const std::vector<Case> cases = {
      {"False\r\nFalse\r\n", false, false},
      {"False", false, true},       // no second line: stays on
      {"maybe\n0\n", true, false},  // a bad line keeps its default
      {"\nfalse", true, false},     // an empty first line
      {"", true, true},
      {"true\nfalse\nfalse\n", true, false},  // lines after the second do not matter
  };
  for (const Case& c : cases) {
    const ErrorSwitches switches = ParseErrorSwitches(c.text);
    EXPECT_EQ(switches.reportMissingFile, c.missingFile) << c.text;
    EXPECT_EQ(switches.reportMissingViewer, c.missingViewer) << c.text;
  }
}

TEST(ErrorSwitches, ReadsTheFileOrKeepsBothOn) {
  testing::DiscFolder disc;
  // err.txt is not created at this point, so the read finds no file.
  const ErrorSwitches missing = ReadErrorSwitches(disc.Root() / "err.txt");
  EXPECT_TRUE(missing.reportMissingFile);
  EXPECT_TRUE(missing.reportMissingViewer);

  const ErrorSwitches read = ReadErrorSwitches(disc.File("err.txt", "False\r\nTrue\r\n"));
  EXPECT_FALSE(read.reportMissingFile);
  EXPECT_TRUE(read.reportMissingViewer);
}

}  // namespace
}  // namespace corvale::core
