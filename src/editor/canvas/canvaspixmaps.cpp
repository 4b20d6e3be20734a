/*
 * Turns menu frame bitmaps and PNG data into images and pixmaps at a given device pixel ratio, and
 * caches converted frame pixmaps keyed by object, state and frame.
 */
#include "editor/canvas/canvaspixmaps.h"

namespace corvale::editor {

QImage CanvasFrameImage(const core::Bitmap& frame) {
  // The sizes are multiplied as size_t so a large width and height do not overflow int. A pixel
  // count that does not match gives a null image.
  if (frame.Empty() || frame.pixels.size() != static_cast<std::size_t>(frame.width) *
                                                  static_cast<std::size_t>(frame.height)) {
    return {};
  }
  QImage image(frame.width, frame.height, QImage::Format_RGB32);
  if (image.isNull()) return {};
  const std::uint32_t* source = frame.pixels.data();
  for (int y = 0; y < frame.height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
    // Files keep the fourth byte; on screen every frame pixel is opaque.
    for (int x = 0; x < frame.width; ++x) row[x] = source[x] | 0xFF000000u;
    source += frame.width;
  }
  return image;
}

QImage CanvasPngImage(const core::PngPicture& picture) {
  QImage image;
  if (picture.Empty()) return image;
  image.loadFromData(picture.data.data(), static_cast<int>(picture.data.size()), "PNG");
  return image;
}

QPixmap CanvasPixmap(const QImage& image, qreal devicePixelRatio) {
  if (image.isNull()) return {};
  QPixmap pixmap = QPixmap::fromImage(image);
  // A ratio of 0 or below is taken as 1.
  pixmap.setDevicePixelRatio(devicePixelRatio > 0 ? devicePixelRatio : 1.0);
  return pixmap;
}

const QPixmap* FramePixmapCache::Find(int object, int state, int frame) const {
  const auto found = pixmaps_.find(Key(object, state, frame));
  // The pointer stays usable only until the map changes.
  return found != pixmaps_.end() ? &found->second : nullptr;
}

const QPixmap& FramePixmapCache::Store(int object, int state, int frame, QPixmap pixmap) {
  return pixmaps_.insert_or_assign(Key(object, state, frame), std::move(pixmap)).first->second;
}

void FramePixmapCache::ForgetObject(int object) {
  // Matches entries whose key holds the object in its upper 32 bits.
  std::erase_if(pixmaps_, [object](const auto& entry) {
    return static_cast<int>(entry.first >> 32) == object;
  });
}

void FramePixmapCache::ForgetFrame(int object, int state, int frame) {
  pixmaps_.erase(Key(object, state, frame));
}

}  // namespace corvale::editor
