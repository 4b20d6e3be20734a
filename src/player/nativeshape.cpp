#include "player/nativeshape.h"

#include <QGuiApplication>
#include <QWidget>
#include <vector>

// Xlib last: its macros (None, Bool, ...) clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

namespace corvale::player {

bool SetNativeShape(QWidget& window, const QRegion& devicePixels) {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->display() == nullptr) return false;
  std::vector<XRectangle> rectangles;
  rectangles.reserve(static_cast<std::size_t>(devicePixels.rectCount()));
  for (const QRect& r : devicePixels) {
    rectangles.push_back({static_cast<short>(r.x()), static_cast<short>(r.y()),
                          static_cast<unsigned short>(r.width()),
                          static_cast<unsigned short>(r.height())});
  }
  // QRegion keeps its rectangles y-x banded, the order the X server can take without sorting.
  XShapeCombineRectangles(x11->display(), static_cast<::Window>(window.winId()), ShapeBounding, 0,
                          0, rectangles.data(), static_cast<int>(rectangles.size()), ShapeSet,
                          YXBanded);
  XFlush(x11->display());
  return true;
}

}  // namespace corvale::player
