#pragma once

#include <cstdint>
#include <vector>

#include "core/foundation/bitmap.h"

// Resizing pictures (photos of the background wizard, placed images) and their average colour.
namespace corvale::core {

// The average colour (red in the low byte) of columns max(left, 1) to min(left + width,
// picture width - 1) and rows max(top, 1) to min(top + height, picture height - 1), ends
// included; each channel rounded to the nearest integer, halves to even. Column 0 and row 0 are
// never used. A rectangle without pixels gives black.
std::uint32_t AverageColor(const Bitmap& picture, std::int32_t left, std::int32_t top,
                           std::int32_t height, std::int32_t width);

// Nearest-pixel and area-averaging scaling with the cache both share: the last smooth result,
// so that a picture scaled again to the same size from the same source is a copy, and the
// channel planes of the last smooth source, so that a new size does not split it again. The
// caller says when the source is new. Target pixels are 0x00RRGGBB.
class Scaler {
 public:
  void ScaleFast(const Bitmap& source, Bitmap& target, std::int32_t targetWidth, bool sourceIsNew,
                 std::int32_t targetHeight);
  void ScaleSmooth(const Bitmap& source, Bitmap& target, std::int32_t targetWidth, bool sourceIsNew,
                   std::int32_t targetHeight);

  // Forgets the last smooth result (its stored width becomes 0).
  void ClearCache() { cachedWidth_ = 0; }
  const Bitmap& Cached() const { return cached_; }

 private:
  bool FromCache(Bitmap& target, std::int32_t width, std::int32_t height, bool sourceIsNew) const;
  void KeepPlanes(const Bitmap& source);

  std::int32_t cachedWidth_ = 0;
  std::int32_t cachedHeight_ = 0;
  Bitmap cached_;
  // The channel planes of the last new smooth source, kept interleaved as its pixel values.
  std::int32_t planeWidth_ = 0;
  std::int32_t planeHeight_ = 0;
  std::vector<std::uint32_t> planes_;
};

}  // namespace corvale::core
