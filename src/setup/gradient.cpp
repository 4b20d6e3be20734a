/*
 * Paints the installer's look into QImages. GradientPicture fills each scan line with the single
 * colour that GradientRowColour works out for that row, so every pixel in a row is the same.
 * LogoPicture draws a ring-edged disc with a white arrow, using QPainter over a transparent
 * square.
 */
#include "setup/gradient.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace corvale::setup {

Rgb GradientRowColour(Rgb top, Rgb bottom, int row, int height) {
  // Row 0 gives t = 0, which is exactly top. The last row gives (h-1)/h, so bottom itself is never
  // reached. With height 2 and red running from 0 to 255, row 1 mixes to 127.5: red rounds to 128
  // and green truncates to 127.
  const float t = static_cast<float>(row) / static_cast<float>(height);
  auto mix = [t](int from, int to) {
    return t * static_cast<float>(to) + (1.0f - t) * static_cast<float>(from);
  };
  return {static_cast<int>(std::nearbyint(mix(top.red, bottom.red))),
          static_cast<int>(mix(top.green, bottom.green)),
          static_cast<int>(mix(top.blue, bottom.blue))};
}

QImage GradientPicture(QSize size, Rgb top, Rgb bottom) {
  // Both sides are raised to at least 1, so the height passed to GradientRowColour is never zero.
  QImage picture(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  for (int row = 0; row < picture.height(); ++row) {
    const Rgb colour = GradientRowColour(top, bottom, row, picture.height());
    const QRgb value = qRgb(colour.red, colour.green, colour.blue);
    // In Format_RGB32 each pixel is one 32-bit QRgb, so a row can be filled as an array of width
    // values.
    auto* line = reinterpret_cast<QRgb*>(picture.scanLine(row));
    std::fill(line, line + picture.width(), value);
  }
  return picture;
}

QImage LogoPicture(int size) {
  QImage logo(size, size, QImage::Format_ARGB32_Premultiplied);
  logo.fill(Qt::transparent);
  QPainter painter(&logo);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal s = size;
  // A disc with a play arrow: a menu that starts things.
  QRadialGradient shine(QPointF(s * 0.35, s * 0.3), s * 0.7);
  shine.setColorAt(0, QColor(255, 214, 102));
  shine.setColorAt(1, QColor(230, 120, 20));
  painter.setPen(QPen(QColor(120, 60, 10), s / 24));
  painter.setBrush(shine);
  // The disc is inset by 6% on each side, so the pen of width s/24 stays inside the picture.
  painter.drawEllipse(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88));
  QPainterPath arrow;
  arrow.moveTo(s * 0.40, s * 0.28);
  arrow.lineTo(s * 0.74, s * 0.50);
  arrow.lineTo(s * 0.40, s * 0.72);
  arrow.closeSubpath();
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.drawPath(arrow);
  return logo;
}

}  // namespace corvale::setup
