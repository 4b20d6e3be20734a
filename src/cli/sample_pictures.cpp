/*
 * Draws the sample pictures with QPainter and converts between Qt images and core's Bitmap,
 * PngPicture and packed colour values. Buttons, arrows and discs are painted over a copy of the
 * background cut by Backdrop, so their anti-aliased edges blend with the panel. PanelBackground
 * paints with alpha, then thresholds each pixel to either an opaque panel colour or the
 * see-through colour. That gives the window shape a hard edge.
 */
#include "cli/sample_pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>

#include "core/foundation/pngcodec.h"

namespace corvale::cli::sample {

namespace {

constexpr const char* kFontName = "Arial";

QFont SampleFont(int pointSize, bool bold) {
  QFont font(kFontName);
  font.setPointSize(pointSize);
  font.setBold(bold);
  return font;
}

QImage Transparent(QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  // Corners the panel leaves unpainted keep alpha 0 and so later become see-through field.
  image.fill(Qt::transparent);
  return image;
}

}  // namespace

core::Bitmap ToBitmap(const QImage& image) {
  // RGB32 drops transparency; the mask then clears the top byte, so 0xFF102030 is stored as
  // 0x00102030.
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  core::Bitmap bitmap(rgb.width(), rgb.height());
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x) bitmap.At(x, y) = row[x] & 0x00FFFFFFu;
  }
  return bitmap;
}

core::PngPicture ToPng(const QImage& image) {
  core::RgbaImage out;
  if (image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32) {
    // Row by row, so that a large picture is not held a third time on its way to the encoder.
    const bool opaque = image.format() == QImage::Format_RGB32;
    out.width = image.width();
    out.height = image.height();
    out.rgba.resize(static_cast<std::size_t>(out.width) * 4 * static_cast<std::size_t>(out.height));
    std::uint8_t* to = out.rgba.data();
    for (int y = 0; y < image.height(); ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        const QRgb pixel = row[x];
        *to++ = static_cast<std::uint8_t>(qRed(pixel));
        *to++ = static_cast<std::uint8_t>(qGreen(pixel));
        *to++ = static_cast<std::uint8_t>(qBlue(pixel));
        *to++ = opaque ? std::uint8_t{255} : static_cast<std::uint8_t>(qAlpha(pixel));
      }
    }
    return core::MakePngPicture(out);
  }
  // RGBA8888 is already in the PNG byte order, so rows are copied as they are, width × 4 bytes
  // each, without relying on the image's line stride.
  const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
  out.width = rgba.width();
  out.height = rgba.height();
  const auto rowBytes = static_cast<std::size_t>(rgba.width()) * 4;
  out.rgba.resize(rowBytes * static_cast<std::size_t>(rgba.height()));
  for (int y = 0; y < rgba.height(); ++y) {
    std::copy_n(
        rgba.constScanLine(y), rowBytes,
        out.rgba.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(y)));
  }
  return core::MakePngPicture(out);
}

QColor FromColourValue(std::uint32_t colour) {
  // The inverse of ToColourValue: 0x3C8CFF gives red 255, green 140, blue 60.
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

std::int32_t ToColourValue(const QColor& colour) {
  return colour.red() | colour.green() << 8 | colour.blue() << 16;
}

QImage PanelBackground(const PanelLook& look) {
  QImage panel = Transparent(look.size);
  {
    QPainter painter(&panel);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset 1 here, then 2 more at drawing, keeps the 4-pixel border pen inside the image.
    const QRectF bounds = QRectF(QPointF(0, 0), QSizeF(look.size)).adjusted(1, 1, -1, -1);
    QLinearGradient fill(bounds.topLeft(), bounds.bottomLeft());
    fill.setColorAt(0, look.top);
    fill.setColorAt(1, look.bottom);
    painter.setPen(QPen(look.border, 4));
    painter.setBrush(fill);
    painter.drawRoundedRect(bounds.adjusted(2, 2, -2, -2), look.radius, look.radius);

    // A soft highlight across the upper part of the panel.
    QLinearGradient shine(bounds.topLeft(), QPointF(bounds.left(), bounds.top() + 70));
    shine.setColorAt(0, QColor(255, 255, 255, 70));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shine);
    // The bottom edge moves to bounds.top() + 70, so the highlight covers only the top band, from
    // 8 to 70 pixels down; the radius shrinks by 6 to follow the inset.
    painter.drawRoundedRect(bounds.adjusted(8, 8, -8, -bounds.height() + 70), look.radius - 6,
                            look.radius - 6);

    painter.setFont(SampleFont(20, true));
    const QRect titleRect(0, 16, look.size.width(), 40);
    // A translucent copy drawn 2 pixels down and right acts as the title's shadow.
    painter.setPen(QColor(0, 0, 0, 110));
    painter.drawText(titleRect.translated(2, 2), Qt::AlignCenter, look.title);
    painter.setPen(look.titleColour);
    painter.drawText(titleRect, Qt::AlignCenter, look.title);

    if (!look.accessoryBox.isEmpty()) {
      painter.setPen(QPen(look.border, 2));
      painter.setBrush(look.accessoryColour);
      // The frame is drawn 6 pixels outside the accessory rectangle on every side, so text
      // rendered into the rectangle keeps clear of it.
      painter.drawRoundedRect(QRectF(look.accessoryBox).adjusted(-6, -6, 6, 6), 8, 8);
    }
  }
  // Hard edge: a pixel is panel or field, never a blend of the two.
  QImage background(look.size, QImage::Format_RGB32);
  const QRgb field = look.seeThrough.rgb();
  for (int y = 0; y < panel.height(); ++y) {
    const auto* source = reinterpret_cast<const QRgb*>(panel.constScanLine(y));
    auto* target = reinterpret_cast<QRgb*>(background.scanLine(y));
    for (int x = 0; x < panel.width(); ++x) {
      // Unpremultiplied first, so a half-covered edge pixel keeps its true colour and is not
      // darkened.
      const QRgb pixel = qUnpremultiply(source[x]);
      // A pixel with alpha 200 becomes its colour, fully opaque; one with alpha 100 becomes the
      // see-through field.
      target[x] = qAlpha(pixel) >= 128 ? (pixel | 0xFF000000u) : field;
    }
  }
  return background;
}

QImage ButtonPicture(const QImage& backdrop, const QString& label, const QColor& face,
                     ButtonLook look, double glow) {
  QImage image = backdrop.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const int shift = look == ButtonLook::Down ? 1 : 0;
  // The 2.5 inset keeps the edge pen inside the picture; Down moves the body 1 pixel down and
  // right, so the button looks pressed.
  const QRectF body = QRectF(image.rect()).adjusted(2.5, 2.5, -2.5, -2.5).translated(shift, shift);

  QColor top = face.lighter(look == ButtonLook::Active ? 150 : 125);
  QColor bottom = face.darker(look == ButtonLook::Down ? 160 : 120);
  // Swapping puts the dark end on top, which reverses the gradient for the pressed look.
  if (look == ButtonLook::Down) std::swap(top, bottom);
  // A glow of 0 gives lighter(100), which leaves the colour unchanged; a glow of 1.0 gives
  // lighter(140).
  top = top.lighter(100 + static_cast<int>(glow * 40));
  QLinearGradient fill(body.topLeft(), body.bottomLeft());
  fill.setColorAt(0, top);
  fill.setColorAt(1, bottom);
  const QColor edge = look == ButtonLook::Active ? QColor(255, 236, 140) : face.darker(200);
  painter.setPen(QPen(edge, look == ButtonLook::Active ? 2.5 : 1.5));
  painter.setBrush(fill);
  // Half the height as radius gives fully round ends.
  const qreal radius = body.height() / 2;
  painter.drawRoundedRect(body, radius, radius);

  painter.setFont(SampleFont(13, true));
  painter.setPen(QColor(0, 0, 0, 120));
  painter.drawText(body.translated(1, 1), Qt::AlignCenter, label);
  painter.setPen(look == ButtonLook::Active ? QColor(255, 250, 210) : QColor(Qt::white));
  painter.drawText(body, Qt::AlignCenter, label);
  return image;
}

QImage ArrowFrame(const QImage& backdrop, int phase, const QColor& colour) {
  QImage image = backdrop.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const qreal size = std::min(image.width(), image.height());
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  // For a 40-pixel square, phase 0 starts at 6 and phase 3 at 18, where the tip, at x + 22,
  // reaches the right edge at 40.
  const qreal x = size * 0.15 + phase * size * 0.1;
  const qreal mid = size / 2.0;
  QPainterPath arrow;
  arrow.moveTo(x, mid - size * 0.12);
  arrow.lineTo(x + size * 0.3, mid - size * 0.12);
  arrow.lineTo(x + size * 0.3, mid - size * 0.28);
  arrow.lineTo(x + size * 0.55, mid);
  arrow.lineTo(x + size * 0.3, mid + size * 0.28);
  arrow.lineTo(x + size * 0.3, mid + size * 0.12);
  arrow.lineTo(x, mid + size * 0.12);
  arrow.closeSubpath();
  painter.drawPath(arrow);
  return image;
}

QImage DiscPicture(const QImage& backdrop) {
  QImage image = backdrop.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF disc = QRectF(image.rect()).adjusted(4, 4, -4, -4);
  const QPointF centre = disc.center();
  QRadialGradient sheen(centre, disc.width() / 2, disc.topLeft() + QPointF(disc.width() * 0.3, 0));
  sheen.setColorAt(0, QColor(250, 250, 255));
  sheen.setColorAt(0.45, QColor(170, 200, 235));
  sheen.setColorAt(0.7, QColor(225, 175, 235));
  sheen.setColorAt(1, QColor(150, 160, 190));
  painter.setPen(QPen(QColor(70, 80, 110), 1.5));
  painter.setBrush(sheen);
  painter.drawEllipse(disc);
  // The hub: a ring and the hole, which shows the panel behind.
  const qreal hub = disc.width() * 0.18;
  painter.setBrush(QColor(235, 238, 245));
  painter.drawEllipse(centre, hub, hub);
  // Source mode replaces the ring's pixels under the hole instead of blending over them.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.setPen(QPen(QColor(70, 80, 110), 1.5));
  // The brush is the same backdrop at the same origin, so the hole shows exactly the panel behind
  // it.
  painter.setBrush(QBrush(backdrop.copy(image.rect())));
  painter.drawEllipse(centre, hub * 0.4, hub * 0.4);
  return image;
}

QImage Backdrop(const QImage& picture, const QRect& rect) { return picture.copy(rect); }

}  // namespace corvale::cli::sample
