/*
 * Holds the menu document's caption lookups and its frame storage. For each image state,
 * FrameTable keeps a vector of slots. Each slot holds either a ready Bitmap or a shared
 * PackedFrame whose zlib stream is inflated on first access through Pixels. Tables share frames by
 * pointer. Deflate swaps inflated packed frames for fresh uninflated copies, so the inflated
 * pixels are freed once no table holds the old frames. TZVMenu numbers its objects from 1, leaving
 * index 0 of the vector unused.
 */
#include "core/formats/menu.h"

#include <algorithm>

#include "core/foundation/imageblock.h"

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
  // Out-of-range values, including negative ones from a damaged file, give an empty caption rather
  // than indexing past the table.
  if (value < 0 || static_cast<std::size_t>(value) >= N) return "";
  return table[static_cast<std::size_t>(value)];
}

bool ValidSlot(ImageState state, int frame) {
  const auto s = static_cast<int>(state);
  // Bounds the state and frame before any vector is touched; a frame beyond a state's current slot
  // count still passes here and is checked by each caller.
  return s >= 0 && s < kImageStates && frame >= 0 && frame < kFrameSlots;
}

}  // namespace

const char* ObjectKindCaption(std::int32_t kind) { return Lookup(kObjectKindCaptions, kind); }

const char* AnimationModeCaption(std::int32_t mode) { return Lookup(kAnimationModeCaptions, mode); }

const char* ScreenPositionLabel(std::int32_t position) {
  return Lookup(kScreenPositionLabels, position);
}

PackedFrame::PackedFrame(std::int32_t width, std::int32_t height,
                         std::vector<std::uint8_t> zlibStream)
    : PackedFrame(width, height,
                  std::make_shared<const std::vector<std::uint8_t>>(std::move(zlibStream))) {}

PackedFrame::PackedFrame(std::int32_t width, std::int32_t height,
                         std::shared_ptr<const std::vector<std::uint8_t>> stream)
    : width_(width), height_(height), stream_(std::move(stream)) {}

PackedFrame::PackedFrame(std::int32_t width, std::int32_t height,
                         std::vector<std::uint8_t> zlibStream, Bitmap pixels)
    : PackedFrame(width, height, std::move(zlibStream)) {
  pixels_ = std::move(pixels);
  // The release store pairs with the acquire load in Pixels, so a thread that sees true also sees
  // pixels_ complete.
  inflated_.store(true, std::memory_order_release);
}

const Bitmap& PackedFrame::Pixels() const {
  if (inflated_.load(std::memory_order_acquire)) return pixels_;
  // call_once inflates at most once even when threads ask together; the others wait and then read
  // the same pixels_.
  std::call_once(once_, [this] {
    Bitmap picture(width_, height_);
    // The stream must inflate to exactly width*height*4 bytes, 512 for a 16x8 frame; otherwise the
    // frame becomes a uniform PixelValue(128, 128, 128) fill of its size.
    if (!InflateExact(*stream_, {reinterpret_cast<std::uint8_t*>(picture.pixels.data()),
                                 picture.pixels.size() * 4})) {
      picture = Bitmap(width_, height_, PixelValue(128, 128, 128));
    }
    pixels_ = std::move(picture);
    inflated_.store(true, std::memory_order_release);
  });
  return pixels_;
}

std::shared_ptr<const PackedFrame> PackedFrame::Deflated() const {
  // Shares the same compressed stream, so the copy duplicates no compressed bytes and starts
  // uninflated.
  return std::shared_ptr<const PackedFrame>(new PackedFrame(width_, height_, stream_));
}

const Bitmap* FrameTable::Get(ImageState state, int frame) const {
  if (!ValidSlot(state, frame)) return nullptr;
  const auto& slots = states_[static_cast<std::size_t>(state)];
  if (static_cast<std::size_t>(frame) >= slots.size()) return nullptr;
  const Slot& slot = slots[static_cast<std::size_t>(frame)];
  // A packed slot takes precedence and may inflate on this call; a null picture pointer stands for
  // an empty slot.
  if (slot.packed != nullptr) return &slot.packed->Pixels();
  return slot.picture.get();
}

const PackedFrame* FrameTable::Packed(ImageState state, int frame) const {
  if (!ValidSlot(state, frame)) return nullptr;
  const auto& slots = states_[static_cast<std::size_t>(state)];
  if (static_cast<std::size_t>(frame) >= slots.size()) return nullptr;
  return slots[static_cast<std::size_t>(frame)].packed.get();
}

bool FrameTable::HasFrame(ImageState state, int frame) const {
  if (!ValidSlot(state, frame)) return false;
  const auto& slots = states_[static_cast<std::size_t>(state)];
  return static_cast<std::size_t>(frame) < slots.size() &&
         slots[static_cast<std::size_t>(frame)].Filled();
}

bool FrameTable::Set(ImageState state, int frame, Bitmap picture) {
  if (!ValidSlot(state, frame)) return false;
  auto& slots = states_[static_cast<std::size_t>(state)];
  const auto index = static_cast<std::size_t>(frame);
  // An empty picture clears the slot rather than being stored, so HasFrame stays false for that
  // slot.
  if (picture.Empty()) {
    if (index < slots.size()) slots[index] = Slot();
  } else {
    if (index >= slots.size()) slots.resize(index + 1);
    slots[index] = Slot{std::make_shared<const Bitmap>(std::move(picture)), nullptr};
  }
  // Keep no empty slots at the end, so equal tables compare equal.
  while (!slots.empty() && !slots.back().Filled()) slots.pop_back();
  return true;
}

bool FrameTable::SetPacked(ImageState state, int frame, std::shared_ptr<const PackedFrame> packed) {
  // An absent or zero-sized packed frame clears the slot just as an empty Bitmap does.
  if (packed == nullptr || packed->Width() <= 0 || packed->Height() <= 0) {
    return Set(state, frame, Bitmap());
  }
  if (!ValidSlot(state, frame)) return false;
  auto& slots = states_[static_cast<std::size_t>(state)];
  const auto index = static_cast<std::size_t>(frame);
  if (index >= slots.size()) slots.resize(index + 1);
  slots[index] = Slot{nullptr, std::move(packed)};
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
                     [](const std::vector<Slot>& slots) { return slots.empty(); });
}

void FrameTable::Deflate() {
  // Slots sharing one frame (a placed image's two) keep sharing its fresh copy.
  std::vector<std::pair<const PackedFrame*, std::shared_ptr<const PackedFrame>>> fresh;
  for (auto& slots : states_) {
    for (Slot& slot : slots) {
      if (slot.packed == nullptr || !slot.packed->Inflated()) continue;
      const PackedFrame* old = slot.packed.get();
      auto found = std::find_if(fresh.begin(), fresh.end(),
                                [old](const auto& pair) { return pair.first == old; });
      // The first slot met for an old frame creates its fresh copy; later slots holding the same
      // pointer reuse that copy.
      if (found == fresh.end()) found = fresh.insert(fresh.end(), {old, old->Deflated()});
      slot.packed = found->second;
    }
  }
}

std::int64_t FrameTable::InflatedPackedBytes() const {
  std::int64_t bytes = 0;
  std::vector<const PackedFrame*> counted;
  for (const auto& slots : states_) {
    for (const Slot& slot : slots) {
      const PackedFrame* packed = slot.packed.get();
      if (packed == nullptr || !packed->Inflated() ||
          std::find(counted.begin(), counted.end(), packed) != counted.end()) {
        continue;
      }
      counted.push_back(packed);
      bytes += std::int64_t{packed->Width()} * packed->Height() * 4;
    }
  }
  return bytes;
}

bool FrameTable::operator==(const FrameTable& other) const {
  for (int s = 0; s < kImageStates; ++s) {
    const auto& mine = states_[static_cast<std::size_t>(s)];
    const auto& theirs = other.states_[static_cast<std::size_t>(s)];
    if (mine.size() != theirs.size()) return false;
    for (std::size_t i = 0; i < mine.size(); ++i) {
      const Slot& a = mine[i];
      const Slot& b = theirs[i];
      // The cheap tests come first: the same shared pointer, then equal size and compressed bytes.
      // Only then are pixels compared, which may inflate packed frames.
      if (a.packed != nullptr && a.packed == b.packed) continue;
      if (a.picture != nullptr && a.picture == b.picture) continue;
      if (a.packed != nullptr && b.packed != nullptr && a.packed->Width() == b.packed->Width() &&
          a.packed->Height() == b.packed->Height() &&
          a.packed->ZlibStream() == b.packed->ZlibStream()) {
        continue;
      }
      const auto state = static_cast<ImageState>(s);
      const Bitmap* left = Get(state, static_cast<int>(i));
      const Bitmap* right = other.Get(state, static_cast<int>(i));
      if ((left == nullptr) != (right == nullptr)) return false;
      if (left != nullptr && !(*left == *right)) return false;
    }
  }
  return true;
}

void TZVMenu::SetObjectCount(int count) {
  // Clamped to 0..kMaxEditorObjects; the vector holds one more entry because objects are numbered
  // from 1.
  count = std::clamp(count, 0, kMaxEditorObjects);
  objectCount = count;
  objects.resize(static_cast<std::size_t>(count) + 1);
}

bool HasExitButton(const TZVMenu& menu) {
  // Bounded by both objectCount and the vector's size, so a count larger than the stored objects
  // does not read past the end.
  const int last = std::min<int>(menu.objectCount, static_cast<int>(menu.objects.size()) - 1);
  for (int n = 1; n <= last; ++n) {
    const TZVButton& object = menu.Object(n);
    // An exit button is an object with no command whose exitOnClick is set.
    if (object.command.empty() && object.exitOnClick != 0) return true;
  }
  return false;
}

}  // namespace corvale::core
