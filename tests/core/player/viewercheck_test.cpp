/*
 * Tests the three steps of the viewer check. NormaliseViewerName turns a program's product and
 * description into a short viewer name. ParseDecimal reads a version as one plain decimal number,
 * or nothing. ViewerMatches compares the installed name and version with the required ones: names
 * without regard to case, versions as numbers, equal or, with orAbove, at least.
 */
#include "core/player/viewercheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvale::core {
namespace {

TEST(ViewerCheck, NormalisesProductNames) {
  struct Case {
    const char* product;
    const char* description;
    const char* name;
  };
  // The rows show the rules: trailing version numbers and "Version"/" ver " words are dropped,
  // "Viewer" and "Reader" suffixes are removed, any Adobe Reader or Acrobat becomes "Adobe
  // Acrobat", and the Windows operating system product yields its description instead.
  const std::vector<Case> cases = {
      {"Acme PDF Viewer 5", "", "Acme PDF"},
      {"Adobe Reader 9.0", "", "Adobe Acrobat"},
      {"ADOBE ACROBAT Professional", "", "Adobe Acrobat"},
      {"Microsoft Windows Operating System", "Windows Media Player", "Windows Media Player"},
      {"Microsoft Windows Operating System", "Image Viewer", "Image"},
      {"Foxit Reader", "", "Foxit"},
      {"Evince Version 42", "", "Evince"},
      {"Tool ver 2", "", "Tool"},
      {"Tool ver", "", "Tool ver"},  // " ver " needs the blank after it
      {"Okular", "", "Okular"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NormaliseViewerName(c.product, c.description), c.name) << c.product;
  }
}

TEST(ViewerCheck, DecimalNumbers) {
  EXPECT_EQ(ParseDecimal("5"), 5.0);
  EXPECT_EQ(ParseDecimal(" 9.5 "), 9.5);
  EXPECT_EQ(ParseDecimal(".5"), 0.5);
  // A minus sign is accepted only directly before the digits. "- 1" with a blank is rejected, as
  // are a comma, a second dot and trailing letters.
  EXPECT_EQ(ParseDecimal("-1"), -1.0);
  for (const char* bad : {"", ".", "9.0.1", "5a", "five", "9,5", "- 1"}) {
    EXPECT_FALSE(ParseDecimal(bad)) << bad;
  }
}

TEST(ViewerCheck, ComparesNameAndVersion) {
  struct Case {
    const char* installedName;
    const char* installedVersion;
    const char* requiredName;
    const char* requiredVersion;
    bool orAbove;
    bool answer;
  };
  // Versions compare as decimals, so "9.10" is 9.1 and falls below 9.9. An empty or unreadable
  // version never matches, even against "0", and "N/A" fails on its name.
  const std::vector<Case> cases = {
      {"Adobe Acrobat", "9.0", "adobe acrobat", "9", false, true},
      {"Adobe Acrobat", "9.1", "Adobe Acrobat", "9.0", false, false},
      {"Adobe Acrobat", "9.1", "Adobe Acrobat", "9.0", true, true},
      {"Adobe Acrobat", "8.9", "Adobe Acrobat", "9.0", true, false},
      {"Adobe Acrobat", "9.10", "Adobe Acrobat", "9.9", true, false},  // decimal, not dotted
      {"Okular", "9.0", "Adobe Acrobat", "9.0", true, false},
      {"Adobe Acrobat", "9.0", "Adobe Acrobat", "nine", true, false},
      {"Adobe Acrobat", "", "Adobe Acrobat", "0", true, false},
      {"N/A", "0", "Adobe Acrobat", "0", true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ViewerMatches(c.installedName, c.installedVersion, c.requiredName, c.requiredVersion,
                            c.orAbove),
              c.answer)
        << c.installedName << " " << c.installedVersion << " vs " << c.requiredName << " "
        << c.requiredVersion;
  }
}

}  // namespace
}  // namespace corvale::core
