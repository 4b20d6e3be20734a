/*
 * Tests the menu model. The editor's caption tables are looked up by number and give "" outside
 * their range. FrameTable holds a picture per state and frame slot and counts a sequence only up
 * to its first gap. SetObjectCount resizes the object list, which keeps slot 0 for the menu
 * itself. HasExitButton looks for a closing button.
 */
#include "core/formats/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvale::core {
namespace {

// The captions are the editor's texts. The lookups return C strings, which is why the out-of-range
// cases use EXPECT_STREQ against "".
TEST(MenuCaptions, AreTheEditorsTextsAndEmptyOutsideTheirRange) {
  const std::vector<std::string> kinds = {"Graphical Button", "Windows Button", "Text Button",
                                          "Placed Image",     "Placed Text",    "Placed Shape"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ObjectKindCaption(i), kinds[static_cast<std::size_t>(i)]);
  const std::vector<std::string> modes = {
      "Do Not Animate Images",  "Random Frames",          "Scroll Up Once",
      "Scroll Up Continuously", "Cycle Up and Down Once", "Cycle Up and Down Continuously"};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(AnimationModeCaption(i), modes[static_cast<std::size_t>(i)]);
  const std::vector<std::string> positions = {
      "Middle of Screen",    "Top Left Corner",   "Top Right Corner",  "Bottom Left Corner",
      "Bottom Right Corner", "Middle Top Left",   "Middle Top Right",  "Middle Bottom Left",
      "Middle Bottom Right", "Upper Middle Left", "Upper Middle Right"};
  for (int i = 0; i <= 10; ++i) {
    EXPECT_EQ(ScreenPositionLabel(i), positions[static_cast<std::size_t>(i)]);
  }
  for (int outside : {-1, 6, 1000}) {
    EXPECT_STREQ(ObjectKindCaption(outside), "");
    EXPECT_STREQ(AnimationModeCaption(outside), "");
  }
  EXPECT_STREQ(ScreenPositionLabel(11), "");
  EXPECT_STREQ(ScreenPositionLabel(-1), "");
}

// Frames 0, 1 and 3 are set, so CountFrames stops at the gap at 2 and gives 2. Frame 3 is still
// stored and can be fetched.
TEST(FrameTable, SequenceEndsAtTheFirstMissingFrame) {
  FrameTable frames;
  EXPECT_TRUE(frames.Empty());
  EXPECT_TRUE(frames.Set(ImageState::Down, 0, Bitmap(2, 2, 1)));
  EXPECT_TRUE(frames.Set(ImageState::Down, 1, Bitmap(2, 2, 2)));
  EXPECT_TRUE(frames.Set(ImageState::Down, 3, Bitmap(2, 2, 4)));
  EXPECT_EQ(frames.CountFrames(ImageState::Down), 2);
  EXPECT_EQ(frames.CountFrames(ImageState::Up), 0);
  ASSERT_NE(frames.Get(ImageState::Down, 3), nullptr);
  EXPECT_EQ(frames.Get(ImageState::Down, 3)->pixels[0], 4u);
  EXPECT_EQ(frames.Get(ImageState::Down, 2), nullptr);
  EXPECT_FALSE(frames.Empty());
}

// Set refuses a frame below 0 or at kFrameSlots, and a state past the last one (4 here). It
// returns false and stores nothing. The last slot of Accessory is accepted.
TEST(FrameTable, RefusesSlotsOutsideTheTable) {
  FrameTable frames;
  EXPECT_FALSE(frames.Set(ImageState::Up, -1, Bitmap(1, 1)));
  EXPECT_FALSE(frames.Set(ImageState::Up, kFrameSlots, Bitmap(1, 1)));
  EXPECT_FALSE(frames.Set(static_cast<ImageState>(4), 0, Bitmap(1, 1)));
  EXPECT_TRUE(frames.Set(ImageState::Accessory, kFrameSlots - 1, Bitmap(1, 1)));
  EXPECT_EQ(frames.Get(ImageState::Up, kFrameSlots), nullptr);
  EXPECT_EQ(frames.Get(static_cast<ImageState>(-1), 0), nullptr);
}

// Setting an empty Bitmap clears the slot. Afterwards the table compares equal to one that never
// held that slot, so equality ignores cleared slots.
TEST(FrameTable, ClearingSlotsLeavesATableEqualToOneNeverFilled) {
  FrameTable frames;
  frames.Set(ImageState::Up, 0, Bitmap(1, 1, 5));
  frames.Set(ImageState::Up, 4, Bitmap(1, 1, 6));
  frames.Set(ImageState::Up, 4, Bitmap());
  FrameTable expected;
  expected.Set(ImageState::Up, 0, Bitmap(1, 1, 5));
  EXPECT_EQ(frames, expected);
  frames.Set(ImageState::Up, 0, Bitmap());
  EXPECT_TRUE(frames.Empty());
  EXPECT_EQ(frames, FrameTable());
  expected.Clear();
  EXPECT_TRUE(expected.Empty());
}

// objects holds objectCount + 1 entries, with entry 0 for the menu. Shrinking drops objects, so
// growing again gives fresh defaults; object 2 loses "kept". The count is clamped to
// 0..kMaxEditorObjects.
TEST(TZVMenu, SetObjectCountKeepsExistingObjectsAndBoundsTheTable) {
  TZVMenu menu;
  EXPECT_EQ(menu.objects.size(), 1u);
  menu.SetObjectCount(3);
  menu.Object(2).command = "kept";
  menu.SetObjectCount(5);
  EXPECT_EQ(menu.objectCount, 5);
  EXPECT_EQ(menu.objects.size(), 6u);
  EXPECT_EQ(menu.Object(2).command, "kept");
  menu.SetObjectCount(1);
  EXPECT_EQ(menu.objects.size(), 2u);
  menu.SetObjectCount(2);
  EXPECT_EQ(menu.Object(2).command, "");
  menu.SetObjectCount(kMaxEditorObjects + 50);
  EXPECT_EQ(menu.objectCount, kMaxEditorObjects);
  menu.SetObjectCount(-4);
  EXPECT_EQ(menu.objectCount, 0);
  EXPECT_EQ(menu.objects.size(), 1u);
}

// The exit button needs an empty command and a non-zero exitOnClick of either sign. Entry 0 is the
// menu itself, so it never counts, even with exitOnClick set.
TEST(HasExitButton, NeedsAnEmptyCommandAndExitOnClick) {
  struct Case {
    std::string command;
    std::int32_t exitOnClick;
    bool expected;
  };
  for (const Case& c :
       {Case{"", -1, true}, Case{"", 1, true}, Case{"", 0, false}, Case{"setup.exe", -1, false}}) {
    TZVMenu menu;
    menu.SetObjectCount(2);
    menu.Object(1).command = "other.exe";
    menu.Object(2).command = c.command;
    menu.Object(2).exitOnClick = c.exitOnClick;
    EXPECT_EQ(HasExitButton(menu), c.expected) << c.command << " " << c.exitOnClick;
  }
  TZVMenu empty;
  empty.objects[0].exitOnClick = -1;  // the menu itself is no button
  EXPECT_FALSE(HasExitButton(empty));
}

}  // namespace
}  // namespace corvale::core
