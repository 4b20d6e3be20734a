#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Plain texts of old menu files turned into the rich text the current format holds.
namespace corvale::core {

enum class TextAlignment : std::int32_t { Left = 0, Right = 1, Centre = 2 };

struct PlainTextFormat {
  std::string fontName = "Arial";
  std::int32_t size = 12;    // points
  std::uint32_t colour = 0;  // red in the low byte
  bool bold = false;
  bool italic = false;
  bool underline = false;
  TextAlignment alignment = TextAlignment::Left;
};

// RTF as a Windows rich edit control writes it: one font, one colour, the alignment, the
// style; line breaks become paragraphs; Windows-1252 bytes above 127 as \'hh.
std::string PlainTextToRtf(std::string_view text, const PlainTextFormat& format);

}  // namespace corvale::core
