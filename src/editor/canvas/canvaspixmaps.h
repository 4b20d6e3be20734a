#pragma once

#include <QImage>
#include <QPixmap>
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

}  // namespace corvale::editor
