#pragma once

#include <QImage>
#include <QPixmap>
#include <tuple>
#include <unordered_map>

#include "core/foundation/bitmap.h"

// Menu pictures as the canvas draws them: one picture pixel per screen pixel on any screen.
namespace corvale::editor {

// A frame (pixel value B, G, R, X) as an opaque image; null when the frame is empty or damaged.
QImage CanvasFrameImage(const core::Bitmap& frame);
// A stored PNG picture; null when it cannot be decoded.
QImage CanvasPngImage(const core::PngPicture& picture);
// The image as a pixmap marked with the screen's pixel ratio, so it is drawn without scaling.
QPixmap CanvasPixmap(const QImage& image, qreal devicePixelRatio);

// Frames turned into pixmaps once; an object's entries go when its pictures change.
class FramePixmapCache {
 public:
  const QPixmap* Find(int object, int state, int frame) const;
  const QPixmap& Store(int object, int state, int frame, QPixmap pixmap);
  void ForgetObject(int object);
  void ForgetFrame(int object, int state, int frame);
  void Clear() { pixmaps_.clear(); }
  std::size_t Size() const { return pixmaps_.size(); }

 private:
  static std::uint64_t Key(int object, int state, int frame) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(object)) << 32) |
           (static_cast<std::uint64_t>(static_cast<std::uint32_t>(state)) << 16) |
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(frame) & 0xFFFFu);
  }
  std::unordered_map<std::uint64_t, QPixmap> pixmaps_;
};

}  // namespace corvale::editor
