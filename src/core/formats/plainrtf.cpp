#include "core/formats/plainrtf.h"

#include <algorithm>

namespace corvale::core {

namespace {

// Largest font size a rich edit control accepts, in points.
constexpr std::int32_t kMaxPointSize = 1638;

// Text bytes as RTF text: the three special characters escaped, bytes above 127 as \'hh.
void AppendEscaped(std::string& out, std::string_view text, bool breaksAsParagraphs) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\\' || c == '{' || c == '}') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
    } else if (c >= 0x80) {
      out += "\\'";
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
    } else if (c == '\t') {
      out += "\\tab ";
    } else if ((c == '\r' || c == '\n') && breaksAsParagraphs) {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "\\par\r\n";  // line ends after a control word are ignored, as the control writes
    } else if (c >= 0x20) {
      out.push_back(static_cast<char>(c));
    }
    // Other control characters have no place in a plain label and are left out.
  }
}

void AppendNumber(std::string& out, std::uint32_t value) { out += std::to_string(value); }

}  // namespace

std::string PlainTextToRtf(std::string_view text, const PlainTextFormat& format) {
  std::string out;
  out.reserve(text.size() + format.fontName.size() + 200);
  out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 ";
  AppendEscaped(out, format.fontName, false);
  out += ";}}{\\colortbl ;\\red";
  AppendNumber(out, format.colour & 0xFF);
  out += "\\green";
  AppendNumber(out, (format.colour >> 8) & 0xFF);
  out += "\\blue";
  AppendNumber(out, (format.colour >> 16) & 0xFF);
  out += ";}\\viewkind4\\uc1\\pard";
  if (format.alignment == TextAlignment::Right) out += "\\qr";
  if (format.alignment == TextAlignment::Centre) out += "\\qc";
  out += "\\cf1";
  if (format.bold) out += "\\b";
  if (format.italic) out += "\\i";
  if (format.underline) out += "\\ul";
  out += "\\f0\\fs";
  AppendNumber(out, static_cast<std::uint32_t>(std::clamp(format.size, 1, kMaxPointSize)) * 2);
  out.push_back(' ');
  AppendEscaped(out, text, true);
  out += "\\par}";
  return out;
}

}  // namespace corvale::core
