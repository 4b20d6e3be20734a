#pragma once

#include <QTextDocument>
#include <string_view>

// The RTF of menu texts read into a text document.
namespace corvale::richtext {

// Replaces the document's content with the RTF's text and formatting: the subset a Windows rich
// edit control writes and reads (fonts, sizes, bold, italic, underline, colours, alignment,
// paragraphs, line breaks, tabs, \'hh and \uN characters). Headers and ignorable destinations of
// other writers are skipped; unknown control words are ignored. Damaged RTF gives the text that
// can be recovered. Input that is not RTF at all is read as plain Windows-1252 text.
void ReadRtf(std::string_view rtf, QTextDocument& document);

// Size of text that names no size: 12 points, as RTF's default of \fs24.
inline constexpr double kDefaultPointSize = 12.0;
// Font sizes in half points (\fsN) as a rich edit control accepts them: 1 to 1638 points.
inline constexpr int kMinHalfPoints = 2;
inline constexpr int kMaxHalfPoints = 3276;
// Font of text that names no font, as written and rendered (the reader leaves it unnamed).
inline constexpr const char* kDefaultFontFamily = "Arial";

}  // namespace corvale::richtext
