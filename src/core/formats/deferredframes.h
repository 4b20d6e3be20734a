#pragma once

#include <cstdint>
#include <vector>

#include "core/foundation/bitmap.h"
#include "core/foundation/fieldio.h"
#include "core/foundation/imageblock.h"

// Frames read from a menu file but left deflated until they are needed: a program that shows
// only some frames at first inflates those and keeps the rest as their stored blocks.
namespace corvale::core {

struct DeferredFrame : PackedBitmapField {
  // The frame's pixels; false (and an empty picture) when the stream is damaged.
  bool Inflate(Bitmap& picture) const;
};

// Object, state and frame of the deflated tag-5 field at the stream's position, which is kept.
// False when no such field starts there.
bool PeekBitmapField(MenuStream& stream, int& object, int& state, int& frame);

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
