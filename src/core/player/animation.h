#pragma once

#include <array>
#include <functional>

#include "core/formats/menu.h"

// Frame animation of the player's objects: which frames a state has and the next frame of each
// animation mode.
namespace corvale::core {

// Highest frame index of each state (0 = no animation frames): frame j counts while some state
// has frame j, from 1 up; the first j no state has ends the count.
std::array<int, kImageStates> CountLastFrames(const FrameTable& frames);

// What an object shows while the menu runs.
struct ObjectAnimation {
  ImageState state = ImageState::Up;
  int frame = 0;
  int direction = 0;  // 0 counting up, 1 counting down (cycle modes)
  std::array<int, kImageStates> lastFrame{};

  // A new state starts at frame 0, counting up.
  void Reset(ImageState newState) {
    state = newState;
    frame = 0;
    direction = 0;
  }
};

// Uniform random number in [0, 1), for RandomFrames.
using RandomSource = std::function<double()>;

// One animation tick of one object with the given animationMode. Returns true when the object
// shows a new frame (animation.frame), false when it is skipped this tick.
bool AdvanceFrame(ObjectAnimation& animation, int mode, const RandomSource& random);

// The accessory animation's next frame: one up, back to 0 after lastFrame.
inline int NextAccessoryFrame(int frame, int lastFrame) {
  return frame + 1 > lastFrame ? 0 : frame + 1;
}

}  // namespace corvale::core
