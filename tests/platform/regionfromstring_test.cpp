/*
 * Checks that the window shape read straight from a region string covers exactly the points of the
 * shape parsed into runs. Three kinds of input are used: fixed strings for chosen edge cases,
 * random strings built from pictures, and those random strings after random damage.
 * ExpectSameAsParsed is the shared check. It compares the scalar reader and, where the CPU reports
 * AVX2, the wide reader, plus the public entry point, all against RegionFromShape of
 * ParseRegionString.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/formats/menufile.h"
#include "core/formats/regionstring.h"
#include "core/foundation/bitmap.h"
#include "core/foundation/utils.h"
#include "platform/windowshape.h"
#include "platform/windowshape_internal.h"

// The window shape read straight from the text must be the very region the parsed runs give,
// for strings as the editor writes them and for any other text, both with and without the
// blocks of four runs.
namespace corvale::platform {
namespace {

constexpr int kIndex = 10;

// The wide path of detail::RegionFromString is only called when this returns true, so machines
// without AVX2 still run the scalar and public checks.
bool HasWideBlocks() { return __builtin_cpu_supports("avx2") != 0; }

void ExpectSameAsParsed(const std::string& text) {
  const QRegion parsed = RegionFromShape(core::ParseRegionString(text));
  // xored(...).isEmpty() compares point sets, not rectangle lists, so two different splits of one
  // shape into rectangles still count as equal.
  EXPECT_TRUE(detail::RegionFromString(text, false).xored(parsed).isEmpty()) << text;
  if (HasWideBlocks()) {
    EXPECT_TRUE(detail::RegionFromString(text, true).xored(parsed).isEmpty()) << text;
  }
  EXPECT_TRUE(RegionFromString(text).xored(parsed).isEmpty()) << text;
}

// A picture of width x height whose see-through pixels come in rows of runs, some rows
// repeating the row above, and its region string.
std::string RandomEditorString(std::mt19937& random, int width, int height) {
  // uniform_int_distribution takes both bounds inclusively, so pick(1, 3) gives 1, 2 or 3.
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution(low, high)(random);
  };
  const std::uint32_t clear = core::SwapRedBlue(core::QBColor(kIndex));
  // XOR with 0x00FFFFFF flips every colour bit of the see-through colour, so no background pixel
  // can match it and only the cleared runs count as see-through.
  core::Bitmap picture(width, height, clear ^ 0x00FFFFFFu);
  for (int y = 0; y < height; ++y) {
    // About one row in four after the first copies the row above, so rows repeating the previous
    // one get tested.
    if (y > 0 && pick(0, 3) == 0) {
      for (int x = 0; x < width; ++x) picture.At(x, y) = picture.At(x, y - 1);
      continue;
    }
    const int gapMax = pick(1, 6);
    // Each run starts 0 to 2 pixels in, is 1 to 3 pixels long and is clipped at the width. When
    // the inner loop ends, x is at the run's end, and the step then adds a gap of at least 1. Runs
    // therefore never touch. Example: x=2 with length 3 clears 2, 3 and 4; x becomes 5, and a gap
    // of 2 starts the next run at 7.
    for (int x = pick(0, 2); x < width; x += pick(1, gapMax)) {
      const int end = std::min(width, x + pick(1, 3));
      for (; x < end; ++x) picture.At(x, y) = clear;
    }
  }
  return core::BuildRegionString(picture, kIndex);
}

struct TextCase {
  const char* name;
  const char* text;
};

// Makes gtest print the case name instead of the raw bytes of the struct.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class RegionFromStringCases : public ::testing::TestWithParam<TextCase> {};

TEST_P(RegionFromStringCases, GivesTheParsedRunsRegion) { ExpectSameAsParsed(GetParam().text); }

// The naming lambda turns each case's name into the test's name, so these names must stay valid
// gtest identifiers with no spaces.
INSTANTIATE_TEST_SUITE_P(
    Texts, RegionFromStringCases,
    ::testing::Values(TextCase{"Designed", "0003000200000001Y000200000001"},
                      TextCase{"Null", "NULL"}, TextCase{"SizeOnly", "00100005"},
                      TextCase{"ZeroWidth", "00000005Y00020001000"},
                      TextCase{"RunToTheRightEdge", "000800020004000800000002"},
                      TextCase{"RunBeyondTheEdgeIsClipped", "0008000200040012"},
                      TextCase{"TouchingRuns", "0009000100010003000300050007"},
                      TextCase{"OverlappingRuns", "000800020001000500030007"},
                      TextCase{"EmptyAndBackwardRuns", "00080002000300030006000200010002"},
                      TextCase{"RowMarkRepeatsTheRow", "0008000400010002Y000100040005"},
                      TextCase{"RowsGoBack", "0008000400010002Y000300020004Y000100050006"},
                      TextCase{"RowZero", "00080004Y000000010002Y000200030004"},
                      TextCase{"RowBelowThePicture", "00080004Y000900010002Y000200030004"},
                      TextCase{"DamagedDigit", "0008000400010002Y00020003000x"},
                      TextCase{"CutShort", "0008000400010002Y0002000300"},
                      TextCase{"OneCharacterLeft", "000800040001000200030004Y"},
                      TextCase{"LettersAfterTheSize", "00080004ABCDEFGH"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(RegionFromString, EditorStringsGiveTheirPicturesWindow) {
  // A fixed seed makes every round repeatable; the round number in SCOPED_TRACE identifies the
  // failing one.
  std::mt19937 random(7310);
  for (int round = 0; round < 300; ++round) {
    // Every third round allows widths up to 400 instead of 40, so long rows are also covered.
    const int width = std::uniform_int_distribution(1, round % 3 == 0 ? 400 : 40)(random);
    const int height = std::uniform_int_distribution(1, 30)(random);
    const std::string text = RandomEditorString(random, width, height);
    SCOPED_TRACE("round " + std::to_string(round));
    const core::RegionShape shape = core::ParseRegionString(text);
    const QRegion region = RegionFromString(text);
    // Pixel by pixel against the mask of the runs.
    const std::vector<std::uint8_t> mask = core::RegionMask(shape);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // The mask is read row-major with the picture's width, so index y*width+x is pixel (x, y).
        ASSERT_EQ(region.contains(QPoint(x, y)), mask[static_cast<std::size_t>(y * width + x)] != 0)
            << x << "," << y;
      }
    }
    ExpectSameAsParsed(text);
    // Qt's own banded form, as the runs give it.
    const QRegion parsed = RegionFromShape(shape);
    // A stricter check than the xor: the reader must give the same rectangles in the same order as
    // Qt's banded region built from the runs.
    EXPECT_EQ(std::vector<QRect>(region.begin(), region.end()),
              std::vector<QRect>(parsed.begin(), parsed.end()));
  }
}

TEST(RegionFromString, AnyChangeToAStringStillGivesTheParsedRegion) {
  std::mt19937 random(4411);
  // '0' and 'Y' appear more than once, which weights the choice towards them. 'x' and space are
  // characters that are not digits.
  const std::string alphabet = "0123456789Y0000Yx ";
  for (int round = 0; round < 400; ++round) {
    std::string text = RandomEditorString(random, std::uniform_int_distribution(1, 120)(random),
                                          std::uniform_int_distribution(1, 12)(random));
    const int changes = std::uniform_int_distribution(1, 4)(random);
    // Positions start at 8 and the loop stops once the text is down to 8 characters, so the first
    // eight characters are never changed.
    for (int i = 0; i < changes && text.size() > 8; ++i) {
      const auto at = std::uniform_int_distribution<std::size_t>(8, text.size() - 1)(random);
      switch (std::uniform_int_distribution(0, 2)(random)) {
        case 0:
          text[at] =
              alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
          break;
        case 1:
          text.resize(at);
          break;
        default:
          // Inserts a copy of up to 13 characters that follow the position, so a run or row mark
          // appears twice.
          text.insert(at, text.substr(at, std::min<std::size_t>(13, text.size() - at)));
          break;
      }
    }
    SCOPED_TRACE("round " + std::to_string(round) + ": " + text);
    ExpectSameAsParsed(text);
  }
}

}  // namespace
}  // namespace corvale::platform
