/*
 * Turns a menu's stored clock colour and font into Qt values and puts them on a time or date
 * label: StoredColour unpacks the colour, ClockLabelFont lays the stored font over a fallback, and
 * StyleClockLabel applies both.
 */
#include "pictures/clocklabel.h"

#include <QLabel>
#include <QPalette>
#include <QString>

#include "core/foundation/cp1252.h"

namespace corvale::pictures {

QColor StoredColour(std::uint32_t colour) {
  // Red comes from the low byte, green from the next and blue from the third, and the top byte is
  // ignored; for example, 0x00336699 gives red 0x99, green 0x66 and blue 0x33.
  return QColor(static_cast<int>(colour & 0xFFu), static_cast<int>((colour >> 8) & 0xFFu),
                static_cast<int>((colour >> 16) & 0xFFu));
}

QFont ClockLabelFont(const core::FontSpec& stored, const QFont& fallback) {
  QFont font = fallback;
  if (!stored.name.empty()) font.setFamily(QString::fromStdString(core::Cp1252ToUtf8(stored.name)));
  if (stored.size > 0) font.setPointSize(stored.size);
  // Only the stored -1 turns a style on, and any other value turns it off, so the fallback's own
  // bold, italic and underline never carry through.
  font.setBold(stored.bold == -1);
  font.setItalic(stored.italic == -1);
  font.setUnderline(stored.underline == -1);
  return font;
}

void StyleClockLabel(QLabel& label, const core::FontSpec& font, std::uint32_t colour,
                     const QFont& fallback) {
  label.setForegroundRole(QPalette::WindowText);
  QPalette palette = label.palette();
  // In every colour group: the colour stays when the window is not the active one.
  palette.setColor(QPalette::WindowText, StoredColour(colour));
  label.setPalette(palette);
  label.setFont(ClockLabelFont(font, fallback));
}

}  // namespace corvale::pictures
