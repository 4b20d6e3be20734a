#pragma once

#include <QImage>
#include <QPixmap>

#include "core/foundation/bitmap.h"

// Menu pictures as windows show them: one picture pixel per screen pixel on any screen.
namespace corvale::pictures {

// A frame (pixel value B, G, R, X) as an opaque 32-bit image; null when the frame is empty or
// damaged.
QImage FrameImage(const core::Bitmap& frame);
// A stored PNG picture; a null image when it cannot be decoded.
QImage PngImage(const core::PngPicture& picture);
// The pixmap for a window of the given device pixel ratio: marked with that ratio so that it
// is drawn pixel for pixel, without scaling.
QPixmap ScreenPixmap(QImage image, qreal devicePixelRatio);

}  // namespace corvale::pictures
