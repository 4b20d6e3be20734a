/*
 * Checks AdvanceFrame for each animation mode, CountLastFrames over a FrameTable and the wrap of
 * NextAccessoryFrame. ShownFrames steps a fresh ObjectAnimation tick by tick and records the frame
 * after each tick, or -1 when AdvanceFrame returns false, so each expected vector reads as a
 * trace.
 */
#include "core/player/animation.h"

#include <gtest/gtest.h>

#include <vector>

namespace corvale::core {
namespace {

// Any filled bitmap will do: the table tests only check which slots are filled.
Bitmap Frame() { return Bitmap(2, 2, 0x123456); }

// The frames an object shows over ticks, -1 where a tick skipped it.
std::vector<int> ShownFrames(AnimationMode mode, int lastFrame, int ticks,
                             const RandomSource& random = {}) {
  ObjectAnimation animation;
  // Only the entry at index 0 is set, and a default animation steps through that entry, as the
  // traces below show.
  animation.lastFrame[0] = lastFrame;
  std::vector<int> shown;
  for (int t = 0; t < ticks; ++t) {
    shown.push_back(AdvanceFrame(animation, static_cast<int>(mode), random) ? animation.frame : -1);
  }
  return shown;
}

struct ModeCase {
  AnimationMode mode;
  std::vector<int> shown;
};

void PrintTo(const ModeCase& c, std::ostream* out) {
  *out << AnimationModeCaption(static_cast<std::int32_t>(c.mode));
}

class AnimationModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(AnimationModes, StepsThroughThreeFramesAfterFrameZero) {
  const ModeCase& c = GetParam();
  // For ScrollUpOnce that is five ticks: 1, 2, 3, then two ticks with nothing new.
  EXPECT_EQ(ShownFrames(c.mode, 3, static_cast<int>(c.shown.size())), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    EveryMode, AnimationModes,
    ::testing::Values(
        // Starting on frame 0 there is nothing to go back to.
        ModeCase{AnimationMode::NoAnimation, {-1, -1}},
        ModeCase{AnimationMode::ScrollUpOnce, {1, 2, 3, -1, -1}},
        ModeCase{AnimationMode::ScrollUpContinuously, {1, 2, 3, 0, 1, 2, 3, 0}},
        ModeCase{AnimationMode::CycleOnce, {1, 2, 3, 2, 1, 0, -1, -1}},
        ModeCase{AnimationMode::CycleContinuously, {1, 2, 3, 2, 1, 0, 1, 2, 3, 2}}));

TEST(AnimationStep, NoAnimationReturnsAMovedObjectToFrameZero) {
  ObjectAnimation animation;
  animation.lastFrame[1] = 2;
  animation.state = ImageState::Active;
  animation.frame = 2;
  EXPECT_TRUE(AdvanceFrame(animation, 0, {}));
  EXPECT_EQ(animation.frame, 0);
  EXPECT_FALSE(AdvanceFrame(animation, 0, {}));
}

TEST(AnimationStep, RandomFramesCoversZeroToLastFrame) {
  const std::vector<double> draws = {0.0, 0.24, 0.25, 0.5, 0.99, 0.999999};
  std::size_t next = 0;
  // Draws are handed out in order, and the expected frames match the draw times four, rounded
  // down: 0.25 gives 1 and 0.999999 gives 3. A repeated frame still counts as shown.
  const RandomSource random = [&] { return draws[next++]; };
  EXPECT_EQ(ShownFrames(AnimationMode::RandomFrames, 3, 6, random),
            (std::vector<int>{0, 0, 1, 2, 3, 3}));
}

TEST(AnimationStep, SkipsObjectsWithoutFramesAndRepeatsUnknownModes) {
  EXPECT_EQ(ShownFrames(AnimationMode::CycleContinuously, 0, 2), (std::vector<int>{-1, -1}));
  EXPECT_EQ(ShownFrames(static_cast<AnimationMode>(9), 3, 2), (std::vector<int>{0, 0}));
}

TEST(AnimationStep, ScrollUpOnceRestsOnTheLastFrameOfAShorterState) {
  ObjectAnimation animation;
  animation.lastFrame = {3, 1, 0, 0};
  animation.frame = 3;
  animation.state = ImageState::Active;
  // Active has only frames 0 and 1, so frame 3 is pulled back to 1 even though the call reports
  // false.
  EXPECT_FALSE(AdvanceFrame(animation, 2, {}));
  EXPECT_EQ(animation.frame, 1);
}

TEST(CountLastFrames, StopsAtTheFirstIndexNoStateHas) {
  FrameTable frames;
  frames.Set(ImageState::Up, 0, Frame());
  frames.Set(ImageState::Up, 1, Frame());
  frames.Set(ImageState::Up, 2, Frame());
  frames.Set(ImageState::Active, 0, Frame());
  frames.Set(ImageState::Accessory, 0, Frame());
  frames.Set(ImageState::Accessory, 1, Frame());
  frames.Set(ImageState::Accessory, 2, Frame());
  frames.Set(ImageState::Accessory, 3, Frame());
  // Frame 5 of Down lies behind the gap at 4 and is never reached.
  frames.Set(ImageState::Down, 5, Frame());
  // Entries are in state order Up, Active, Down, Accessory. No state has frame 4, so each entry
  // holds the highest index below 4 that the state has. A state with no frames and a state with
  // only frame 0 both give 0.
  EXPECT_EQ(CountLastFrames(frames), (std::array<int, kImageStates>{2, 0, 0, 3}));
  EXPECT_EQ(CountLastFrames(FrameTable{}), (std::array<int, kImageStates>{0, 0, 0, 0}));
}

TEST(NextAccessoryFrame, WrapsAfterTheLastFrame) {
  EXPECT_EQ(NextAccessoryFrame(0, 2), 1);
  EXPECT_EQ(NextAccessoryFrame(1, 2), 2);
  EXPECT_EQ(NextAccessoryFrame(2, 2), 0);
}

}  // namespace
}  // namespace corvale::core
