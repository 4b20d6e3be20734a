/*
 * Turns a tool bar TextChange into one of two things: a Qt character format merged into a
 * QTextEdit, or an edit to a core::FontSpec. It also reads either source back into a
 * ShownTextFormat for the tool bar to show. FormatOf builds a format that sets only the changed
 * property, so merging it leaves the text's other properties as they were. ApplyTextChange raises
 * the caller's applying flag only while it has the whole document selected. ReadTextFormat falls
 * back to the document's default font wherever the format leaves family or size unset.
 */
#include "editor/editing/textformat.h"

#include <QTextBlock>
#include <QTextCursor>
#include <cmath>

#include "core/foundation/cp1252.h"

namespace corvale::editor {

namespace {

// Flags in menu files are -1 for on.
constexpr std::int32_t kFlagOn = -1;
// The largest size the RTF half-point sizes hold in a 16-bit word.
constexpr int kLargestPointSize = 1638;

// Only the property named by kind is set. Unset properties are not merged, so a Bold change keeps
// the text's family, size and colour.
QTextCharFormat FormatOf(const TextChange& change) {
  QTextCharFormat format;
  switch (change.kind) {
    case TextChange::Kind::Font:
      format.setFontFamilies(QStringList{change.family});
      break;
    case TextChange::Kind::Size:
      format.setFontPointSize(change.size);
      break;
    case TextChange::Kind::Bold:
      format.setFontWeight(change.on ? QFont::Bold : QFont::Normal);
      break;
    case TextChange::Kind::Italic:
      format.setFontItalic(change.on);
      break;
    case TextChange::Kind::Underline:
      format.setFontUnderline(change.on);
      break;
    case TextChange::Kind::Colour:
      format.setForeground(change.colour);
      break;
  }
  return format;
}

}  // namespace

void ApplyTextChange(QTextEdit& edit, const TextChange& change, bool& applying) {
  QTextCursor cursor = edit.textCursor();
  const bool whole = !cursor.hasSelection();
  // Saved before the document is selected, because selecting the document moves the cursor's
  // position to its end.
  const int position = cursor.position();
  if (whole) {
    applying = true;
    cursor.select(QTextCursor::Document);
  }
  const QTextCharFormat format = FormatOf(change);
  cursor.mergeCharFormat(format);
  if (whole) {
    // Text typed next takes the change too, and nothing stays selected.
    cursor.clearSelection();
    cursor.setPosition(position);
    edit.setTextCursor(cursor);
    edit.mergeCurrentCharFormat(format);
    applying = false;
  } else {
    // Written back so the editor's own cursor holds the merged selection.
    edit.setTextCursor(cursor);
  }
}

void ApplyAlignment(QTextEdit& edit, Qt::Alignment alignment) {
  QTextCursor cursor = edit.textCursor();
  QTextBlockFormat format;
  format.setAlignment(alignment);
  // mergeBlockFormat reaches every block the cursor or its selection touches, and keeps their
  // other block properties.
  cursor.mergeBlockFormat(format);
  edit.setTextCursor(cursor);
}

ShownTextFormat ReadTextFormat(const QTextEdit& edit) {
  QTextCursor cursor = edit.textCursor();
  // charFormat reports the character just before the cursor. So the cursor is put at the
  // selection's start and moved one character forward: for a selection of characters 5 to 9 it
  // ends at 6 and reads character 5.
  if (cursor.hasSelection()) {
    // The format of the selection's first character.
    const int start = cursor.selectionStart();
    cursor.setPosition(start);
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
  }
  const QTextCharFormat format = cursor.charFormat();
  ShownTextFormat shown;
  const QStringList families = format.fontFamilies().toStringList();
  // An empty family list means the text is in the document's default font.
  shown.family = families.isEmpty() ? edit.document()->defaultFont().family() : families.first();
  const double points = format.fontPointSize();
  // fontPointSize is 0 when the format sets no size, and then the default font's size is shown. A
  // set size of 11.6 shows as 12.
  shown.size = points > 0 ? static_cast<int>(std::lround(points))
                          : edit.document()->defaultFont().pointSize();
  shown.bold = format.fontWeight() >= QFont::Bold;
  shown.italic = format.fontItalic();
  shown.underline = format.fontUnderline();
  // Only the horizontal bits are kept. No horizontal bit means the default left alignment.
  const Qt::Alignment align = cursor.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
  shown.alignment = align == 0 ? Qt::AlignLeft : align;
  // Text with no foreground of its own is shown as black.
  shown.colour = format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color()
                                                                  : QColor(Qt::black);
  return shown;
}

// Returns true only when the font was changed. A name that fails conversion returns false and
// leaves font.name as it was, and so does a Colour change.
bool ApplyToFontSpec(core::FontSpec& font, const TextChange& change) {
  switch (change.kind) {
    case TextChange::Kind::Font: {
      // The file keeps the name in Windows-1252; a name it cannot hold is not taken.
      const std::optional<std::string> name = core::Utf8ToCp1252(change.family.toStdString());
      if (!name) return false;
      font.name = *name;
      return true;
    }
    case TextChange::Kind::Size:
      font.size = change.size;
      return true;
    case TextChange::Kind::Bold:
      font.bold = change.on ? kFlagOn : 0;
      return true;
    case TextChange::Kind::Italic:
      font.italic = change.on ? kFlagOn : 0;
      return true;
    case TextChange::Kind::Underline:
      font.underline = change.on ? kFlagOn : 0;
      return true;
    case TextChange::Kind::Colour:
      return false;
  }
  return false;
}

// Any non-zero flag reads as on, not only kFlagOn. Alignment and colour stay at their defaults,
// and clockLabel marks the result as a clock label's font.
ShownTextFormat ReadFontSpec(const core::FontSpec& font) {
  ShownTextFormat shown;
  shown.family = QString::fromStdString(core::Cp1252ToUtf8(font.name));
  shown.size = font.size;
  shown.bold = font.bold != 0;
  shown.italic = font.italic != 0;
  shown.underline = font.underline != 0;
  shown.clockLabel = true;
  return shown;
}

std::optional<int> ParseTypedSize(const QString& text) {
  bool ok = false;
  // Spaces around the number are ignored, but "12pt" or an empty text fail toInt. For example " 14
  // " gives 14, while "0" and "1639" give nothing.
  const int size = text.trimmed().toInt(&ok);
  if (!ok || size < 1 || size > kLargestPointSize) return std::nullopt;
  return size;
}

}  // namespace corvale::editor
