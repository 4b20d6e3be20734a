#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include "core/foundation/bitmap.h"
#include "core/foundation/pngcodec.h"

// A picture as a control shows it against the stored PNG decoded on its own: the same size in
// device pixels at the screen's pixel ratio and, premultiplied as the screen draws it, the same
// pixels.
namespace corvale::testing {

inline ::testing::AssertionResult ShowsStoredPicture(const QPixmap& shown, qreal pixelRatio,
                                                     const core::PngPicture& stored) {
  const auto decoded = core::DecodePng(stored.data);
  if (!decoded) return ::testing::AssertionFailure() << "the stored picture does not decode";
  if (shown.isNull()) return ::testing::AssertionFailure() << "nothing is shown";
  if (shown.devicePixelRatio() != pixelRatio) {
    return ::testing::AssertionFailure()
           << "shown at pixel ratio " << shown.devicePixelRatio() << ", not " << pixelRatio;
  }
  QImage expected = QImage(decoded->rgba.data(), decoded->width, decoded->height,
                           decoded->width * 4, QImage::Format_RGBA8888)
                        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QImage actual = shown.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (actual.size() != expected.size()) {
    return ::testing::AssertionFailure()
           << "shown " << actual.width() << "x" << actual.height() << ", stored "
           << expected.width() << "x" << expected.height();
  }
  for (int y = 0; y < expected.height(); ++y) {
    for (int x = 0; x < expected.width(); ++x) {
      if (actual.pixel(x, y) != expected.pixel(x, y)) {
        return ::testing::AssertionFailure()
               << "pixel " << x << "," << y << " shown " << std::hex << actual.pixel(x, y)
               << ", stored " << expected.pixel(x, y);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace corvale::testing
