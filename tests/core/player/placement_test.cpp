#include "core/player/placement.h"

#include <gtest/gtest.h>

namespace corvale::core {
namespace {

struct PlacementCase {
  int position;
  int left;
  int top;
};

void PrintTo(const PlacementCase& c, std::ostream* out) { *out << "position " << c.position; }

// A 444 x 288 background on a 1024 x 768 screen.
class PlacementTable : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTable, ComputesTheCornerOfEachPosition) {
  const PlacementCase& c = GetParam();
  const Point origin = PlaceWindowOrigin(c.position, 1024, 768, 444, 288);
  EXPECT_EQ(origin.left, c.left) << "position " << c.position;
  EXPECT_EQ(origin.top, c.top) << "position " << c.position;
}

INSTANTIATE_TEST_SUITE_P(
    AllPositions, PlacementTable,
    ::testing::Values(PlacementCase{0, 290, 240}, PlacementCase{1, 0, 0}, PlacementCase{2, 580, 0},
                      PlacementCase{3, 0, 480}, PlacementCase{4, 580, 480},
                      // (512 - 444) div 2 = 34, (384 - 288) div 2 = 48
                      PlacementCase{5, 34, 48}, PlacementCase{6, 546, 48},
                      PlacementCase{7, 34, 432}, PlacementCase{8, 546, 432},
                      PlacementCase{9, 193, 48},
                      // 580 / 1.66 = 349.4
                      PlacementCase{10, 349, 48},
                      // Values outside the table act as the middle of the screen.
                      PlacementCase{11, 290, 240}, PlacementCase{-1, 290, 240}));

TEST(PlaceWindowOrigin, PullsAWindowThatWouldLeaveTheScreenBack) {
  // Middle Top Left with a background wider than half the screen: (512 - 600) div 2 = -44.
  EXPECT_EQ(PlaceWindowOrigin(5, 1024, 768, 600, 500), (Point{0, 0}));
  // Middle Bottom Right with a tall background: 384 + (384 - 500) div 2 = 326, 326 + 500 > 768.
  EXPECT_EQ(PlaceWindowOrigin(8, 1024, 768, 600, 500), (Point{424, 268}));
  // Truncation toward zero for negative quotients: (1024 - 1100) / 1.66 = -45.8 -> -45 -> 0.
  EXPECT_EQ(ScreenPositionOrigin(10, 1024, 768, 1100, 100).left, -45);
}

TEST(PlaceWindowOrigin, PutsABackgroundLargerThanTheScreenAtTheCorner) {
  for (int position = 0; position <= 10; ++position) {
    EXPECT_EQ(PlaceWindowOrigin(position, 1024, 768, 1200, 900), (Point{0, 0}))
        << "position " << position;
  }
}

TEST(ClampToScreen, KeepsAWindowThatFits) {
  EXPECT_EQ(ClampToScreen({10, 20}, 800, 600, 100, 100), (Point{10, 20}));
  EXPECT_EQ(ClampToScreen({-5, 700}, 800, 600, 100, 100), (Point{0, 500}));
  EXPECT_EQ(ClampToScreen({750, -3}, 800, 600, 100, 100), (Point{700, 0}));
}

}  // namespace
}  // namespace corvale::core
