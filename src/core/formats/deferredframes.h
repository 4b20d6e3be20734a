#pragma once

#include <cstdint>
#include <vector>

#include "core/foundation/bitmap.h"
#include "core/foundation/fieldio.h"

// Frames read from a menu file but left deflated until they are needed: a program that shows
// only some frames at first inflates those and keeps the rest as their stored blocks.
namespace corvale::core {

struct DeferredFrame {
  int object = 0;
  int state = 0;
  int frame = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> zlibStream;  // width x height pixels, deflated

  // The frame's pixels; false (and an empty picture) when the stream is damaged.
  bool Inflate(Bitmap& picture) const;
};

// Object, state and frame of the deflated tag-5 field at the stream's position, which is kept.
// False when no such field starts there.
bool PeekBitmapField(MenuStream& stream, int& object, int& state, int& frame);

// Reads a deflated tag-5 field as ReadBitmapField does, with the same checks and the same
// handling of bad fields, but keeps the block instead of inflating it.
bool ReadDeferredBitmapField(MenuStream& stream, DeferredFrame& record);

// The placeholder a frame table holds for a deferred frame: its size, no pixels.
inline Bitmap DeferredPlaceholder(const DeferredFrame& record) {
  Bitmap placeholder;
  placeholder.width = record.width;
  placeholder.height = record.height;
  return placeholder;
}

inline bool IsDeferredPlaceholder(const Bitmap& picture) {
  return !picture.Empty() && picture.pixels.empty();
}

}  // namespace corvale::core
