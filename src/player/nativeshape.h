#pragma once

#include <QRegion>

class QWidget;

namespace corvale::player {

// Cuts the top-level window to a region given in device pixels, as the X server keeps it. Qt's
// own mask is in points and is rounded to device pixels rect by rect, which at a fractional
// scale leaves the outline a pixel off the picture here and there. False when the window is not
// an X11 window (the caller's Qt mask is all there is then).
bool SetNativeShape(QWidget& window, const QRegion& devicePixels);

}  // namespace corvale::player
