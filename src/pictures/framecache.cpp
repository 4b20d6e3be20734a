/*
 * Keeps one pixmap for each object, state and frame under a packed 64-bit key, and drops entries
 * one at a time, by object, or for every object from a number upward.
 */
#include "pictures/framecache.h"

namespace corvale::pictures {

const QPixmap* FramePixmapCache::Find(int object, int state, int frame) const {
  const auto found = pixmaps_.find(Key(object, state, frame));
  return found != pixmaps_.end() ? &found->second : nullptr;
}

const QPixmap& FramePixmapCache::Store(int object, int state, int frame, QPixmap pixmap) {
  // A pixmap stored again under the same key replaces the earlier one; the returned reference
  // points into the map and stays valid until that entry is forgotten or cleared.
  return pixmaps_.insert_or_assign(Key(object, state, frame), std::move(pixmap)).first->second;
}

void FramePixmapCache::ForgetObject(int object) {
  std::erase_if(pixmaps_, [object](const auto& entry) {
    // The object number is in the key's top 32 bits, so shifting the key down recovers it; for
    // example, object 3, state 2, frame 5 has the key 0x0000000300020005.
    return static_cast<int>(entry.first >> 32) == object;
  });
}

void FramePixmapCache::ForgetObjectsFrom(int first) {
  std::erase_if(pixmaps_, [first](const auto& entry) {
    return static_cast<int>(entry.first >> 32) >= first;
  });
}

void FramePixmapCache::ForgetFrame(int object, int state, int frame) {
  pixmaps_.erase(Key(object, state, frame));
}

}  // namespace corvale::pictures
