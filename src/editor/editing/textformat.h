#pragma once

#include <QColor>
#include <QString>
#include <QTextCharFormat>
#include <QTextEdit>
#include <optional>

#include "core/formats/menu.h"

// The formatting tool bar's changes applied to the in-place editor's selection or to a clock
// label's font, and the format it shows back.
namespace corvale::editor {

// What the tool bar shows of the text being formatted.
struct ShownTextFormat {
  QString family;
  int size = 0;  // points; 0 when the selection mixes sizes or has none
  bool bold = false;
  bool italic = false;
  bool underline = false;
  Qt::Alignment alignment = Qt::AlignLeft;
  QColor colour;  // invalid for a clock label's font (its colour is the menu's)
  bool clockLabel = false;
};

// One change of the tool bar.
struct TextChange {
  enum class Kind { Font, Size, Bold, Italic, Underline, Colour };
  Kind kind = Kind::Font;
  QString family;
  int size = 0;
  bool on = false;
  QColor colour;
};

// Applies the change to the editor's selection; with nothing selected to the whole text, after
// which nothing is selected again. `applying` is set while the selection is moved for this, so
// that the editor's selection handling does not read the format back halfway.
void ApplyTextChange(QTextEdit& edit, const TextChange& change, bool& applying);
// The paragraph alignment of the paragraphs the selection touches.
void ApplyAlignment(QTextEdit& edit, Qt::Alignment alignment);
// The format at the editor's cursor (the selection's start format when text is selected).
ShownTextFormat ReadTextFormat(const QTextEdit& edit);
// The font of a clock label after the change; false when the change is not a font change.
bool ApplyToFontSpec(core::FontSpec& font, const TextChange& change);
ShownTextFormat ReadFontSpec(const core::FontSpec& font);

// A size typed into the size combo: a whole number of points 1..1638, or nothing (the combo
// keeps its last size).
std::optional<int> ParseTypedSize(const QString& text);

}  // namespace corvale::editor
