/*
 * Flattens a QTextDocument into one string that tests compare. Describe walks the blocks in order.
 * For each block it writes the alignment letter, the tab stops and the list marker, then, for each
 * valid fragment, the format in brackets followed by the escaped text. PlainText skips all
 * formatting and applies only the same text escaping to the document's plain text.
 */
#pragma once

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <string>

// Documents written out as short lines that tests compare: one line per paragraph with its
// alignment, its tab stops as <tabs 48 R96 C120 D150> (pixels; R, C, D for right, centred and
// decimal stops) and its list marker as <disc colour> when it has them, then each run as
// [family|points|styles|colour]text. Tabs show as \t, line breaks inside a paragraph as \n.
namespace corvale::testing {

// Centre is tested before justify and right. Any value with none of those flags, including the
// default, reads as L.
inline std::string DescribeAlignment(Qt::Alignment alignment) {
  if (alignment & Qt::AlignHCenter) return "C";
  if (alignment & Qt::AlignJustify) return "J";
  if (alignment & Qt::AlignRight) return "R";
  return "L";
}

inline std::string DescribeFormat(const QTextCharFormat& format) {
  const QStringList families = format.fontFamilies().toStringList();
  std::string styles;
  // DemiBold or heavier counts as bold, so a Medium weight shows no b.
  if (format.fontWeight() >= QFont::DemiBold) styles += "b";
  if (format.fontItalic()) styles += "i";
  if (format.fontUnderline()) styles += "u";
  if (format.fontStrikeOut()) styles += "s";
  // A colour is shown only when the fragment sets a foreground brush itself; otherwise it reads as
  // auto.
  const std::string colour = format.hasProperty(QTextFormat::ForegroundBrush)
                                 ? format.foreground().color().name().toStdString()
                                 : "auto";
  // QString::number drops trailing zeros, so 10.0 prints as "10", and a fragment with no size set
  // prints 0.
  QString points = QString::number(format.fontPointSize());
  // Only the first family is shown, and "-" when none is set.
  return "[" + (families.isEmpty() ? std::string("-") : families.first().toStdString()) + "|" +
         points.toStdString() + "|" + (styles.empty() ? "-" : styles) + "|" + colour + "]";
}

inline std::string DescribeText(const QString& text) {
  QString shown = text;
  // Qt keeps a line break inside a paragraph as QChar::LineSeparator; both it and tabs are written
  // as two-character escapes so each description stays on one line.
  shown.replace(QChar::LineSeparator, QStringLiteral("\\n")).replace(u'\t', QStringLiteral("\\t"));
  return shown.toStdString();
}

inline std::string DescribeColour(const QTextCharFormat& format) {
  return format.hasProperty(QTextFormat::ForegroundBrush)
             ? format.foreground().color().name().toStdString()
             : "auto";
}

inline std::string DescribeTabs(const QTextBlockFormat& format) {
  const QList<QTextOption::Tab> tabs = format.tabPositions();
  if (tabs.isEmpty()) return "";
  std::string out = " <tabs";
  for (const QTextOption::Tab& tab : tabs) {
    out += " ";
    // A left stop gets no letter, so "48" alone means a left stop at 48.
    if (tab.type == QTextOption::RightTab) out += "R";
    if (tab.type == QTextOption::CenterTab) out += "C";
    if (tab.type == QTextOption::DelimiterTab) out += "D";
    out += QString::number(tab.position).toStdString();
  }
  return out + ">";
}

inline std::string DescribeList(const QTextBlock& block) {
  const QTextList* list = block.textList();
  // A block outside any list adds nothing to its line.
  if (list == nullptr) return "";
  std::string style;
  switch (list->format().style()) {
    case QTextListFormat::ListDisc:
      style = "disc";
      break;
    case QTextListFormat::ListDecimal:
      style = "decimal";
      break;
    case QTextListFormat::ListLowerAlpha:
      style = "a";
      break;
    case QTextListFormat::ListUpperAlpha:
      style = "A";
      break;
    case QTextListFormat::ListLowerRoman:
      style = "i";
      break;
    case QTextListFormat::ListUpperRoman:
      style = "I";
      break;
    default:
      style = "other";
      break;
  }
  // The marker's colour is taken from the block's own character format, not from any fragment.
  return " <" + style + " " + DescribeColour(block.charFormat()) + ">";
}

inline std::string Describe(const QTextDocument& document) {
  std::string out;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    // Lines are separated, not terminated: there is no newline after the last block.
    if (block != document.begin()) out += "\n";
    out += DescribeAlignment(block.blockFormat().alignment());
    out += DescribeTabs(block.blockFormat()) + DescribeList(block);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      out += " " + DescribeFormat(fragment.charFormat()) + DescribeText(fragment.text());
    }
  }
  return out;
}

// The text alone: paragraphs joined by \n.
inline std::string PlainText(const QTextDocument& document) {
  // Tabs in the plain text come out as the two characters \t, the same as in Describe.
  return DescribeText(document.toPlainText());
}

}  // namespace corvale::testing
