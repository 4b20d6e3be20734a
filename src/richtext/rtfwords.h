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
  // Code pages.
  CharsetAnsi,   // \ansi
  CharsetMac,    // \mac
  CharsetPc,     // \pc
  CharsetPca,    // \pca
  AnsiCodePage,  // \ansicpgN
  FontCharset,   // \fcharsetN
  FontCodePage,  // \cpgN
  UnicodeGroup,  // \upr: ANSI text and its Unicode twin
  UnicodeTwin,   // \ud: the Unicode text of \upr
  // Tab stops.
  DefaultTab,   // \deftabN
  TabPosition,  // \txN
  TabBar,       // \tbN
  TabRight,     // \tqr
  TabCentre,    // \tqc
  TabDecimal,   // \tqdec
  // Lists: the rich edit form (\pn) and Word's (\ls with the list tables).
  Numbering,        // \pn
  NumberingBullet,  // \pnlvlblt
  NumberingBody,    // \pnlvlbody, \pnlvlN
  NumberingStyle,   // \pndec, \pnlcltr, ... (the style in the meaning's character)
  ListTable,
  ListOverrideTable,
  List,
  ListId,
  ListLevel,
  LevelFormat,  // \levelnfcN
  ListOverride,
  ListNumber,     // \lsN
  ListItemLevel,  // \ilvlN
};

struct RtfWordMeaning {
  RtfWord word = RtfWord::Unknown;
  char16_t character = 0;  // for RtfWord::Character
};

RtfWordMeaning LookUpRtfWord(std::string_view word);

}  // namespace corvale::richtext
