#pragma once

#include <QImage>
#include <QPixmap>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "core/foundation/bitmap.h"
#include "pictures/pictures.h"

// Menu pictures as the canvas draws them: as the player shows them, one picture pixel per screen
// pixel on any screen.
namespace corvale::editor {

inline QImage CanvasFrameImage(const core::Bitmap& frame) { return pictures::FrameImage(frame); }
inline QImage CanvasPngImage(const core::PngPicture& picture) {
  return pictures::PngImage(picture);
}
inline QPixmap CanvasPixmap(QImage image, qreal devicePixelRatio) {
  return pictures::ScreenPixmap(std::move(image), devicePixelRatio);
}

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
