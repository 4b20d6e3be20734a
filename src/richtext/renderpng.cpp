#include "richtext/renderpng.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextList>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "richtext/fonts.h"
#include "richtext/rtfreader.h"

namespace corvale::richtext {

namespace {

// 96 pixels per inch, so point sizes give the same pixels on every machine.
constexpr int kDotsPerMeter96 = 3780;
// Line positions are fractions of a pixel; a line that ends within this of the rectangle fits.
constexpr qreal kLineFitTolerance = 0.01;

std::uint8_t Channel(std::uint32_t colour, int shift) {
  return static_cast<std::uint8_t>((colour >> shift) & 0xFF);
}

int Scale(int value, int factor) { return (value * factor + 127) / 255; }

// Height of the lines that fit wholly into the rectangle, as a page holds them: a line that
// does not fit is left for the next page, never cut. The first line always shows.
qreal WholeLinesHeight(const QTextDocument& document, qreal height) {
  bool first = true;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const QTextLayout* layout = block.layout();
    if (layout == nullptr) continue;
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QRectF line = layout->lineAt(i).rect().translated(layout->position());
      if (line.bottom() > height + kLineFitTolerance && !first) return line.top();
      first = false;
    }
  }
  return height;
}

bool IsBulletStyle(QTextListFormat::Style style) {
  return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
         style == QTextListFormat::ListSquare;
}

// Qt draws list bullets in the palette's text colour; a rich edit control draws each in the
// colour of its item's text. The bullets of the document are taken out of Qt's hands (their
// lists keep their indent, with no marker) and drawn by DrawBullets. Returns the items.
std::vector<std::pair<QTextBlock, QTextListFormat::Style>> TakeBullets(QTextDocument& document) {
  std::vector<std::pair<QTextBlock, QTextListFormat::Style>> items;
  std::map<QTextList*, QTextListFormat::Style> taken;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    QTextList* list = block.textList();
    if (list == nullptr) continue;
    auto found = taken.find(list);
    if (found == taken.end()) {
      QTextListFormat format = list->format();
      if (!IsBulletStyle(format.style())) continue;
      found = taken.emplace(list, format.style()).first;
      format.setStyle(QTextListFormat::ListStyleUndefined);
      list->setFormat(format);
    }
    items.emplace_back(block, found->second);
  }
  return items;
}

// Each bullet where and as large as Qt puts it: left of the first line, a space away, a third
// of the line spacing across, in the colour of the block's character format (its text).
void DrawBullets(QPainter& painter, QPaintDevice& device,
                 const std::vector<std::pair<QTextBlock, QTextListFormat::Style>>& items) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  for (const auto& [block, style] : items) {
    const QTextLayout* layout = block.layout();
    if (layout == nullptr || layout->lineCount() == 0) continue;
    const QTextCharFormat format = block.charFormat();
    const QFontMetrics metrics(QFont(format.font(), &device));
    const QColor colour = format.hasProperty(QTextFormat::ForegroundBrush)
                              ? format.foreground().color()
                              : QColor(Qt::black);
    const QPointF start =
        (layout->position() + layout->lineAt(0).naturalTextRect().topLeft()).toPoint();
    const qreal side = metrics.lineSpacing() / 3;  // whole pixels, as Qt has it
    QRectF mark(start, QSizeF(side, side));
    mark.translate(-metrics.horizontalAdvance(u' ') - side, metrics.height() / 2 - side / 2);
    if (style == QTextListFormat::ListSquare) {
      painter.fillRect(mark, colour);
    } else if (style == QTextListFormat::ListCircle) {
      painter.setPen(QPen(colour, 0));
      painter.setBrush(Qt::NoBrush);
      painter.drawEllipse(mark);
    } else {
      painter.setPen(Qt::NoPen);
      painter.setBrush(colour);
      painter.drawEllipse(mark);
    }
  }
  painter.restore();
}

// The text drawn once, coloured, on a transparent layer: its alpha is the text's coverage.
// The coloured pass, the grey shadow pass and the white coverage pass are all functions of
// that coverage, so one layout and one drawing give the same picture.
QImage DrawTextLayer(QTextDocument& document, int width, int shadowDepth, int height) {
  QImage layer(width, height, QImage::Format_ARGB32_Premultiplied);
  if (layer.isNull()) return layer;
  layer.setDotsPerMeterX(kDotsPerMeter96);
  layer.setDotsPerMeterY(kDotsPerMeter96);
  layer.fill(Qt::transparent);
  const int textWidth = width - shadowDepth - 1;
  const int textHeight = height - shadowDepth - 1;
  if (textWidth <= 0 || textHeight <= 0) return layer;

  // An empty page holds the layout back while the document is set up: the text is laid out
  // once, on the layer, when it gets its width.
  document.setPageSize(QSizeF(0, 0));
  // Text that names no font or size shows as it would be written.
  QFont font(QString::fromLatin1(kDefaultFontFamily));
  font.setPointSizeF(kDefaultPointSize);
  // Grey-level smoothing only: coverage must not depend on the colour of a pixel's neighbours.
  font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
  document.setDefaultFont(font);
  document.setDocumentMargin(0);
  const auto bullets = TakeBullets(document);
  document.documentLayout()->setPaintDevice(&layer);
  document.setTextWidth(textWidth);

  QPainter painter(&layer);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.translate(1, 1);
  document.documentLayout()->documentSize();  // lays the text out
  const QRectF clip(0, 0, textWidth,
                    std::min<qreal>(textHeight, WholeLinesHeight(document, textHeight)));
  painter.setClipRect(clip);
  QAbstractTextDocumentLayout::PaintContext context;
  context.clip = clip;
  context.palette.setColor(QPalette::Text, Qt::black);  // text of the automatic colour
  document.documentLayout()->draw(&painter, context);
  DrawBullets(painter, layer, bullets);
  painter.end();
  document.documentLayout()->setPaintDevice(nullptr);  // the layer is about to move
  return layer;
}

core::RgbaImage Compose(const QImage& layer, std::uint32_t backgroundColour, int shadowDepth) {
  core::RgbaImage image;
  image.width = layer.width();
  image.height = layer.height();
  image.rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) *
                    4);
  const int backRed = Channel(backgroundColour, 0);
  const int backGreen = Channel(backgroundColour, 8);
  const int backBlue = Channel(backgroundColour, 16);
  std::uint8_t* out = image.rgba.data();
  for (int y = 0; y < image.height; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
    const int shadowY = y - shadowDepth;
    const auto* shadowRow =
        shadowY >= 0 ? reinterpret_cast<const QRgb*>(layer.constScanLine(shadowY)) : nullptr;
    for (int x = 0; x < image.width; ++x, out += 4) {
      const QRgb pixel = row[x];
      const int cover = qAlpha(pixel);
      const int uncovered = 255 - cover;
      // The coloured pass: premultiplied text over the background colour.
      out[0] = static_cast<std::uint8_t>(qRed(pixel) + Scale(backRed, uncovered));
      out[1] = static_cast<std::uint8_t>(qGreen(pixel) + Scale(backGreen, uncovered));
      out[2] = static_cast<std::uint8_t>(qBlue(pixel) + Scale(backBlue, uncovered));
      // The grey shadow pass on black, then white text drawn over it; the alpha is the larger
      // of the shadow and that luminance, which white over grey always is.
      const int shadowX = x - shadowDepth;
      const int shadow =
          shadowRow != nullptr && shadowX >= 0 ? Scale(kShadowGrey, qAlpha(shadowRow[shadowX])) : 0;
      const int luminance = shadow + Scale(255 - shadow, cover);
      out[3] = static_cast<std::uint8_t>(std::max(shadow, luminance));
    }
  }
  return image;
}

core::RgbaImage Render(QTextDocument& document, int width, std::uint32_t backgroundColour,
                       int shadowDepth, int height) {
  if (width <= 0 || height <= 0 || width > kMaxRenderSide || height > kMaxRenderSide) return {};
  InstallFontSubstitutions();
  const int depth = std::clamp(shadowDepth, 0, std::max(width, height));
  const QImage layer = DrawTextLayer(document, width, depth, height);
  if (layer.isNull()) return {};
  return Compose(layer, backgroundColour, depth);
}

core::PngPicture ToPng(const core::RgbaImage& image) {
  if (image.rgba.empty()) return {};
  return core::MakePngPicture(image);
}

}  // namespace

core::RgbaImage RenderRichTextImage(const QTextDocument& text, int width,
                                    std::uint32_t backgroundColour, int shadowDepth, int height) {
  // The renderer works on its own copy: the source keeps its layout and paint device.
  const std::unique_ptr<QTextDocument> copy(text.clone());
  return Render(*copy, width, backgroundColour, shadowDepth, height);
}

core::PngPicture RenderRichTextPng(const QTextDocument& text, int width,
                                   std::uint32_t backgroundColour, int shadowDepth, int height) {
  return ToPng(RenderRichTextImage(text, width, backgroundColour, shadowDepth, height));
}

core::PngPicture RenderRichTextPng(const QTextEdit& source, int width,
                                   std::uint32_t backgroundColour, int shadowDepth, int height) {
  return RenderRichTextPng(*source.document(), width, backgroundColour, shadowDepth, height);
}

core::PngPicture RenderRichTextPng(std::string_view rtf, int width, std::uint32_t backgroundColour,
                                   int shadowDepth, int height) {
  QTextDocument document;
  ReadRtf(rtf, document);
  return ToPng(Render(document, width, backgroundColour, shadowDepth, height));
}

RenderedText RenderRichText(std::string_view rtf, int width, std::uint32_t backgroundColour,
                            int shadowDepth, int height) {
  QTextDocument document;
  ReadRtf(rtf, document);
  auto image = std::make_unique<core::RgbaImage>(
      Render(document, width, backgroundColour, shadowDepth, height));
  RenderedText rendered;
  rendered.picture = ToPng(*image);
  if (rendered.picture.Empty()) return rendered;
  // The image keeps the very pixels the picture was encoded from.
  core::RgbaImage* pixels = image.release();
  rendered.image = QImage(
      pixels->rgba.data(), pixels->width, pixels->height, pixels->width * 4,
      QImage::Format_RGBA8888, [](void* owner) { delete static_cast<core::RgbaImage*>(owner); },
      pixels);
  return rendered;
}

}  // namespace corvale::richtext
