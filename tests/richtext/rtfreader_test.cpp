/*
 * Reads RTF strings into a QTextDocument and compares testing::Describe's text of the result with
 * an expected string. Each parameterised case becomes one test, named after the case, on a fresh
 * document. The cases come in two tables: hand-written copies of what real writers produce, and
 * single RTF constructs one at a time. Two plain tests check what reading does to a document that
 * already held text, and the size kept by an empty paragraph.
 */
#include "richtext/rtfreader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/formats/plainrtf.h"
#include "describe.h"

namespace corvale::richtext {
namespace {

using testing::Describe;

// One table row; name becomes the gtest test-name suffix, so it must be unique within its table
// and hold only letters, digits and underscores.
struct ReaderCase {
  std::string name;
  std::string rtf;
  // One line per paragraph, such as "C [Arial|20|bi|#ff0000]x": an alignment letter (L, C, R, J),
  // an optional list marker in angle brackets, then each run as font, point size, flags and
  // colour. "-" marks no font or no flags, and the size is half the \fs value, so \fs40 reads as
  // 20. Tabs and line breaks inside a paragraph appear as the two characters \t and \n.
  std::string expected;  // as testing::Describe writes it
};

// gtest prints parameters through operator<<, so failure messages show the case name instead of
// the raw RTF bytes.
std::ostream& operator<<(std::ostream& out, const ReaderCase& c) { return out << c.name; }

// Produces names such as Writers/RtfReaderTest.ReadsTextAndFormatting/WordPad, which lets a single
// case be picked with a gtest filter.
std::string CaseName(const ::testing::TestParamInfo<ReaderCase>& tested) {
  return tested.param.name;
}

class RtfReaderTest : public ::testing::TestWithParam<ReaderCase> {};

// A new document for every case, so no font table or format from an earlier case can leak into
// this one.
TEST_P(RtfReaderTest, ReadsTextAndFormatting) {
  QTextDocument document;
  ReadRtf(GetParam().rtf, document);
  EXPECT_EQ(Describe(document), GetParam().expected);
}

// What real writers produce, written by hand after their output.
const std::vector<ReaderCase> kWriterOutput = {
    {"RichEditControl",
     "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}"
     "{\\f1\\fnil\\fcharset0 Tahoma;}}\r\n{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
     "\\viewkind4\\uc1\\pard\\cf1\\f0\\fs20 Caf\\'e9 \\b bold\\b0  \\cf0\\f1\\fs32 big\\par\r\n"
     "\\pard\\qc\\i\\ul centred\\ulnone\\i0\\par\r\n\\pard\\qr right\\par\r\n}\r\n",
     "L [Arial|10|-|#ff0000]Caf\xC3\xA9  [Arial|10|b|#ff0000]bold [Arial|10|-|#ff0000]  "
     "[Tahoma|16|-|auto]big\n"
     "C [Tahoma|16|iu|auto]centred\n"
     "R [Tahoma|16|-|auto]right"},
    {"RichEditUnicode",
     "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Segoe UI;}}"
     "\\uc1\\pard\\f0\\fs24 \\u8364? \\u20013?\\u-255? \\uc2\\u8364\\'80x two\\par}",
     "L [Segoe UI|12|-|auto]\xE2\x82\xAC \xE4\xB8\xAD\xEF\xBC\x81 \xE2\x82\xAC two"},
    {"WordPad",
     "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 "
     "Calibri;}{\\f1\\fnil\\fcharset2 Symbol;}}\r\n{\\colortbl ;\\red0\\green0\\blue255;}\r\n"
     "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
     "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang9 Plain \\i italic\\i0  \\ul under\\ulnone\\par"
     "\r\n{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}\\fi-"
     "360\\li720"
     "\\sa200\\sl276\\slmult1\\cf1 Bullet\\cf0\\par\r\n}\r\n\0",
     "L [Calibri|11|-|auto]Plain  [Calibri|11|i|auto]italic [Calibri|11|-|auto]  "
     "[Calibri|11|u|auto]under\n"
     "L <disc #0000ff> [Calibri|11|-|#0000ff]Bullet"},
    {"LibreOffice",
     "{\\rtf1\\ansi\\deff3\\adeflang1025\r\n"
     "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}{\\f1\\froman\\fprq2\\fcharset2 "
     "Symbol;}{\\f2\\fswiss\\fprq2\\fcharset0 Arial;}{\\f3\\froman\\fprq2\\fcharset0 Liberation "
     "Serif{\\*\\falt Times New Roman};}{\\f4\\fswiss\\fprq2\\fcharset0 Liberation Sans{\\*\\falt "
     "Arial};}}\r\n"
     "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\r\n"
     "{\\stylesheet{\\s0\\snext0\\dbch\\af5\\loch\\f3\\fs24\\lang1033 Normal;}\r\n"
     "{\\*\\cs15\\snext15 Default Paragraph Font;}}{\\*\\generator LibreOffice/7.4.7.2$Linux_X86_64"
     " LibreOffice_project/40$Build-2}{\\info{\\creatim\\yr2023\\mo5\\dy2\\hr10\\min3}{\\revtim"
     "\\yr2023\\mo5\\dy2}{\\printim\\yr0\\mo0\\dy0\\hr0\\min0}}{\\*\\userprops}\\deftab709\r\n"
     "\\hyphauto1\\viewscale100\r\n{\\*\\pgdsctbl\r\n{"
     "\\pgdsc0\\pgdscuse451\\pgwsxn11906\\pgdscnxt0 "
     "Default Page Style;}}\r\n\\formshade{\\*\\pgdscno0}\\paperh16838\\paperw11906\\sectd"
     "\\sbknone{\\*\\ftnsep\\chftnsep}\\pgndec\\pard\\plain \\s0\\ql\\widctlpar\\hyphpar0\\ltrpar"
     "\\cf1\\kerning1\\dbch\\af5\\langfe2052\\loch\\f3\\fs24\\lang1033{\\rtlch "
     "\\ltrch\\loch\\f4\\fs28"
     "\\b\\cf2\r\nHello}{\\rtlch \\ltrch\\loch\\f4\\fs28\r\n w\\u246\\'f6rld}\r\n"
     "\\par \\pard\\plain \\s0\\qc\\widctlpar{\\rtlch \\ltrch\\loch Centred}\r\n\\par }",
     "L [Liberation Sans|14|b|#ff0000]Hello [Liberation Sans|14|-|#000000] w\xC3\xB6rld\n"
     "C [Liberation Serif|12|-|auto]Centred"},
    {"PlainRtfOfConvertedMenus",
     core::PlainTextToRtf(
         "Welcome\r\nto the disc\t\x80",
         {"Times New Roman", 18, 0x00008000, true, false, true, core::TextAlignment::Centre}),
     "C [Times New Roman|18|bu|#008000]Welcome\n"
     "C [Times New Roman|18|bu|#008000]to the disc\\t\xE2\x82\xAC"},
};
// Runs every writer case under the Writers prefix; the WordPad case ends with a NUL byte, which
// the reader has to pass over without it showing in the text.
INSTANTIATE_TEST_SUITE_P(Writers, RtfReaderTest, ::testing::ValuesIn(kWriterOutput), CaseName);

// The pieces of RTF one at a time: groups, characters, breaks, tables.
const std::vector<ReaderCase> kConstructs = {
    {"NestedGroupsRestoreFormat", "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 a{\\b b{\\i\\fs40 c}d}e}",
     "L [Arial|12|-|auto]a [Arial|12|b|auto]b [Arial|20|bi|auto]c [Arial|12|b|auto]d "
     "[Arial|12|-|auto]e"},
    {"PlainResetsCharacterFormat",
     "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Verdana;}}{\\colortbl;\\red1\\green2\\blue3;}"
     "\\f1\\fs30\\b\\i\\ul\\strike\\cf1 x\\plain y}",
     "L [Verdana|15|bius|#010203]x [Arial|12|-|auto]y"},
    {"ParagraphsLinesAndTabs", "{\\rtf1 a\\line b\\tab c\\par\\par d}",
     "L [-|12|-|auto]a\\nb\\tc\nL\nL [-|12|-|auto]d"},
    {"ParagraphTakesPropertiesAtItsEnd", "{\\rtf1\\pard one\\qr\\par\\pard\\qj two\\par}",
     "R [-|12|-|auto]one\nJ [-|12|-|auto]two"},
    {"LastParagraphWithoutParKeepsItsProperties", "{\\rtf1\\pard\\qc\\b Hello}",
     "C [-|12|b|auto]Hello"},
    {"EscapesAndSymbolWords",
     "{\\rtf1 \\{x\\}\\\\ a\\~b\\emdash\\lquote q\\rquote\\ldblquote\\rdblquote\\bullet "
     "opt\\-hy\\_phen}",
     "L [-|12|-|auto]{x}\\ a\xC2\xA0"
     "b\xE2\x80\x94\xE2\x80\x98q\xE2\x80\x99\xE2\x80\x9C"
     "\xE2\x80\x9D\xE2\x80\xA2opthy\xE2\x80\x91phen"},
    {"FieldShowsItsResult",
     "{\\rtf1{\\field{\\*\\fldinst{HYPERLINK \"http://x\"}}{\\fldrslt{\\ul link}}} after}",
     "L [-|12|u|auto]link [-|12|-|auto] after"},
    {"UnknownWordsAndDestinationsIgnored",
     "{\\rtf1\\madeupword12 a{\\*\\madeupdest hidden}{\\pict\\pngblip 89504e47}{\\header top}"
     "{\\footnote note}b}",
     "L [-|12|-|auto]ab"},
    {"FlatFontTableAndAutoColour",
     "{\\rtf1\\deff1{\\fonttbl\\f0\\fswiss Helvetica;\\f1\\froman Times;}{\\colortbl;\\red9"
     "\\green8\\blue7;}x\\cf1 y\\cf0 z}",
     "L [Times|12|-|auto]x [Times|12|-|#090807]y [Times|12|-|auto]z"},
    {"HexInFontNames", "{\\rtf1{\\fonttbl{\\f0\\fcharset0 Caf\\'e9 Sans;}}\\f0 x}",
     "L [Caf\xC3\xA9 Sans|12|-|auto]x"},
    {"ControlBytesLeftOutOfFontNames", "{\\rtf1{\\fonttbl{\\f0 A\\'01r\\'09ial;}}\\f0 x}",
     "L [Arial|12|-|auto]x"},
    {"RawBytesAsWindows1252", "{\\rtf1 \x80 \xE9}", "L [-|12|-|auto]\xE2\x82\xAC \xC3\xA9"},
    {"TableCellsAsTabsRowsAsParagraphs",
     "{\\rtf1\\trowd\\cellx1000\\cellx2000 a\\cell b\\cell\\row c}",
     "L [-|12|-|auto]a\\tb\\t\nL [-|12|-|auto]c"},
    {"NotRtfIsPlainText", "Line one\r\nline\ttwo\x80",
     "L [-|12|-|auto]Line one\nL [-|12|-|auto]line\\ttwo\xE2\x82\xAC"},
};
// Runs every construct under the Constructs prefix; the last case, which has no {\rtf header,
// checks that such input is read as plain text, with raw bytes taken as Windows-1252.
INSTANTIATE_TEST_SUITE_P(Constructs, RtfReaderTest, ::testing::ValuesIn(kConstructs), CaseName);

// Reading replaces whatever the document held, and the replacement leaves nothing to undo, while
// undo itself stays switched on for later edits.
TEST(RtfReader, ReplacesEarlierContentAndKeepsUndoSetting) {
  QTextDocument document;
  document.setPlainText(QStringLiteral("old text"));
  ReadRtf("{\\rtf1 new}", document);
  EXPECT_EQ(testing::PlainText(document), "new");
  EXPECT_TRUE(document.isUndoRedoEnabled());
  EXPECT_FALSE(document.isUndoAvailable());
}

// \fs40 gives "a" 20 points, and \fs60 before the second \par gives the empty middle paragraph 30
// points; with no characters in it, the size can only be seen in block 1's own char format, so
// that format has to be set.
TEST(RtfReader, EmptyParagraphKeepsItsSize) {
  QTextDocument document;
  ReadRtf("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs40 a\\par\\fs60\\par b}", document);
  ASSERT_EQ(document.blockCount(), 3);
  EXPECT_EQ(document.findBlockByNumber(1).charFormat().fontPointSize(), 30.0);
}

}  // namespace
}  // namespace corvale::richtext
