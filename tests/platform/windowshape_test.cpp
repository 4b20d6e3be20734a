#include "platform/windowshape.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "core/formats/regionstring.h"

namespace corvale::platform {
namespace {

using core::RegionRun;
using core::RegionShape;

// The shape's pixels as a grid of '#' (window) and '.' (see-through), for failure messages.
std::string Grid(const RegionShape& shape, const QRegion& region) {
  std::ostringstream out;
  for (int y = 0; y < shape.height; ++y) {
    for (int x = 0; x < shape.width; ++x) out << (region.contains(QPoint(x, y)) ? '#' : '.');
    out << '\n';
  }
  return out.str();
}

// Every pixel of the picture (and a border around it) agrees with core's mask.
void ExpectCoversMask(const RegionShape& shape) {
  const QRegion region = RegionFromShape(shape);
  const std::vector<std::uint8_t> mask = core::RegionMask(shape);
  for (int y = -1; y <= shape.height; ++y) {
    for (int x = -1; x <= shape.width; ++x) {
      const bool inside = x >= 0 && y >= 0 && x < shape.width && y < shape.height;
      const bool expected =
          inside && mask[static_cast<std::size_t>(y) * static_cast<std::size_t>(shape.width) +
                         static_cast<std::size_t>(x)] != 0;
      ASSERT_EQ(region.contains(QPoint(x, y)), expected) << "pixel " << x << "," << y << "\n"
                                                         << Grid(shape, region);
    }
  }
}

// The designed construction: the rectangle, then each run combined by exclusive-or; what lies
// outside the picture is no part of the window.
QRegion XorOneByOne(const RegionShape& shape) {
  const QRect picture(0, 0, shape.width, shape.height);
  QRegion region(picture);
  for (const auto& run : shape.runs) {
    if (run.first < run.end) region ^= QRegion(run.first, run.row, run.end - run.first, 1);
  }
  return region & picture;
}

struct ShapeCase {
  const char* name;
  RegionShape shape;
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class WindowShapeCases : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(WindowShapeCases, CoversExactlyTheMaskPixels) {
  const RegionShape& shape = GetParam().shape;
  ExpectCoversMask(shape);
  EXPECT_TRUE(RegionFromShape(shape).xored(XorOneByOne(shape)).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, WindowShapeCases,
    ::testing::Values(
        ShapeCase{"NoRuns", {5, 4, {}, true}},
        ShapeCase{"CutCorners", {6, 4, {{0, 0, 2}, {0, 4, 6}, {3, 0, 1}, {3, 5, 6}}, true}},
        ShapeCase{"OverlappingRuns", {8, 2, {{0, 1, 5}, {0, 3, 7}}, true}},
        ShapeCase{"DuplicateRunsCancel", {8, 2, {{1, 2, 6}, {1, 2, 6}}, true}},
        ShapeCase{"ThreeTimesTheSameRun", {8, 1, {{0, 2, 6}, {0, 2, 6}, {0, 2, 6}}, true}},
        ShapeCase{"TouchingRunsJoin", {9, 1, {{0, 1, 3}, {0, 3, 5}}, true}},
        ShapeCase{"RunsOutOfOrderAndRowsRevisited",
                  {7, 3, {{2, 4, 6}, {0, 3, 4}, {2, 0, 2}, {0, 0, 1}}, true}},
        ShapeCase{"WholeRowSeeThrough", {4, 3, {{1, 0, 4}}, true}},
        ShapeCase{"RunsBeyondTheEdgesAreClipped",
                  {5, 3, {{0, 3, 9}, {5, 0, 2}, {-1, 0, 2}, {2, -2, 1}}, true}},
        ShapeCase{"AllSeeThrough", {3, 2, {{0, 0, 3}, {1, 0, 3}}, true}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(WindowShape, RandomShapesCoverExactlyTheMaskPixels) {
  std::mt19937 random(20091);
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution(low, high)(random);
  };
  for (int round = 0; round < 600; ++round) {
    RegionShape shape;
    shape.valid = true;
    shape.width = pick(1, 24);
    shape.height = pick(1, 12);
    if (round % 2 == 0) {
      // Any runs: overlapping, repeated, out of order, some reaching past the picture.
      const int runs = pick(0, 40);
      for (int i = 0; i < runs; ++i) {
        const int row = pick(-1, shape.height);
        const int first = pick(-2, shape.width - 1);
        shape.runs.push_back({row, first, pick(first + 1, shape.width + 2)});
      }
    } else {
      // Runs as a picture gives them: rows top to bottom, left to right, rows often repeated.
      std::vector<RegionRun> row;
      for (int y = 0; y < shape.height; ++y) {
        if (y == 0 || pick(0, 2) != 0) {
          row.clear();
          for (int x = pick(0, 3); x < shape.width; x += pick(1, 4)) {
            const int end = std::min(shape.width, x + pick(1, 4));
            row.push_back({0, x, end});
            x = end;
          }
        }
        for (RegionRun run : row) shape.runs.push_back({y, run.first, run.end});
      }
    }
    SCOPED_TRACE("round " + std::to_string(round));
    ExpectCoversMask(shape);
    ASSERT_TRUE(RegionFromShape(shape).xored(XorOneByOne(shape)).isEmpty());
    // Qt's banded form: bands top to bottom, no two rectangles of a band touching, and no
    // two touching bands alike.
    const std::vector<QRect> rects = ShapeRectangles(shape);
    for (std::size_t i = 1; i < rects.size(); ++i) {
      const QRect& a = rects[i - 1];
      const QRect& b = rects[i];
      if (a.top() == b.top()) {
        ASSERT_EQ(a.bottom(), b.bottom());
        ASSERT_LT(a.right() + 1, b.left());
      } else {
        ASSERT_GT(b.top(), a.bottom());
      }
    }
    std::vector<std::vector<std::pair<int, int>>> bandColumns;
    std::vector<std::pair<int, int>> bandRows;  // top, bottom
    for (const QRect& r : rects) {
      if (bandRows.empty() || bandRows.back().first != r.top()) {
        bandRows.push_back({r.top(), r.bottom()});
        bandColumns.emplace_back();
      }
      bandColumns.back().push_back({r.left(), r.right()});
    }
    for (std::size_t i = 1; i < bandRows.size(); ++i) {
      if (bandRows[i].first == bandRows[i - 1].second + 1) {
        ASSERT_NE(bandColumns[i], bandColumns[i - 1]) << "band at row " << bandRows[i].first;
      }
    }
  }
}

TEST(WindowShape, EqualRowsBecomeOneBandInQtsOwnForm) {
  // A window with a notch cut from rows 1 to 3: three bands, the middle one two rectangles.
  RegionShape shape{10, 5, {{1, 4, 6}, {2, 4, 6}, {3, 4, 6}}, true};
  const std::vector<QRect> rects = ShapeRectangles(shape);
  const std::vector<QRect> expected{QRect(0, 0, 10, 1), QRect(0, 1, 4, 3), QRect(6, 1, 4, 3),
                                    QRect(0, 4, 10, 1)};
  EXPECT_EQ(rects, expected);
  // Qt, combining the rectangles itself, arrives at the same list.
  const QRegion combined = XorOneByOne(shape);
  EXPECT_EQ(std::vector<QRect>(combined.begin(), combined.end()), expected);
}

TEST(WindowShape, ParsedRegionStringGivesItsWindow) {
  // 6 x 3, row 1 see-through from 0 to 2, row 3 from 4 to 6.
  const RegionShape shape = core::ParseRegionString("0006000300000002Y000300040006");
  ASSERT_TRUE(shape.valid);
  const QRegion region = RegionFromShape(shape);
  EXPECT_FALSE(region.contains(QPoint(0, 0)));
  EXPECT_TRUE(region.contains(QPoint(2, 0)));
  EXPECT_TRUE(region.contains(QPoint(0, 1)));
  EXPECT_FALSE(region.contains(QPoint(5, 2)));
  ExpectCoversMask(shape);
}

TEST(WindowShape, InvalidOrEmptyShapesGiveNoRegion) {
  EXPECT_TRUE(RegionFromShape(core::ParseRegionString("NULL")).isEmpty());
  EXPECT_TRUE(RegionFromShape(RegionShape{0, 5, {}, true}).isEmpty());
  EXPECT_TRUE(RegionFromShape(RegionShape{5, 5, {}, false}).isEmpty());
}

}  // namespace
}  // namespace corvale::platform
