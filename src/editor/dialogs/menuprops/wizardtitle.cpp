// The wizard's title: measured and drawn with Qt's text engine on the working picture.
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "editor/dialogs/menuprops/tfrmbackwizcls.h"

namespace corvale::editor {
namespace {

// A picture of 96 dots per inch, so that point sizes come out as on the designer's screen.
constexpr int kDotsPerMeter = 3780;

QImage Canvas(core::Bitmap& picture) {
  QImage image(reinterpret_cast<uchar*>(picture.pixels.data()), picture.width, picture.height,
               picture.width * 4, QImage::Format_RGB32);
  image.setDotsPerMeterX(kDotsPerMeter);
  image.setDotsPerMeterY(kDotsPerMeter);
  return image;
}

}  // namespace

core::TitleText WizardTitle(const QString& text, const QFont& font) {
  core::TitleText title;
  QImage measure(1, 1, QImage::Format_RGB32);
  measure.setDotsPerMeterX(kDotsPerMeter);
  measure.setDotsPerMeterY(kDotsPerMeter);
  const QFontMetrics metrics(font, &measure);
  title.width = metrics.horizontalAdvance(text);
  title.height = metrics.height();
  // The line height of "T" in this font, as the banner is sized by it.
  title.capitalHeight = metrics.height();
  if (text.isEmpty()) return title;
  title.draw = [text, font](core::Bitmap& picture, int x, int y, core::RgbColour colour) {
    if (picture.Empty()) return;
    QImage image = Canvas(picture);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(QColor(colour.red, colour.green, colour.blue));
    painter.drawText(x, y + QFontMetrics(font, &image).ascent(), text);
    painter.end();
    // Qt writes 0xFF into the fourth byte; the working grid keeps it 0.
    for (std::uint32_t& pixel : picture.pixels) pixel &= 0x00FFFFFFu;
  };
  return title;
}

}  // namespace corvale::editor
