#pragma once

#include <string_view>

// What the reader does with each control word it knows.
namespace corvale::richtext {

enum class RtfWord {
  Unknown,
  SkipDestination,  // a group whose content is never text (headers, pictures, fields' codes)
  FontTable,
  ColourTable,
  DefaultFont,
  UnicodeSkip,
  Unicode,
  Plain,
  Bold,
  Italic,
  Underline,
  UnderlineNone,
  Strike,
  Font,
  FontSize,
  Colour,
  Red,
  Green,
  Blue,
  ParagraphDefault,
  AlignLeft,
  AlignCentre,
  AlignRight,
  AlignJustify,
  Paragraph,
  Line,
  Tab,
  Character,  // a word that stands for one character (\emdash, \lquote, ...)
};

struct RtfWordMeaning {
  RtfWord word = RtfWord::Unknown;
  char16_t character = 0;  // for RtfWord::Character
};

RtfWordMeaning LookUpRtfWord(std::string_view word);

}  // namespace corvale::richtext
