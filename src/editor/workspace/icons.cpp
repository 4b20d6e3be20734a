/*
 * Builds the tool bars' icons from a command's text. ToolIcon gives "New", "Open" and "Save" the
 * current style's standard icons. Any other command is looked up in a fixed glyph table, and
 * DrawGlyph paints its glyph into transparent square pixmaps of 16, 24, 32, 48 and 64 pixels, all
 * gathered into one QIcon. A command found in neither place gets a null icon. The table is built
 * once, on the first lookup, and is only read after that.
 */
#include "editor/workspace/icons.h"

#include <QApplication>
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace corvale::editor {
namespace {

// The text, colour and font style of one drawn icon. Entries that give only text and colour are
// drawn bold; the "Italic" and "Underline" entries switch bold off and set their own style
// instead.
struct Glyph {
  QString text;
  QColor colour;
  bool bold = true;
  bool italic = false;
  bool underline = false;
};

// The glyph each drawn icon shows, by the command that carries it.
const QHash<QString, Glyph>& Glyphs() {
  // This function-local static is built on the first call only, and C++ makes that first build
  // thread-safe. Keys must match the command text exactly, including case, spaces and slashes.
  static const QHash<QString, Glyph> glyphs = {
      {"Cut", {QStringLiteral("✂"), QColor(60, 60, 60)}},
      {"Copy", {QStringLiteral("❐"), QColor(60, 60, 60)}},
      {"Paste", {QStringLiteral("▤"), QColor(120, 80, 30)}},
      {"Undo", {QStringLiteral("↶"), QColor(30, 80, 160)}},
      {"Redo", {QStringLiteral("↷"), QColor(30, 80, 160)}},
      {"Create Autorun EXE", {QStringLiteral("▶"), QColor(20, 130, 40)}},
      {"Menu Properties", {QStringLiteral("M"), QColor(90, 40, 140)}},
      {"Object Properties", {QStringLiteral("P"), QColor(90, 40, 140)}},
      {"Insert Button", {QStringLiteral("▭"), QColor(30, 80, 160)}},
      {"Insert Image", {QStringLiteral("▨"), QColor(30, 120, 120)}},
      {"Insert Text", {QStringLiteral("T"), QColor(30, 80, 160)}},
      {"Insert Shape", {QStringLiteral("◆"), QColor(200, 100, 20)}},
      {"Delete Object", {QStringLiteral("✕"), QColor(190, 30, 30)}},
      {"Flash Button Image/ Border", {QStringLiteral("✦"), QColor(200, 160, 0)}},
      {"AutoSeek Button Placement", {QStringLiteral("◎"), QColor(30, 80, 160)}},
      {"Show/Set Tab Order", {QStringLiteral("⇥"), QColor(60, 60, 60)}},
      {"Menu Expiry Settings", {QStringLiteral("⚑"), QColor(120, 80, 30)}},
      {"Snap to Grid", {QStringLiteral("#"), QColor(60, 60, 60)}},
      {"Original Image Size", {QStringLiteral("1:1"), QColor(60, 60, 60)}},
      {"Text Color", {QStringLiteral("A"), QColor(200, 30, 30)}},
      {"Bold", {QStringLiteral("B"), QColor(20, 20, 20)}},
      {"Italic", {QStringLiteral("I"), QColor(20, 20, 20), false, true}},
      {"Underline", {QStringLiteral("U"), QColor(20, 20, 20), false, false, true}},
      {"Align Left", {QStringLiteral("⇤"), QColor(60, 60, 60)}},
      {"Center", {QStringLiteral("↔"), QColor(60, 60, 60)}},
      {"Align Right", {QStringLiteral("⇥"), QColor(60, 60, 60)}},
      {"Shadow Color", {QStringLiteral("S"), QColor(100, 100, 100)}},
      {"Shadow Depth", {QStringLiteral("≡"), QColor(100, 100, 100)}},
      {"Show/Hide Time", {QStringLiteral("◷"), QColor(30, 80, 160)}},
      {"Show/Hide Date", {QStringLiteral("31"), QColor(30, 80, 160)}},
      {"Date/Time Color", {QStringLiteral("◐"), QColor(30, 80, 160)}},
      {"Transparent Color", {QStringLiteral("▦"), QColor(0, 160, 0)}},
      {"Font Availability", {QStringLiteral("✓"), QColor(0, 140, 0)}},
      {"Help Topics", {QStringLiteral("?"), QColor(30, 80, 160)}},
      {"Find Controls", {QStringLiteral("⌕"), QColor(60, 60, 60)}},
      {"First", {QStringLiteral("«"), QColor(60, 60, 60)}},
      {"Previous", {QStringLiteral("◀"), QColor(60, 60, 60)}},
      {"Next", {QStringLiteral("▶"), QColor(60, 60, 60)}},
      {"Last", {QStringLiteral("»"), QColor(60, 60, 60)}},
      {"Move Left", {QStringLiteral("←"), QColor(60, 60, 60)}},
      {"Move Right", {QStringLiteral("→"), QColor(60, 60, 60)}},
      {"Move Up", {QStringLiteral("↑"), QColor(60, 60, 60)}},
      {"Move Down", {QStringLiteral("↓"), QColor(60, 60, 60)}},
      {"Bring to Front", {QStringLiteral("⤒"), QColor(60, 60, 60)}},
      {"Send To Back", {QStringLiteral("⤓"), QColor(60, 60, 60)}},
      {"Bring Forward", {QStringLiteral("↥"), QColor(60, 60, 60)}},
      {"Send Backward", {QStringLiteral("↧"), QColor(60, 60, 60)}},
  };
  return glyphs;
}

// Returns a size×size pixmap with only the glyph painted on it, so whatever lies behind the tool
// button shows through around it. The font starts from the application's font, so the icons follow
// its family.
QPixmap DrawGlyph(const Glyph& glyph, int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  QFont font = QApplication::font();
  font.setBold(glyph.bold);
  font.setItalic(glyph.italic);
  font.setUnderline(glyph.underline);
  // Longer glyphs get a smaller size so that they fit the square.
  const double share = glyph.text.size() > 2 ? 0.45 : (glyph.text.size() > 1 ? 0.55 : 0.8);
  // Casting truncates toward zero. The floor of 6 px only takes effect for small squares: at size
  // 13 with share 0.45, 5.85 becomes 5, which is raised to 6.
  font.setPixelSize(std::max(6, static_cast<int>(size * share)));
  painter.setFont(font);
  painter.setPen(glyph.colour);
  // The glyph is centred in the whole square. Anything wider than the square is cut off at the
  // pixmap's edges.
  painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, glyph.text);
  return pixmap;
}

}  // namespace

QIcon ToolIcon(const QString& command) {
  QStyle* style = QApplication::style();
  // These three come from QApplication::style(), so they follow whichever style is active when the
  // icon is asked for, not the table.
  if (command == "New") return style->standardIcon(QStyle::SP_FileIcon);
  if (command == "Open") return style->standardIcon(QStyle::SP_DialogOpenButton);
  if (command == "Save") return style->standardIcon(QStyle::SP_DialogSaveButton);
  const auto found = Glyphs().find(command);
  // A default-constructed QIcon is null, so the caller's button shows no picture.
  if (found == Glyphs().end()) return {};
  QIcon icon;
  // One pixmap per size, all with QIcon's default mode and state. When a size is asked for, QIcon
  // picks the closest of these five rather than scaling a single image.
  for (const int size : {16, 24, 32, 48, 64}) icon.addPixmap(DrawGlyph(*found, size));
  return icon;
}

}  // namespace corvale::editor
