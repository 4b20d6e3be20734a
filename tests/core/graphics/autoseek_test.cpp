#include "core/graphics/autoseek.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/graphics/autoseek_exact.h"
#include "core/graphics/autoseek_reference.h"
#include "core/graphics/colourdistance.h"
#include "support/menu_fixtures.h"

namespace corvale::core {
namespace {

using testing::graphics::Outcome;
using testing::graphics::Reference;
using testing::menus::GradientPicture;
using testing::menus::Noise;

TBmpArray Grid(const Bitmap& picture) {
  TBmpArray grid;
  grid.bitmap = picture;
  GridFromBitmap(grid);
  return grid;
}

Bitmap Cut(const Bitmap& picture, int left, int top, int width, int height) {
  return corvale::testing::menus::CutPicture(picture, left, top, width, height);
}

void Paste(Bitmap& picture, const Bitmap& part, int left, int top) {
  for (int y = 0; y < part.height; ++y) {
    for (int x = 0; x < part.width; ++x) picture.At(left + x, top + y) = part.At(x, y);
  }
}

Outcome Fast(const TBmpArray& background, const TBmpArray& button) {
  Outcome out;
  out.result =
      AutoSeekSearch(background, button, [&out](int percent) { out.progress.push_back(percent); });
  return out;
}

void ExpectSame(const Outcome& fast, const Outcome& reference, const std::string& what) {
  EXPECT_EQ(fast.result.left, reference.result.left) << what;
  EXPECT_EQ(fast.result.top, reference.result.top) << what;
  EXPECT_EQ(fast.result.bestMean, reference.result.bestMean) << what;  // bit for bit
  EXPECT_EQ(fast.result.exact, reference.result.exact) << what;
  EXPECT_EQ(fast.progress, reference.progress) << what;
}

struct SeekCase {
  std::string name;
  Bitmap background;
  Bitmap button;
  int left, top;
  bool exact;
};

SeekCase CutAt(int left, int top) {
  Bitmap background = GradientPicture(120, 100, 7);
  return {"CutAt" + std::to_string(left) + "_" + std::to_string(top),
          background,
          Cut(background, left, top, 20, 16),
          left,
          top,
          true};
}

SeekCase TwoTwins(bool sameColumn) {
  Bitmap background = GradientPicture(90, 90, 11);
  const Bitmap button = GradientPicture(14, 12, 99);
  Paste(background, button, sameColumn ? 30 : 50, sameColumn ? 60 : 20);
  Paste(background, button, 30, sameColumn ? 25 : 40);
  return {sameColumn ? "TwinsUpperWins" : "TwinsLeftWins",
          background,
          button,
          30,
          sameColumn ? 25 : 40,
          true};
}

// A noisy button (channels below 100) and a noisy background holding two copies of it: a
// fair one at (2, 5), every pixel 10 off, and at (50, 5) one that is exact except for a bad
// start of the given shape. Its total is better, but its running mean passes the fair one's
// early on, so it is given up.
SeekCase BadStart(const std::string& name, int firstBadColumn, int badColumns, int badRows,
                  std::uint32_t offset) {
  Noise noise(41);
  Bitmap button(40, 10);
  for (auto& pixel : button.pixels) pixel = noise.Next() % 100 | (noise.Next() % 100) << 8;
  Bitmap background(100, 30);
  for (auto& pixel : background.pixels) pixel = noise.Next() & 0xFFFFFF;
  Bitmap fair = button, badStart = button;
  for (auto& pixel : fair.pixels) pixel += 10u << 16;
  for (int x = firstBadColumn; x < firstBadColumn + badColumns; ++x) {
    for (int y = 0; y < badRows; ++y) badStart.At(x, y) += offset << 16;
  }
  Paste(background, fair, 2, 5);
  Paste(background, badStart, 50, 5);
  return {name, background, button, 2, 5, false};
}

void PrintTo(const SeekCase& c, std::ostream* out) { *out << c.name; }

class AutoSeekCases : public ::testing::TestWithParam<SeekCase> {};

TEST_P(AutoSeekCases, PlacesTheButtonAsDesigned) {
  const SeekCase& c = GetParam();
  const TBmpArray background = Grid(c.background), button = Grid(c.button);
  const Outcome fast = Fast(background, button);
  EXPECT_EQ(fast.result.left, c.left);
  EXPECT_EQ(fast.result.top, c.top);
  EXPECT_EQ(fast.result.exact, c.exact);
  ExpectSame(fast, Reference(background, button), c.name);
}

const Bitmap kEdgeBackground = GradientPicture(80, 60, 3);

INSTANTIATE_TEST_SUITE_P(
    Places, AutoSeekCases,
    ::testing::Values(
        CutAt(37, 52), CutAt(0, 0), CutAt(99, 83), TwoTwins(false), TwoTwins(true),
        // The button as large as the background, or larger: no place, stays at 0, 0.
        SeekCase{"AsLargeAsBackground", kEdgeBackground, kEdgeBackground, 0, 0, false},
        SeekCase{"LargerThanBackground", GradientPicture(20, 20, 1), GradientPicture(30, 10, 2), 0,
                 0, false},
        // Only one column or one row of places.
        SeekCase{"SingleColumn", kEdgeBackground, Cut(kEdgeBackground, 0, 9, 79, 8), 0, 9, true},
        SeekCase{"SingleRow", kEdgeBackground, Cut(kEdgeBackground, 44, 0, 10, 59), 44, 0, true},
        // Given up after the first six columns: 30 off in columns 0-6. Given up inside column
        // 6 only: 100 off in its rows 0-6 lifts the running mean there (700 / 67 > 10) but no
        // longer at the column's end (700 / 70).
        BadStart("BadStartIsGivenUp", 0, 7, 10, 30),
        BadStart("BadPatchInAColumnIsGivenUp", 6, 1, 7, 100),
        // Black against white everywhere is a mean of 100: never below the start.
        SeekCase{"BlackOnWhite", Bitmap(40, 30, 0xFFFFFF), Bitmap(9, 8, 0), 0, 0, false}),
    [](const ::testing::TestParamInfo<SeekCase>& param) { return param.param.name; });

TEST(AutoSeek, ButtonAtTheUntriedLastColumnGoesToTheBestOtherPlace) {
  const Bitmap picture = GradientPicture(70, 50, 21);
  const TBmpArray background = Grid(picture);
  const TBmpArray button = Grid(Cut(picture, 70 - 12, 20, 12, 10));
  const Outcome fast = Fast(background, button);
  EXPECT_FALSE(fast.result.exact);
  EXPECT_LT(fast.result.left, 70 - 12);
  EXPECT_GT(fast.result.bestMean, 0.0);
  ExpectSame(fast, Reference(background, button), "last column");
}

TEST(AutoSeek, ProgressRisesInStepsOfMoreThanFourPercent) {
  const TBmpArray background = Grid(GradientPicture(140, 30, 5));
  const TBmpArray button = Grid(GradientPicture(10, 10, 6));
  const Outcome fast = Fast(background, button);
  ASSERT_FALSE(fast.progress.empty());
  EXPECT_EQ(fast.progress.back(), 100);
  for (std::size_t i = 1; i < fast.progress.size(); ++i) {
    EXPECT_GT(fast.progress[i], fast.progress[i - 1] + 4);
  }
  ExpectSame(fast, Reference(background, button), "progress");
}

// The first exact place is looked for before any other comparison; when too many places
// almost match, the look is given up and the search runs as usual.
TEST(AutoSeek, FirstExactPlaceIsFoundOrLeftToTheSearch) {
  using Look = ExactPlace::Outcome;
  const Bitmap gradient = GradientPicture(60, 50, 13);
  Bitmap twins = gradient;
  const Bitmap twin = GradientPicture(12, 10, 14);
  Paste(twins, twin, 40, 5);
  Paste(twins, twin, 10, 30);  // later in its rows, earlier in the search
  Paste(twins, twin, 25, 38);  // later in both
  // One flat colour, with one odd pixel that only the button's last pixel matches: every place
  // matches up to that pixel.
  Bitmap flat(60, 50, 0x405060), oddButton(12, 10, 0x405060);
  oddButton.At(11, 9) = 0x405061;
  Bitmap oddBackground = flat;
  oddBackground.At(45, 40) = 0x405061;
  struct Case {
    std::string name;
    Bitmap background, button;
    Look outcome;
    int left, top;
  };
  const std::vector<Case> cases = {
      {"CutFromGradient", gradient, Cut(gradient, 17, 23, 12, 10), Look::kFound, 17, 23},
      {"LeftmostTwinWins", twins, twin, Look::kFound, 10, 30},
      {"Absent", gradient, GradientPicture(12, 10, 15), Look::kNone, 0, 0},
      {"OddPixelPresent", oddBackground, oddButton, Look::kUnknown, 0, 0},
      {"OddPixelAbsent", flat, oddButton, Look::kUnknown, 0, 0},
      {"AsTallAsBackground", gradient, Cut(gradient, 3, 0, 12, 50), Look::kNone, 0, 0},
  };
  for (const Case& c : cases) {
    const TBmpArray background = Grid(c.background);
    TBmpArray button = Grid(c.button);
    for (auto& pixel : button.colourGrid) pixel ^= 0x5A000000;  // the fourth byte plays no part
    const ExactPlace exact = FindFirstExactPlace(background, button);
    EXPECT_EQ(exact.outcome, c.outcome) << c.name;
    if (c.outcome == Look::kFound) {
      EXPECT_EQ(exact.left, c.left) << c.name;
      EXPECT_EQ(exact.top, c.top) << c.name;
    }
    ExpectSame(Fast(background, button), Reference(background, button), c.name);
  }
}

TEST(AutoSeek, ColourDistanceSumMatchesPixelByPixel) {
  Noise noise(17);
  std::vector<std::uint32_t> a(64), b(64);
  for (std::size_t i = 0; i < a.size(); ++i) {
    a[i] = noise.Next() & 0xFFFFFF;
    b[i] = noise.Next() & 0xFFFFFF;
  }
  for (std::size_t count = 0; count <= a.size(); ++count) {
    std::uint64_t expected = 0;
    for (std::size_t i = 0; i < count; ++i) expected += std::uint64_t(ColourDistance(a[i], b[i]));
    EXPECT_EQ(ColourDistanceSum(a.data() + 64 - count, b.data(), count), [&] {
      std::uint64_t shifted = 0;
      for (std::size_t i = 0; i < count; ++i) {
        shifted += std::uint64_t(ColourDistance(a[64 - count + i], b[i]));
      }
      return shifted;
    }()) << count;
    EXPECT_EQ(ColourDistanceSum(a.data(), b.data(), count), expected) << count;
  }
}

// The helpers the search stands on, against the same sums worked out plainly.
TEST(AutoSeek, ColumnHelpersMatchPlainSums) {
  Noise noise(31);
  const auto pixel = [&noise] { return noise.Next() & 0xFFFFFF; };
  for (std::size_t count : {1u, 7u, 8u, 9u, 23u, 48u}) {
    std::vector<std::uint32_t> a(count), b(count);
    for (std::size_t i = 0; i < count; ++i) a[i] = pixel(), b[i] = pixel();
    std::vector<std::int32_t> running(count);
    RunningDistances(a.data(), b.data(), count, running.data());
    std::int32_t expected = 0;
    for (std::size_t i = 0; i < count; ++i) {
      expected += ColourDistance(a[i], b[i]);
      EXPECT_EQ(running[i], expected) << count << " " << i;
    }
    // Lines through the running sums: one just above and one just below a chosen point.
    for (std::size_t from : {std::size_t{0}, std::min<std::size_t>(6, count), count / 2}) {
      const std::size_t at = count - 1;
      const double slope = (expected + 0.5) / static_cast<double>(100 + at);
      const LineCheck check = CheckLines(running.data(), from, count, 0, 100, slope, slope);
      bool over = false, above = false;
      for (std::size_t j = from; j < count; ++j) {
        over = over || running[j] >= static_cast<double>(100 + j) * slope;
        above = above || running[j] > static_cast<double>(100 + j) * slope;
      }
      EXPECT_EQ(check.over, over) << count;
      EXPECT_EQ(check.above, above) << count;
    }
  }
  // Window sums down a column and the floors built on them, one place and eight at a time.
  constexpr std::size_t kHeight = 40, kWindow = 9, kCount = kHeight - kWindow + 1;
  constexpr std::size_t kColumns = 20;
  std::vector<std::vector<std::uint32_t>> columns(kColumns, std::vector<std::uint32_t>(kHeight));
  std::vector<std::vector<ChannelSums>> sums(kColumns, std::vector<ChannelSums>(kCount + 8));
  std::vector<const ChannelSums*> place(kColumns);
  std::vector<ChannelSums> button(kColumns);
  for (std::size_t i = 0; i < kColumns; ++i) {
    for (auto& value : columns[i]) value = pixel();
    WindowSums(columns[i].data(), kWindow, kCount, sums[i].data());
    for (std::size_t y = 0; y < kCount; ++y) {
      for (int c = 0; c < 4; ++c) {
        std::int32_t sum = 0;
        for (std::size_t j = y; j < y + kWindow; ++j) sum += (columns[i][j] >> (8 * c)) & 0xFF;
        ASSERT_EQ(sums[i][y].lane[c], sum) << i << " " << y << " " << c;
      }
    }
    button[i] = sums[(i * 7) % kColumns][i % kCount];
    place[i] = sums[i].data();
  }
  std::vector<std::int64_t> limits(kColumns + 1);
  for (std::int64_t level : {100, 1500, 4000, 100000}) {
    for (std::size_t k = 1; k <= kColumns; ++k) limits[k] = level * static_cast<std::int64_t>(k);
    for (std::size_t offset = 0; offset < kCount; offset += 3) {
      std::int64_t floor = 0;
      bool reaches = false;
      for (std::size_t i = 0; i < kColumns; ++i) {
        for (int c = 0; c < 4; ++c) {
          floor += std::abs(std::int64_t{button[i].lane[c]} - place[i][offset].lane[c]);
        }
        reaches = reaches || floor >= limits[i + 1];
      }
      EXPECT_EQ(FloorReaches(button.data(), place.data(), offset, kColumns, limits.data()), reaches)
          << level << " " << offset;
    }
    for (std::size_t offset = 0; offset < kCount; offset += 5) {
      const std::size_t places = std::min<std::size_t>(8, kCount - offset);
      const unsigned many =
          FloorsReach(button.data(), place.data(), offset, places, kColumns, limits.data());
      for (std::size_t l = 0; l < 8; ++l) {
        const bool one = l < places && FloorReaches(button.data(), place.data(), offset + l,
                                                    kColumns, limits.data());
        // A place may be left to the pixels, never marked wrongly.
        const bool marked = ((many >> l) & 1u) != 0;
        EXPECT_TRUE(!marked || one) << level << " " << offset << " " << l;
        EXPECT_TRUE(!marked || l < places) << l;
      }
    }
  }
}

// The 16-bit colour sums give the same sums and floors as the 32-bit ones, up to the tallest
// window they take, where the sums and their differences come near the 16-bit limit.
TEST(AutoSeek, CompactColourSumsMatchWideOnes) {
  Noise noise(63);
  for (const std::size_t window : {std::size_t{9}, kCompactWindow}) {
    const std::size_t height = window + 40, count = height - window + 1, columns = 20;
    std::vector<std::vector<ChannelSums>> wide(columns, std::vector<ChannelSums>(count + 8));
    std::vector<std::vector<CompactSums>> compact(columns, std::vector<CompactSums>(count + 8));
    std::vector<const ChannelSums*> widePlace(columns);
    std::vector<const CompactSums*> compactPlace(columns);
    std::vector<ChannelSums> wideButton(columns);
    std::vector<CompactSums> compactButton(columns);
    for (std::size_t i = 0; i < columns; ++i) {
      // Whole columns of white or black, or noise.
      const int kind = noise.Below(3);
      std::vector<std::uint32_t> column(height);
      for (auto& pixel : column) {
        pixel = kind == 0 ? 0xFFFFFFu : kind == 1 ? 0u : noise.Next() & 0xFFFFFF;
      }
      WindowSums(column.data(), window, count, wide[i].data());
      WindowSums(column.data(), window, count, compact[i].data());
      for (std::size_t y = 0; y < count; ++y) {
        for (int c = 0; c < 4; ++c) ASSERT_EQ(compact[i][y].lane[c], wide[i][y].lane[c]);
      }
      widePlace[i] = wide[i].data();
      compactPlace[i] = compact[i].data();
    }
    for (std::size_t i = 0; i < columns; ++i) {
      const std::size_t from = (i * 7) % columns, at = noise.Below(static_cast<int>(count));
      wideButton[i] = wide[from][at];
      compactButton[i] = compact[from][at];
    }
    std::vector<std::int64_t> limits(columns + 1);
    for (std::int64_t level : {100, 1500, 4000, 100000}) {
      for (std::size_t k = 1; k <= columns; ++k) {
        limits[k] = level * static_cast<std::int64_t>(k * window / 9);
      }
      for (std::size_t offset = 0; offset < count; offset += 3) {
        const std::size_t places = std::min<std::size_t>(8, count - offset);
        EXPECT_EQ(FloorsReach(compactButton.data(), compactPlace.data(), offset, places, columns,
                              limits.data()),
                  FloorsReach(wideButton.data(), widePlace.data(), offset, places, columns,
                              limits.data()))
            << window << " " << level << " " << offset;
      }
    }
  }
}

TEST(AutoSeek, TransposeColumnsTurnsRowsIntoColumns) {
  struct Case {
    std::size_t width, height, first, last;
  };
  Noise noise(5);
  for (const Case& c : std::vector<Case>{
           {1, 1, 0, 1}, {8, 8, 0, 8}, {21, 19, 3, 21}, {40, 17, 8, 33}, {9, 24, 0, 9}}) {
    std::vector<std::uint32_t> rows(c.width * c.height);
    for (auto& pixel : rows) pixel = noise.Next();  // the fourth byte too
    constexpr std::uint32_t kUntouched = 0xDEADBEEF;
    std::vector<std::uint32_t> columns(rows.size(), kUntouched);
    TransposeColumns(rows.data(), c.width, c.height, c.first, c.last, columns.data());
    for (std::size_t x = 0; x < c.width; ++x) {
      for (std::size_t y = 0; y < c.height; ++y) {
        const bool inside = x >= c.first && x < c.last;
        ASSERT_EQ(columns[x * c.height + y], inside ? rows[y * c.width + x] & 0xFFFFFF : kUntouched)
            << c.width << "x" << c.height << " at " << x << ", " << y;
      }
    }
  }
}

// Pictures that make close calls likely: few colours, flat areas, a cut with a little noise.
Bitmap RandomPicture(Noise& noise, int width, int height) {
  Bitmap picture(width, height);
  const int kind = noise.Below(5);
  std::uint32_t palette[3];
  for (auto& colour : palette) colour = noise.Next() & 0xFFFFFF;
  if (noise.Below(4) == 0) palette[1] = palette[0] ^ 0x010101;  // differences of 3
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint32_t value = 0;
      switch (kind) {
        case 0:
          value = noise.Next();
          break;  // fourth byte too: it must not count
        case 1:
          value = palette[noise.Below(2)];
          break;
        case 2:
          value = palette[((x / 3) + (y / 2)) % 3];
          break;
        case 3:
          value = palette[0];
          break;
        default:
          value = GradientPicture(width, height, 77).At(x, y);
          break;
      }
      picture.At(x, y) = value;
    }
  }
  return picture;
}

TEST(AutoSeek, FastSearchGivesTheReferenceResultOnRandomPictures) {
  Noise noise(2024);
  for (int round = 0; round < 1500; ++round) {
    const int bw = 1 + noise.Below(48), bh = 1 + noise.Below(40);
    const int cw = 1 + noise.Below(std::min(bw, 18)), ch = 1 + noise.Below(std::min(bh, 18));
    Bitmap background = RandomPicture(noise, bw, bh);
    Bitmap button = RandomPicture(noise, cw, ch);
    const int kind = noise.Below(4);
    if (kind == 0) {
      // One flat colour against another, with a patch of the button's colour: running means
      // that equal the best exactly except for rounding.
      const std::uint32_t colour = noise.Next() & 0xFFFFFF;
      background = Bitmap(bw, bh, colour ^ (noise.Next() & 0x070707));
      button = Bitmap(cw, ch, colour);
      const int px = noise.Below(bw), py = noise.Below(bh);
      const int pw = 1 + noise.Below(bw - px), ph = 1 + noise.Below(bh - py);
      Paste(background, Bitmap(pw, ph, colour), px, py);
    } else if (kind == 1) {
      // Cut from the background, maybe with a few pixels nudged: near ties.
      button = Cut(background, noise.Below(bw - cw + 1), noise.Below(bh - ch + 1), cw, ch);
      for (int k = noise.Below(4); k > 0; --k) {
        button.At(noise.Below(cw), noise.Below(ch)) ^= 1u << noise.Below(24);
      }
    }
    const TBmpArray backgroundGrid = Grid(background), buttonGrid = Grid(button);
    ExpectSame(Fast(backgroundGrid, buttonGrid), Reference(backgroundGrid, buttonGrid),
               "round " + std::to_string(round) + ": " + std::to_string(bw) + "x" +
                   std::to_string(bh) + " / " + std::to_string(cw) + "x" + std::to_string(ch));
    if (HasFailure()) return;
  }
}

// Larger buttons, so that places are told apart in every way the search has: colour sums,
// whole columns, runs of rows, and pixel by pixel near ties.
TEST(AutoSeek, FastSearchGivesTheReferenceResultOnLargerPictures) {
  Noise noise(77);
  for (int round = 0; round < 40; ++round) {
    const int bw = 30 + noise.Below(90), bh = 20 + noise.Below(60);
    const int cw = 7 + noise.Below(std::min(bw - 8, 40)),
              ch = 7 + noise.Below(std::min(bh - 8, 30));
    Bitmap background =
        noise.Below(3) == 0 ? RandomPicture(noise, bw, bh) : GradientPicture(bw, bh, noise.Next());
    Bitmap button = Cut(background, noise.Below(bw - cw + 1), noise.Below(bh - ch + 1), cw, ch);
    for (int k = noise.Below(6); k > 0; --k) {
      button.At(noise.Below(cw), noise.Below(ch)) ^= 1u << noise.Below(24);
    }
    if (noise.Below(4) == 0) button = GradientPicture(cw, ch, noise.Next());
    const TBmpArray backgroundGrid = Grid(background), buttonGrid = Grid(button);
    ExpectSame(Fast(backgroundGrid, buttonGrid), Reference(backgroundGrid, buttonGrid),
               "round " + std::to_string(round) + ": " + std::to_string(bw) + "x" +
                   std::to_string(bh) + " / " + std::to_string(cw) + "x" + std::to_string(ch));
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace corvale::core
