#pragma once

#include <QTextDocument>
#include <string>

// Text documents written as the RTF a Windows rich edit control reads back.
namespace corvale::richtext {

// RTF in the rich edit control's own form: a font table and a colour table (with its automatic
// first entry), \fsN in half points, \b \i \ul \strike with their ends, \cfN, \ql \qc \qr \qj,
// \par after every paragraph, \line, \tab; Windows-1252 characters above 127 as \'hh and every
// other character as \uN? (N a signed 16-bit number).
std::string WriteRtf(const QTextDocument& document);

}  // namespace corvale::richtext
