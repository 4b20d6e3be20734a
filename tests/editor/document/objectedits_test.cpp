// The canvas's edits as plain functions on a menu.
#include "editor/document/objectedits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvale::editor {
namespace {

using core::ObjectKind;
using core::Point;

// A menu of objects named by their caption ("A", "B", ...) at distinct places.
core::TZVMenu Lettered(int count) {
  core::TZVMenu menu;
  for (int n = 1; n <= count; ++n) {
    core::TZVButton object;
    object.caption = std::string(1, static_cast<char>('A' + n - 1));
    object.left = 10 * n;
    object.top = 5 * n;
    object.width = 20 + n;
    object.height = 10 + n;
    EXPECT_TRUE(AppendObject(menu, object));
  }
  return menu;
}

// The captions in object order, "BAC".
std::string Order(const core::TZVMenu& menu) {
  std::string order;
  for (int n = 1; n <= menu.objectCount; ++n) order += menu.Object(n).caption;
  return order;
}

TEST(ObjectEdits, DragTargetSnapsThenKeepsTheObjectOnTheBackground) {
  struct Case {
    Point proposed;
    bool snap;
    int grid;
    Point expected;
  };
  const Point size{50, 30};
  const Point background{200, 100};
  const std::vector<Case> cases = {
      {{17, 17}, true, 6, {12, 12}},   // snapped down to the grid
      {{17, 17}, false, 6, {17, 17}},  // snapping off
      {{-5, -9}, true, 6, {0, 0}},     // truncation towards zero, then not below 0
      {{-13, 3}, false, 6, {0, 3}},
      {{190, 20}, false, 6, {150, 20}},  // the right edge stops on the background's
      {{20, 95}, true, 6, {18, 70}},     // the bottom edge likewise
      {{17, 17}, true, 0, {17, 17}},     // a grid of 0 does not divide
  };
  for (const Case& c : cases) {
    const Point got = DragTarget(c.proposed, c.snap, c.grid, size, background);
    EXPECT_EQ(got, c.expected) << c.proposed.left << "," << c.proposed.top;
  }
  // An object larger than the background stays at the top-left corner.
  EXPECT_EQ(DragTarget({40, 40}, false, 6, {300, 300}, background), (Point{0, 0}));
}

TEST(ObjectEdits, HandlesKeepThreePixelsBetweenOppositeEdges) {
  const EditRect start{100, 50, 200, 120};
  struct Case {
    int handle;
    int x;
    int y;
    EditRect expected;
  };
  const std::vector<Case> cases = {
      {0, 90, 40, {90, 40, 200, 120}},
      {0, 198, 118, {100, 50, 200, 120}},  // within 3 of the opposite edges: no change
      {0, 196, 116, {196, 116, 200, 120}},
      {1, 90, 40, {100, 40, 200, 120}},  // top-middle moves only the top
      {2, 250, 40, {100, 40, 250, 120}},
      {3, 103, 0, {100, 50, 200, 120}},  // right within 3 of the left edge
      {3, 104, 0, {100, 50, 104, 120}},
      {4, 250, 130, {100, 50, 250, 130}},
      {5, 0, 53, {100, 50, 200, 120}},
      {6, 90, 130, {90, 50, 200, 130}},
      {7, 90, 0, {90, 50, 200, 120}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResizeWithHandle(start, c.handle, c.x, c.y), c.expected) << "handle " << c.handle;
  }
}

TEST(ObjectEdits, CascadeStartsAgainNearTheEdges) {
  EXPECT_EQ(NextCascadeOffset(0, 400, 300), 8);
  EXPECT_EQ(NextCascadeOffset(8, 400, 300), 16);
  EXPECT_EQ(NextCascadeOffset(312, 400, 400), 320);
  EXPECT_EQ(NextCascadeOffset(320, 400, 400), 8);  // beyond width - 80
  EXPECT_EQ(NextCascadeOffset(80, 400, 100), 8);   // beyond height - 20
}

TEST(ObjectEdits, NewObjectsByKind) {
  struct Case {
    ObjectKind kind;
    int width;
    int height;
    const char* caption;
  };
  const std::vector<Case> cases = {
      {ObjectKind::GraphicalButton, 97, 25, "Button 4"},
      {ObjectKind::WindowsButton, 97, 25, "Button 4"},
      {ObjectKind::TextButton, 97, 25, "Button 4"},
      {ObjectKind::PlacedImage, 300, 150, ""},
      {ObjectKind::PlacedText, 250, 100, ""},
      {ObjectKind::PlacedShape, 250, 100, ""},
  };
  for (const Case& c : cases) {
    const core::TZVButton object = NewObject(c.kind, 4, 24);
    EXPECT_TRUE(object.Is(c.kind));
    EXPECT_EQ(object.width, c.width);
    EXPECT_EQ(object.height, c.height);
    EXPECT_EQ(object.caption, c.caption);
    EXPECT_EQ(object.left, 24);
    EXPECT_EQ(object.top, 24);
  }
  const core::TZVButton shape = NewObject(ObjectKind::PlacedShape, 1, 8);
  EXPECT_EQ(shape.shapeParams, (core::ShapeParams{3, 1, 0, 2, 0xE5E5E5, 0xFFFFFF, 20}));
}

TEST(ObjectEdits, TheTwoHundredthObjectIsTheLast) {
  core::TZVMenu menu = Lettered(0);
  for (int n = 1; n <= core::kMaxEditorObjects; ++n) ASSERT_TRUE(AppendObject(menu, {}));
  EXPECT_FALSE(AppendObject(menu, {}));
  EXPECT_EQ(menu.objectCount, core::kMaxEditorObjects);
  EXPECT_EQ(menu.objects.size(), static_cast<std::size_t>(core::kMaxEditorObjects + 1));
}

TEST(ObjectEdits, OrderingCommands) {
  struct Case {
    const char* name;
    std::optional<int> (*command)(core::TZVMenu&, int);
    int object;
    const char* order;  // "" when only the beep sounds
    int selected;
  };
  const std::vector<Case> cases = {
      {"front", BringToFront, 2, "ACDEB", 5},    {"front of last", BringToFront, 5, "", 0},
      {"back", SendToBack, 4, "DABCE", 1},       {"back of first", SendToBack, 1, "", 0},
      {"forward", BringForward, 2, "ACBDE", 3},  {"forward of last", BringForward, 5, "", 0},
      {"backward", SendBackward, 3, "ACBDE", 2}, {"backward of first", SendBackward, 1, "", 0},
  };
  for (const Case& c : cases) {
    core::TZVMenu menu = Lettered(5);
    const core::TZVMenu before = menu;
    const std::optional<int> selected = c.command(menu, c.object);
    if (std::string(c.order).empty()) {
      EXPECT_FALSE(selected) << c.name;
      EXPECT_EQ(menu, before) << c.name;
      continue;
    }
    ASSERT_TRUE(selected) << c.name;
    EXPECT_EQ(*selected, c.selected) << c.name;
    EXPECT_EQ(Order(menu), c.order) << c.name;
    // Every record keeps its position and size wherever it goes.
    for (int n = 1; n <= 5; ++n) {
      const int was = menu.Object(n).caption[0] - 'A' + 1;
      EXPECT_EQ(menu.Object(n).left, before.Object(was).left) << c.name;
      EXPECT_EQ(menu.Object(n).width, before.Object(was).width) << c.name;
    }
  }
}

TEST(ObjectEdits, DeleteMovesTheLaterObjectsDown) {
  core::TZVMenu menu = Lettered(5);
  DeleteObject(menu, 3);
  EXPECT_EQ(Order(menu), "ABDE");
  EXPECT_EQ(menu.objects.size(), 5u);
  EXPECT_EQ(menu.Object(3).left, 40);  // the former 4 at its place
  DeleteObject(menu, 9);               // no such object
  EXPECT_EQ(Order(menu), "ABDE");
}

TEST(ObjectEdits, PastePositions) {
  core::TZVMenu menu = Lettered(2);  // objects at (10, 5) and (20, 10)
  const Point background{200, 100};
  EXPECT_EQ(PastePosition(menu, {50, 50}, background), (Point{50, 50}));
  EXPECT_EQ(PastePosition(menu, {10, 5}, background), (Point{16, 11}));
  // A second paste of the same copy goes 6 further.
  menu.Object(2).left = 16;
  menu.Object(2).top = 11;
  EXPECT_EQ(PastePosition(menu, {10, 5}, background), (Point{22, 17}));
  // Back by 4 until 20 pixels are on the background.
  EXPECT_EQ(PastePosition(menu, {195, 90}, background), (Point{179, 78}));
  // A background narrower than 20 pixels stops at 0.
  EXPECT_EQ(PastePosition(menu, {30, 30}, {10, 10}), (Point{0, 0}));
}

TEST(ObjectEdits, TabOrderByClickingMarkers) {
  core::TZVMenu menu = Lettered(4);
  int clicks = 0;
  // Objects 3, 1, 4, 2 in that order, each clicked by the number its marker shows then.
  clicks = TabOrderClick(menu, 3, clicks);  // C first
  EXPECT_EQ(Order(menu), "CABD");
  clicks = TabOrderClick(menu, 2, clicks);  // A is number 2 now
  EXPECT_EQ(Order(menu), "CABD");
  clicks = TabOrderClick(menu, 4, clicks);  // D
  EXPECT_EQ(Order(menu), "CADB");
  clicks = TabOrderClick(menu, 4, clicks);  // B
  EXPECT_EQ(Order(menu), "CADB");
  EXPECT_EQ(clicks, 4);
  // A marker whose object already has its place starts the sequence again.
  clicks = TabOrderClick(menu, 1, clicks);
  EXPECT_EQ(clicks, 1);
  clicks = TabOrderClick(menu, 1, clicks);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Order(menu), "CADB");
}

TEST(ObjectEdits, TabMarkerBesideBelowOrAbove) {
  const int background = 300;
  EXPECT_EQ(TabMarkerPosition(50, 40, 100, 30, background), (Point{150, 40}));   // right
  EXPECT_EQ(TabMarkerPosition(200, 40, 80, 30, background), (Point{180, 40}));   // left
  EXPECT_EQ(TabMarkerPosition(50, 27, 100, 30, background), (Point{130, 57}));   // below
  EXPECT_EQ(TabMarkerPosition(200, 10, 80, 30, background), (Point{200, -11}));  // above
}

TEST(ObjectEdits, FindControlsBringsEverythingBack) {
  core::TZVMenu menu = Lettered(3);
  menu.Object(1).left = -50;
  menu.Object(2).left = 190;  // BW - 10
  menu.Object(3).top = -3;
  menu.accessoryArea = {-10, 500, 10, 20};
  menu.accessoryAnimationPos = {400, -1};
  menu.timeLabelPos = {199, 99};
  menu.dateLabelPos = {-1, 50};
  FindControls(menu, {200, 100}, {{60, 17}, {60, 17}});
  EXPECT_EQ(menu.Object(1).left, 0);
  EXPECT_EQ(menu.Object(2).left, 168);
  EXPECT_EQ(menu.Object(3).top, 0);
  EXPECT_EQ(menu.accessoryArea, (core::AreaRect{0, 68, 32, 32}));
  EXPECT_EQ(menu.accessoryAnimationPos, (Point{168, 0}));
  EXPECT_EQ(menu.timeLabelPos, (Point{140, 83}));
  EXPECT_EQ(menu.dateLabelPos, (Point{0, 50}));
}

TEST(ObjectEdits, FirstPreviousNextLast) {
  struct Case {
    SelectStep step;
    int selected;
    int count;
    StepResult expected;
  };
  const std::vector<Case> cases = {
      {SelectStep::First, 3, 5, {1, false}},   {SelectStep::Last, -1, 5, {5, false}},
      {SelectStep::Next, 3, 5, {4, false}},    {SelectStep::Next, 5, 5, {5, true}},
      {SelectStep::Next, -1, 5, {1, false}},   {SelectStep::Previous, 3, 5, {2, false}},
      {SelectStep::Previous, 1, 5, {1, true}}, {SelectStep::Previous, -1, 5, {1, true}},
      {SelectStep::First, -1, 0, {-1, true}},  {SelectStep::Next, 2, 0, {-1, true}},
  };
  for (const Case& c : cases) {
    const StepResult got = StepSelection(c.step, c.selected, c.count);
    EXPECT_EQ(got.object, c.expected.object) << static_cast<int>(c.step) << " " << c.selected;
    EXPECT_EQ(got.beep, c.expected.beep) << static_cast<int>(c.step) << " " << c.selected;
  }
}

}  // namespace
}  // namespace corvale::editor
