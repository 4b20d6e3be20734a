/*
 * Counts how many animation frames each image state has and steps one object's frame per tick by
 * its animation mode. AdvanceFrame reads the frame count of the object's current state from
 * lastFrame, an array of the kind CountLastFrames returns. The cycle modes keep their counting
 * direction in the object between ticks, so the same ObjectAnimation must be passed on every tick.
 */
#include "core/player/animation.h"

namespace corvale::core {

std::array<int, kImageStates> CountLastFrames(const FrameTable& frames) {
  std::array<int, kImageStates> last{};
  // Frame 0 is never tested. If every state has frames 1 and 2 but only Up has frame 3, Up ends at
  // 3 and the others at 2; a gap at slot 4 ends the count even when slot 5 is filled.
  for (int j = 1; j < kFrameSlots; ++j) {
    bool any = false;
    for (int s = 0; s < kImageStates; ++s) {
      if (frames.HasFrame(static_cast<ImageState>(s), j)) {
        last[static_cast<std::size_t>(s)] = j;
        any = true;
      }
    }
    if (!any) break;
  }
  return last;
}

bool AdvanceFrame(ObjectAnimation& animation, int mode, const RandomSource& random) {
  // A state without frames is skipped on every tick, whatever the mode.
  const int last = animation.lastFrame[static_cast<std::size_t>(animation.state)];
  if (last == 0) return false;
  int& f = animation.frame;
  switch (static_cast<AnimationMode>(mode)) {
    case AnimationMode::NoAnimation:
      if (f == 0) return false;
      f = 0;
      return true;
    case AnimationMode::RandomFrames: {
      const double r = random ? random() : 0.0;
      // Scales r into 0..last, e.g. last 3 and r 0.99 give int(3.96) = 3. The clamps keep
      // out-of-range results inside the frames, and without a random source r is 0, so frame 0 is
      // shown.
      int next = static_cast<int>(r * (last + 1));
      if (next > last) next = last;
      if (next < 0) next = 0;
      f = next;
      return true;
    }
    case AnimationMode::ScrollUpOnce:
      // Past the end the frame stays on last and every later tick reports false.
      if (f + 1 > last) {
        f = last;
        return false;
      }
      ++f;
      return true;
    case AnimationMode::ScrollUpContinuously:
      f = f + 1 > last ? 0 : f + 1;
      return true;
    case AnimationMode::CycleOnce:
    case AnimationMode::CycleContinuously: {
      const bool once = static_cast<AnimationMode>(mode) == AnimationMode::CycleOnce;
      // Bounces between the ends: with last 3 the frames run 0,1,2,3,2,1,0,1,... In CycleOnce the
      // step below 0 leaves the frame on 0 with direction 1, so every later tick also returns
      // false.
      int next = animation.direction == 0 ? f + 1 : f - 1;
      if (next > last) {
        next = last - 1;
        animation.direction = 1;
      } else if (next < 0) {
        if (once) return false;  // rests on frame 0
        next = 1;
        animation.direction = 0;
      }
      f = next;
      return true;
    }
  }
  return true;  // an unknown mode shows the same frame again
}

}  // namespace corvale::core
