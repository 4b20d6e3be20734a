#pragma once

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <string>

// Documents written out as short lines that tests compare: one line per paragraph with its
// alignment, then each run as [family|points|styles|colour]text. Tabs show as \t, line breaks
// inside a paragraph as \n.
namespace corvale::testing {

inline std::string DescribeAlignment(Qt::Alignment alignment) {
  if (alignment & Qt::AlignHCenter) return "C";
  if (alignment & Qt::AlignJustify) return "J";
  if (alignment & Qt::AlignRight) return "R";
  return "L";
}

inline std::string DescribeFormat(const QTextCharFormat& format) {
  const QStringList families = format.fontFamilies().toStringList();
  std::string styles;
  if (format.fontWeight() >= QFont::DemiBold) styles += "b";
  if (format.fontItalic()) styles += "i";
  if (format.fontUnderline()) styles += "u";
  if (format.fontStrikeOut()) styles += "s";
  const std::string colour = format.hasProperty(QTextFormat::ForegroundBrush)
                                 ? format.foreground().color().name().toStdString()
                                 : "auto";
  QString points = QString::number(format.fontPointSize());
  return "[" + (families.isEmpty() ? std::string("-") : families.first().toStdString()) + "|" +
         points.toStdString() + "|" + (styles.empty() ? "-" : styles) + "|" + colour + "]";
}

inline std::string DescribeText(const QString& text) {
  QString shown = text;
  shown.replace(QChar::LineSeparator, QStringLiteral("\\n")).replace(u'\t', QStringLiteral("\\t"));
  return shown.toStdString();
}

inline std::string Describe(const QTextDocument& document) {
  std::string out;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (block != document.begin()) out += "\n";
    out += DescribeAlignment(block.blockFormat().alignment());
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
  return DescribeText(document.toPlainText());
}

}  // namespace corvale::testing
