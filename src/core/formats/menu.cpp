#include "core/formats/menu.h"

#include <algorithm>

namespace corvale::core {

namespace {

constexpr const char* kObjectKindCaptions[] = {
    "Graphical Button", "Windows Button", "Text Button",
    "Placed Image",     "Placed Text",    "Placed Shape",
};

constexpr const char* kAnimationModeCaptions[] = {
    "Do Not Animate Images",  "Random Frames",          "Scroll Up Once",
    "Scroll Up Continuously", "Cycle Up and Down Once", "Cycle Up and Down Continuously",
};

constexpr const char* kScreenPositionLabels[] = {
    "Middle of Screen",    "Top Left Corner",   "Top Right Corner",   "Bottom Left Corner",
    "Bottom Right Corner", "Middle Top Left",   "Middle Top Right",   "Middle Bottom Left",
    "Middle Bottom Right", "Upper Middle Left", "Upper Middle Right",
};

template <std::size_t N>
const char* Lookup(const char* const (&table)[N], std::int32_t value) {
  if (value < 0 || static_cast<std::size_t>(value) >= N) return "";
  return table[static_cast<std::size_t>(value)];
}

bool ValidSlot(ImageState state, int frame) {
  const auto s = static_cast<int>(state);
  return s >= 0 && s < kImageStates && frame >= 0 && frame < kFrameSlots;
}

}  // namespace

const char* ObjectKindCaption(std::int32_t kind) { return Lookup(kObjectKindCaptions, kind); }

const char* AnimationModeCaption(std::int32_t mode) { return Lookup(kAnimationModeCaptions, mode); }

const char* ScreenPositionLabel(std::int32_t position) {
  return Lookup(kScreenPositionLabels, position);
}

const Bitmap* FrameTable::Get(ImageState state, int frame) const {
  if (!ValidSlot(state, frame)) return nullptr;
  const auto& slots = states_[static_cast<std::size_t>(state)];
  if (static_cast<std::size_t>(frame) >= slots.size()) return nullptr;
  const Bitmap& picture = slots[static_cast<std::size_t>(frame)];
  return picture.Empty() ? nullptr : &picture;
}

bool FrameTable::Set(ImageState state, int frame, Bitmap picture) {
  if (!ValidSlot(state, frame)) return false;
  auto& slots = states_[static_cast<std::size_t>(state)];
  const auto index = static_cast<std::size_t>(frame);
  if (picture.Empty()) {
    if (index < slots.size()) slots[index] = Bitmap();
  } else {
    if (index >= slots.size()) slots.resize(index + 1);
    slots[index] = std::move(picture);
  }
  // Keep no empty slots at the end, so equal tables compare equal.
  while (!slots.empty() && slots.back().Empty()) slots.pop_back();
  return true;
}

int FrameTable::CountFrames(ImageState state) const {
  int count = 0;
  while (count < kFrameSlots && HasFrame(state, count)) ++count;
  return count;
}

void FrameTable::Clear() {
  for (auto& slots : states_) slots.clear();
}

bool FrameTable::Empty() const {
  return std::all_of(states_.begin(), states_.end(),
                     [](const std::vector<Bitmap>& slots) { return slots.empty(); });
}

void TZVMenu::SetObjectCount(int count) {
  count = std::clamp(count, 0, kMaxEditorObjects);
  objectCount = count;
  objects.resize(static_cast<std::size_t>(count) + 1);
}

bool HasExitButton(const TZVMenu& menu) {
  const int last = std::min<int>(menu.objectCount, static_cast<int>(menu.objects.size()) - 1);
  for (int n = 1; n <= last; ++n) {
    const TZVButton& object = menu.Object(n);
    if (object.command.empty() && object.exitOnClick != 0) return true;
  }
  return false;
}

}  // namespace corvale::core
