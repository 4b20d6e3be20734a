/*
 * Reads a font popularity table of "name|NN" lines from a built-in resource, can add a row after
 * each font for the family the font system resolves it to, and looks up percentages by exact name.
 * From a percentage it builds the availability hint, the message and a 16 x 16 picture: a coloured
 * bar tinted into a template, with fuchsia pixels turned transparent. It also fills the font and
 * size combo boxes, putting the table's first rows before a separator and the installed families.
 */
#include "editor/editing/fontpopularity.h"

#include <QComboBox>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <algorithm>

#include "editor/dialogs/buttonprops/tfrmpropertiescls.h"
#include "richtext/fonts.h"

namespace corvale::editor {

namespace {

// The bar fills columns 3 to 12 and grows up from row 15; percentages below 10 use the low
// picture.
constexpr int kIconSide = 16;
constexpr int kBarLeft = 3;
constexpr int kBarRight = 12;
constexpr int kBarBottom = 15;
constexpr int kLowLimit = 10;

}  // namespace

FontPopularity FontPopularity::Builtin() {
  QFile file(QStringLiteral(":/corvale/editing/popularfonts.tsv"));
  // When the resource cannot be opened the table is empty, so the font list holds only the
  // separator and the installed families.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return Parse(QString::fromUtf8(file.readAll()));
}

FontPopularity FontPopularity::Parse(const QString& text) {
  FontPopularity table;
  for (const QString& raw : text.split(QLatin1Char('\n'))) {
    const QString line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    const qsizetype bar = line.indexOf(QLatin1Char('|'));
    // Lines with no "|" (-1) or with an empty name (0) are skipped.
    if (bar <= 0) continue;
    // The two characters after "|" are the percentage.
    bool ok = false;
    // "Foo|07" gives bar 3 and percent 7; "Foo|7" parses but is skipped by the size check, and
    // "Foo|075" also gives 7.
    const int percent = line.mid(bar + 1, 2).toInt(&ok);
    if (!ok || line.size() < bar + 3) continue;
    table.rows_.push_back({line.left(bar), percent});
  }
  return table;
}

// Builds a new row list and swaps it in; a name already placed, including a family added for an
// earlier row, is skipped when it appears later.
void FontPopularity::AddResolvedFamilies(const std::function<QString(const QString&)>& resolve) {
  std::vector<FontRow> rows;
  rows.reserve(rows_.size() * 2);
  auto listed = [&rows](const QString& name) {
    return std::any_of(rows.begin(), rows.end(),
                       [&name](const FontRow& row) { return row.name == name; });
  };
  for (const FontRow& row : rows_) {
    if (listed(row.name)) continue;
    rows.push_back(row);
    const QString family = resolve(row.name);
    if (!family.isEmpty() && family != row.name && !listed(family)) {
      rows.push_back({family, row.percent});
    }
  }
  rows_ = std::move(rows);
}

// A linear search by exact, case-sensitive name.
int FontPopularity::Percent(const QString& name) const {
  for (const FontRow& row : rows_) {
    if (row.name == name) return row.percent;
  }
  return 0;
}

QString ResolveFontFamily(const QString& name) {
  // The same replacements the text renderer uses, then fontconfig's match.
  richtext::InstallFontSubstitutions();
  QFont font(name);
  return QFontInfo(font).family();
}

QString AvailabilityHint(int percent) {
  // At exactly 10 the hint reads "10% popularity", while AvailabilityMessage uses <= and says
  // "Less than 10".
  if (percent < kLowLimit) return QStringLiteral("Less than 10% popularity");
  return QString::number(percent) + QStringLiteral("% popularity");
}

QString AvailabilityMessage(int percent) {
  const QString lead =
      percent <= kLowLimit ? QStringLiteral("Less than 10") : "Around " + QString::number(percent);
  return lead + QStringLiteral(
                    "% of computers have the font you have selected.\r\rIf the user does not "
                    "have the font you select the system will\rsubstitute a similar font "
                    "that they do have.");
}

QImage AvailabilityPicture(int percent, const QImage& barTemplate, const QImage& lowPicture) {
  if (percent < kLowLimit) return lowPicture;
  int red = 0;
  int green = 0;
  if (percent <= 50) {
    red = 255;
    // At 25 the colour is red 255 and green 96; at 75 it is red 127 and green 192.
    green = static_cast<int>(percent * 3.84);
  } else {
    red = static_cast<int>((100 - percent) * 5.1);
    green = 192;
  }
  QImage picture = barTemplate.convertToFormat(QImage::Format_RGB32);
  // The bar height is percent / 6.4: 64 fills rows 5 to 15, and 100 fills rows 0 to 15.
  const int height = static_cast<int>(percent / 6.4);
  for (int y = kBarBottom - height; y <= kBarBottom; ++y) {
    if (y < 0 || y >= picture.height()) continue;
    for (int x = kBarLeft; x <= kBarRight && x < picture.width(); ++x) {
      const QRgb pixel = picture.pixel(x, y);
      // Black frame pixels are kept; white ones take the full colour, scaled by their blue
      // channel.
      if ((pixel & 0xFFFFFF) == 0) continue;
      const double intensity = qBlue(pixel) / 255.0;  // the pixel's low byte
      picture.setPixel(
          x, y, qRgb(static_cast<int>(red * intensity), static_cast<int>(green * intensity), 0));
    }
  }
  // Keyed with fuchsia: what is fuchsia shows the tool bar through.
  QImage keyed = picture.convertToFormat(QImage::Format_ARGB32);
  // Every fuchsia pixel becomes fully transparent.
  for (int y = 0; y < keyed.height(); ++y) {
    for (int x = 0; x < keyed.width(); ++x) {
      if ((keyed.pixel(x, y) & 0xFFFFFF) == 0xFF00FF) keyed.setPixel(x, y, qRgba(0, 0, 0, 0));
    }
  }
  return keyed;
}

QImage AvailabilityTemplate() {
  // A fuchsia field with a framed white column where the bar grows.
  QImage picture(kIconSide, kIconSide, QImage::Format_RGB32);
  // Columns 2 and 13 and row 0 are black, and the white column between them is where the bar is
  // tinted.
  picture.fill(qRgb(255, 0, 255));
  for (int y = 0; y <= kBarBottom; ++y) {
    for (int x = kBarLeft - 1; x <= kBarRight + 1; ++x) {
      const bool frame = x == kBarLeft - 1 || x == kBarRight + 1 || y == 0;
      picture.setPixel(x, y, frame ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
  }
  return picture;
}

QImage LowAvailabilityPicture() {
  QImage picture(kIconSide, kIconSide, QImage::Format_ARGB32);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setPen(QPen(QColor(192, 0, 0), 2));
  // A red circle with a diagonal stroke, on a transparent background.
  painter.drawEllipse(QRectF(2, 2, 12, 12));
  painter.drawLine(QPointF(4.5, 11.5), QPointF(11.5, 4.5));
  return picture;
}

// Twelve em dashes.
QString FontSeparator() { return QString(12, QChar(0x2014)); }

QStringList FontComboItems(const FontPopularity& table, const QStringList& installed) {
  QStringList items;
  for (const FontRow& row : table.Rows()) {
    // At most kPopularFontItems table rows are taken, in table order.
    if (items.size() == kPopularFontItems) break;
    items << row.name;
  }
  items << FontSeparator();
  for (const QString& family : installed) items << family;
  return items;
}

void FillFontList(QComboBox& fonts) {
  // The table is read from the resource again each time a list is filled.
  const QStringList items = FontComboItems(FontPopularity::Builtin(), QFontDatabase::families());
  fonts.addItems(items);
  const int separator = static_cast<int>(items.indexOf(FontSeparator()));
  // Only the first item equal to the separator is marked.
  if (separator >= 0) fonts.setItemData(separator, true, kFontSeparatorRole);
}

void FillSizeList(QComboBox& sizes) {
  // 69 entries, from 4 to 72 inclusive.
  for (int size = 4; size <= 72; ++size) sizes.addItem(QString::number(size));
}

}  // namespace corvale::editor
