#include "pictures/pictures.h"

#include <cstdint>
#include <utility>

namespace corvale::pictures {

QImage FrameImage(const core::Bitmap& frame) {
  if (frame.Empty() || frame.pixels.size() != static_cast<std::size_t>(frame.width) *
                                                  static_cast<std::size_t>(frame.height)) {
    return {};
  }
  QImage image(frame.width, frame.height, QImage::Format_RGB32);
  if (image.isNull()) return {};
  const std::uint32_t* source = frame.pixels.data();
  for (int y = 0; y < frame.height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
    // The fourth byte is kept in files but means nothing on screen: RGB32 wants it opaque.
    for (int x = 0; x < frame.width; ++x) row[x] = source[x] | 0xFF000000u;
    source += frame.width;
  }
  return image;
}

QImage PngImage(const core::PngPicture& picture) {
  QImage image;
  if (picture.Empty()) return image;
  image.loadFromData(picture.data.data(), static_cast<int>(picture.data.size()), "PNG");
  return image;
}

QPixmap ScreenPixmap(QImage image, qreal devicePixelRatio) {
  if (image.isNull()) return {};
  // Handed over, so that the pixmap may keep the image's pixels instead of a copy.
  QPixmap pixmap = QPixmap::fromImage(std::move(image));
  pixmap.setDevicePixelRatio(devicePixelRatio > 0 ? devicePixelRatio : 1.0);
  return pixmap;
}

}  // namespace corvale::pictures
