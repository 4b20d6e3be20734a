// RTF written by other programs (WordPad, rich edit controls, Word, LibreOffice): code pages,
// \upr, tab stops and list items. The files are in fixtures/: the rich-edit-style ones written by
// make_fixtures.py with iconv, the lo_ ones the same read and written again by LibreOffice.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTextDocument>
#include <algorithm>
#include <string>
#include <vector>

#include "describe.h"
#include "richtext/renderpng.h"
#include "richtext/rtfreader.h"
#include "richtext/rtfwriter.h"

namespace corvale::richtext {
namespace {

using testing::Describe;

std::string Fixture(const std::string& name) {
  QFile file(QDir(QStringLiteral(CORVALE_RTF_FIXTURES)).filePath(QString::fromStdString(name)));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray data = file.readAll();
  return std::string(data.constData(), static_cast<std::size_t>(data.size()));
}

// A case names a fixture file, or holds RTF itself when it starts with a brace.
struct ForeignCase {
  std::string name;
  std::string source;
  std::string expected;  // as testing::Describe writes it
};

std::ostream& operator<<(std::ostream& out, const ForeignCase& c) { return out << c.name; }
std::string CaseName(const ::testing::TestParamInfo<ForeignCase>& tested) {
  return tested.param.name;
}

std::string Source(const ForeignCase& c) {
  return c.source.starts_with("{") ? c.source : Fixture(c.source);
}

class ForeignRtfTest : public ::testing::TestWithParam<ForeignCase> {};

TEST_P(ForeignRtfTest, ReadsAsTheAuthorWroteIt) {
  const std::string rtf = Source(GetParam());
  ASSERT_FALSE(rtf.empty()) << GetParam().source;
  QTextDocument document;
  ReadRtf(rtf, document);
  EXPECT_EQ(Describe(document), GetParam().expected);
}

// Text and font names in the code page of the font's character set, or of the document.
const std::vector<ForeignCase> kCodePages = {
    {"Cyrillic", "richedit_cyrillic.rtf", "L [Arial|12|-|auto]Привет, мир! Ёлка Latin é"},
    {"Japanese", "richedit_japanese.rtf",
     "L [ＭＳ ゴシック|12|-|auto]日本語の表示とソフト [Arial|12|-|auto] Latin é"},
    {"ChineseSimplified", "richedit_chinese_simplified.rtf",
     "L [宋体|12|-|auto]简体中文测试 [Arial|12|-|auto] Latin é"},
    {"ChineseTraditional", "richedit_chinese_traditional.rtf",
     "L [新細明體|12|-|auto]繁體中文測試許功蓋 [Arial|12|-|auto] Latin é"},
    {"Korean", "richedit_korean.rtf", "L [굴림|12|-|auto]한국어 시험 [Arial|12|-|auto] Latin é"},
    {"Greek", "richedit_greek.rtf", "L [Arial|12|-|auto]Καλημέρα κόσμε Latin é"},
    {"Turkish", "richedit_turkish.rtf", "L [Arial|12|-|auto]Şişli ığdır Ğ Latin é"},
    {"Hebrew", "richedit_hebrew.rtf", "L [Arial|12|-|auto]שלום עולם Latin é"},
    {"Arabic", "richedit_arabic.rtf", "L [Arial|12|-|auto]مرحبا بالعالم Latin é"},
    {"Baltic", "richedit_baltic.rtf", "L [Arial|12|-|auto]Ąžuolas ėglė Latin é"},
    // Windows-1258 writes the tone mark as a combining character after its letter; glibc
    // composes the two.
    {"Vietnamese", "richedit_vietnamese.rtf", "L [Arial|12|-|auto]Vi\xE1\xBB\x87t Nam Latin é"},
    {"Thai", "richedit_thai.rtf", "L [Tahoma|12|-|auto]สวัสดีครับ [Arial|12|-|auto] Latin é"},
    {"CentralEuropean", "richedit_central_european.rtf",
     "L [Arial|12|-|auto]Příliš žluťoučký kůň Latin é"},
    {"AnsiCodePageWithoutCharset", "richedit_ansicpg_only.rtf", "L [Arial|10|-|auto]Москва"},
    {"UnicodeWordsBeforeDoubleBytes", "richedit_unicode_over_bytes.rtf",
     "L [MS UI Gothic|10|-|auto]日本 語"},
    {"MacRoman", "mac_roman.rtf", "L [Helvetica|12|-|auto]Café “quoted” – ü"},
    {"MacJapanese", "mac_japanese.rtf", "L [Osaka|12|-|auto]日本語 [Helvetica|12|-|auto] é"},
    {"LibreOfficeCyrillic", "lo_richedit_cyrillic.rtf",
     "L [Arial|12|-|auto]Привет, мир! Ёлка Latin é"},
    {"LibreOfficeJapanese", "lo_richedit_japanese.rtf",
     "L [ＭＳ ゴシック|12|-|auto]日本語の表示とソフト [Arial|12|-|auto] Latin é"},
    {"LibreOfficeChineseSimplified", "lo_richedit_chinese_simplified.rtf",
     "L [宋体|12|-|auto]简体中文测试 [Arial|12|-|auto] Latin é"},
    {"LibreOfficeChineseTraditional", "lo_richedit_chinese_traditional.rtf",
     "L [新細明體|12|-|auto]繁體中文測試許功蓋 [Arial|12|-|auto] Latin é"},
    {"LibreOfficeKorean", "lo_richedit_korean.rtf",
     "L [굴림|12|-|auto]한국어 시험 [Arial|12|-|auto] Latin é"},
    {"LibreOfficeGreek", "lo_richedit_greek.rtf", "L [Arial|12|-|auto]Καλημέρα κόσμε Latin é"},
    {"LibreOfficeHebrew", "lo_richedit_hebrew.rtf",
     "L [Liberation Serif|12|-|auto]שלום עולם [Arial|12|-|auto] Latin é"},
    {"LibreOfficeThai", "lo_richedit_thai.rtf",
     "L [Tahoma|12|-|auto]สวัสดีครับ [Arial|12|-|auto] Latin é"},
    {"LibreOfficeMacJapanese", "lo_mac_japanese.rtf",
     "L [Osaka|12|-|auto]日本語 [Helvetica|12|-|auto] é"},
    // Hand-made corners: a trail byte written as an RTF character or a raw byte, raw bytes
    // outside escapes, a character cut short, \cpg, \pc and a code page iconv does not know.
    {"TrailByteAsEscapedCharacter",
     "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fcharset128 Gothic;}}\\f0 \\'95\\\\\\'96\\{}",
     "L [Gothic|12|-|auto]表本"},
    {"RawBytesInFontCodePage", "{\\rtf1{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0 \xCC\xE8\xF0}",
     "L [Arial|12|-|auto]Мир"},
    {"LeadByteCutShort", "{\\rtf1\\ansicpg936{\\fonttbl{\\f0 SimSun;}}\\f0 a\\'d6\\par b}",
     "L [SimSun|12|-|auto]a\xEF\xBF\xBD\nL [SimSun|12|-|auto]b"},
    {"CodePageOfFontOverCharset", "{\\rtf1{\\fonttbl{\\f0\\fcharset0\\cpg1253 Arial;}}\\f0 \\'e1}",
     "L [Arial|12|-|auto]α"},
    {"IbmPc", "{\\rtf1\\pc{\\fonttbl{\\f0 Courier;}}\\f0 \\'82\\'c9}", "L [Courier|12|-|auto]é╔"},
    {"UnknownCodePageAsWindows1252", "{\\rtf1\\ansicpg99999{\\fonttbl{\\f0 Arial;}}\\f0 \\'e9}",
     "L [Arial|12|-|auto]é"},
    // EBCDIC would turn ASCII into other letters: only ASCII-based code pages are honoured.
    {"EbcdicAsWindows1252", "{\\rtf1\\ansicpg935{\\fonttbl{\\f0 Arial;}}\\f0 Abc \\'e9}",
     "L [Arial|12|-|auto]Abc é"},
    {"Utf8", "{\\rtf1\\ansicpg65001{\\fonttbl{\\f0 Arial;}}\\f0 \\'c3\\'a9\\'e2\\'82\\'ac}",
     "L [Arial|12|-|auto]é€"},
    // A decoded paragraph separator would split the paragraph; a line separator is a \\line.
    {"DecodedParagraphSeparatorDropped",
     "{\\rtf1\\ansicpg65001{\\fonttbl{\\f0 Arial;}}\\f0 a\\'e2\\'80\\'a9b\\'e2\\'80\\'a8c}",
     "L [Arial|12|-|auto]ab\\nc"},
    {"SymbolCharsetKeepsItsBytes",
     "{\\rtf1\\ansicpg1251{\\fonttbl{\\f0\\fcharset2 Symbol;}}\\f0 \\'b7}",
     "L [Symbol|12|-|auto]·"},
};
INSTANTIATE_TEST_SUITE_P(CodePages, ForeignRtfTest, ::testing::ValuesIn(kCodePages), CaseName);

// {\upr{ANSI}{\*\ud{Unicode}}}: the Unicode text, or the ANSI text when there is none.
const std::vector<ForeignCase> kUnicodeTwins = {
    {"UprFile", "upr.rtf", "L [Arial|12|-|auto]Before Café € Unicode after only ANSI é end"},
    {"FormattedTwin",
     "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 a{\\upr{\\b x}{\\*\\ud{\\i \\u1046?}}}b}",
     "L [Arial|12|-|auto]a [Arial|12|i|auto]Ж [Arial|12|-|auto]b"},
    {"FontTableInTwin",
     "{\\rtf1{\\upr{\\fonttbl{\\f0 Ansi Name;}}{\\*\\ud{\\fonttbl{\\f0 Caf\\u233?;}}}}\\f0 x}",
     "L [Café|12|-|auto]x"},
    {"TwinNotFirst", "{\\rtf1 a{\\upr{\\*\\ud{two}}{one}}b}", "L [-|12|-|auto]atwob"},
    {"UnclosedUpr", "{\\rtf1 a{\\upr{ansi}", "L [-|12|-|auto]aansi"},
    {"UnclosedTwin", "{\\rtf1 a{\\upr{ansi}{\\*\\ud{uni", "L [-|12|-|auto]auni"},
};
INSTANTIATE_TEST_SUITE_P(UnicodeTwins, ForeignRtfTest, ::testing::ValuesIn(kUnicodeTwins),
                         CaseName);

// Paragraph tab stops in pixels at 96 dpi (1440 twips to the inch).
const std::vector<ForeignCase> kTabStops = {
    {"RichEdit", "tabs_richedit.rtf",
     "L [Arial|10|-|auto]a\\tb\\tc\n"
     "L <tabs 96 C192 R288> [Arial|10|-|auto]x\\tleft\\tcentre\\tright\n"
     "C [Arial|10|-|auto]centred"},
    {"LibreOffice", "lo_tabs_richedit.rtf",
     "L [Arial|10|-|auto]a\\tb\\tc\n"
     "L <tabs 96 C192 R288> [Arial|10|-|auto]x\\tleft\\tcentre\\tright\n"
     "C [Arial|10|-|auto]centred"},
    {"OrderedAndDecimal", "{\\rtf1\\pard\\tx2880\\tqdec\\tx720\\tx1440 a\\par}",
     "L <tabs D48 96 192> [-|12|-|auto]a"},
    {"KeptUntilPard", "{\\rtf1\\pard\\tx720 a\\par b\\par\\pard c}",
     "L <tabs 48> [-|12|-|auto]a\nL <tabs 48> [-|12|-|auto]b\nL [-|12|-|auto]c"},
    {"BarTabIsNoStop", "{\\rtf1\\pard\\tqr\\tb720\\tx1440 a}", "L <tabs 96> [-|12|-|auto]a"},
    {"OffThePageIgnored", "{\\rtf1\\pard\\tx-720\\tx720\\tx2147483647 a}",
     "L <tabs 48> [-|12|-|auto]a"},
};
INSTANTIATE_TEST_SUITE_P(TabStops, ForeignRtfTest, ::testing::ValuesIn(kTabStops), CaseName);

// List items: the marker takes the colour of the item's text; numbers count on.
const std::vector<ForeignCase> kLists = {
    {"WordPad", "bullets_wordpad.rtf",
     "L [Calibri|11|-|auto]Intro\n"
     "L <disc #ff0000> [Calibri|11|-|#ff0000]Red item\n"
     "L <disc #008000> [Calibri|11|-|#008000]Green item\n"
     "L <decimal auto> [Calibri|11|-|auto]First\n"
     "L <decimal auto> [Calibri|11|-|auto]Second\n"
     "L [Calibri|11|-|auto]After"},
    {"LibreOffice", "lo_bullets_wordpad.rtf",
     "L [Calibri|11|-|auto]Intro\n"
     "L <disc #ff0000> [Calibri|11|-|#ff0000]Red item\n"
     "L <disc #008000> [Calibri|11|-|#008000]Green item\n"
     "L <decimal auto> [Calibri|11|-|auto]First\n"
     "L <decimal auto> [Calibri|11|-|auto]Second\n"
     "L [Calibri|11|-|auto]After"},
    {"MarkerColourFromFirstText",
     "{\\rtf1{\\colortbl;\\red0\\green0\\blue255;\\red255\\green0\\blue0;}{\\*\\pn\\pnlvlblt}"
     "\\cf1 blue\\cf2 red\\cf0\\par}",
     "L <disc #0000ff> [-|12|-|#0000ff]blue [-|12|-|#ff0000]red"},
    {"RomanAndLetters",
     "{\\rtf1{\\*\\pn\\pnlvlbody\\pnucrm}a\\par\\pard{\\*\\pn\\pnlvlbody\\pnlcltr}b\\par}",
     "L <I auto> [-|12|-|auto]a\nL <a auto> [-|12|-|auto]b"},
    {"ContinuationHasNoMarker", "{\\rtf1{\\*\\pn\\pnlvlcont}a\\par}", "L [-|12|-|auto]a"},
    {"WordListWithoutTables", "{\\rtf1\\ls3\\ilvl0 a\\par}", "L <disc auto> [-|12|-|auto]a"},
    {"WordListLevels",
     "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc23{\\leveltext \\'01\\u8226 ?;}}"
     "{\\listlevel\\levelnfc4}\\listid7}}{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}}"
     "{\\listtext x\\tab}\\ls1 a\\par{\\listtext y\\tab}\\ilvl1 b\\par\\pard c}",
     "L <disc auto> [-|12|-|auto]a\nL <a auto> [-|12|-|auto]b\nL [-|12|-|auto]c"},
};
INSTANTIATE_TEST_SUITE_P(Lists, ForeignRtfTest, ::testing::ValuesIn(kLists), CaseName);

// Every fixture read, written and read again keeps its text and formats; the writer writes
// Windows-1252 and \uN, whatever the code page it read.
TEST(ForeignRtf, EveryFixtureSurvivesWritingAndReadingAgain) {
  const QStringList files =
      QDir(QStringLiteral(CORVALE_RTF_FIXTURES)).entryList({QStringLiteral("*.rtf")});
  ASSERT_FALSE(files.isEmpty());
  for (const QString& file : files) {
    SCOPED_TRACE(file.toStdString());
    QTextDocument first;
    ReadRtf(Fixture(file.toStdString()), first);
    const std::string written = WriteRtf(first);
    EXPECT_TRUE(written.starts_with("{\\rtf1\\ansi\\ansicpg1252\\"));
    EXPECT_TRUE(std::all_of(written.begin(), written.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
    QTextDocument second;
    ReadRtf(written, second);
    EXPECT_EQ(Describe(second), Describe(first));
    EXPECT_EQ(second.defaultTextOption().tabStopDistance(),
              first.defaultTextOption().tabStopDistance());
    EXPECT_EQ(WriteRtf(second), written);
  }
}

TEST(ForeignRtf, DefaultTabStopsEveryHalfInchOrAsDeftabSays) {
  const struct {
    std::string rtf;
    double pixels;
  } cases[] = {
      {"{\\rtf1 a\\tab b}", 48},
      {Fixture("tabs_deftab.rtf"), 1134 / 15.0},
      {Fixture("lo_tabs_deftab.rtf"), 1134 / 15.0},
      {"{\\rtf1\\deftab0 a}", 48},
      {"plain\ttext", 48},
  };
  for (const auto& c : cases) {
    QTextDocument document;
    ReadRtf(c.rtf, document);
    EXPECT_DOUBLE_EQ(document.defaultTextOption().tabStopDistance(), c.pixels) << c.rtf;
  }
}

// The writer's words for what it keeps: other programs read these.
TEST(ForeignRtf, WriterWritesTabStopsDefaultTabAndLists) {
  const struct {
    std::string rtf;
    std::vector<std::string> words;
  } cases[] = {
      {Fixture("tabs_richedit.rtf"), {"\\pard\\tx1440\\tqc\\tx2880\\tqr\\tx4320 "}},
      {Fixture("tabs_deftab.rtf"), {"\\uc1\\deftab1134\\pard"}},
      {Fixture("bullets_wordpad.rtf"),
       {"{\\f1\\fnil\\fcharset2 Symbol;}",
        "\\pard{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}\\fi-360\\li720 "
        "{\\pntext\\f1\\'b7\\tab}\\cf1 Red item",
        "\\par\r\n{\\pntext\\f1\\'b7\\tab}\\cf2 Green item",
        "\\pnlvlbody\\pnindent0\\pnstart1\\pndec{\\pntxta.}}\\fi-360\\li720 {\\pntext 1.\\tab}",
        "{\\pntext 2.\\tab}Second"}},
  };
  for (const auto& c : cases) {
    QTextDocument document;
    ReadRtf(c.rtf, document);
    const std::string written = WriteRtf(document);
    for (const std::string& word : c.words) {
      EXPECT_NE(written.find(word), std::string::npos) << word << "\nin\n" << written;
    }
  }
  // A document laid out with Qt's own default keeps its look.
  QTextDocument qtDefault;
  qtDefault.setPlainText(QStringLiteral("a\tb"));
  EXPECT_NE(WriteRtf(qtDefault).find("\\deftab1200"), std::string::npos);
}

// --- Pictures -----------------------------------------------------------------------------

int AlphaAt(const core::RgbaImage& image, int x, int y) {
  return image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                     static_cast<std::size_t>(x)) *
                        4 +
                    3];
}

// The inked columns of a picture grouped into blocks that lie more than gap pixels apart:
// each block as its first and last column.
std::vector<std::pair<int, int>> InkedBlocks(const core::RgbaImage& image, int gap) {
  std::vector<std::pair<int, int>> blocks;
  for (int x = 0; x < image.width; ++x) {
    bool inked = false;
    for (int y = 0; y < image.height && !inked; ++y) inked = AlphaAt(image, x, y) > 128;
    if (!inked) continue;
    if (blocks.empty() || x - blocks.back().second > gap) {
      blocks.emplace_back(x, x);
    } else {
      blocks.back().second = x;
    }
  }
  return blocks;
}

core::RgbaImage RenderRtf(const std::string& rtf, int width, int height) {
  QTextDocument document;
  ReadRtf(rtf, document);
  return RenderRichTextImage(document, width, 0x000000, 0, height);
}

// Each column of a tabbed line starts where its stop says: a left stop at the column's first
// inked pixel, a centred one at its middle, a right one at its last. The text starts at x = 1;
// glyphs' side bearings allow a pixel or two.
TEST(ForeignRtf, TabbedColumnsStandWhereTheStopsSay) {
  const std::string header = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}";
  enum class Edge { Left, Middle, Right };
  const struct {
    std::string name;
    std::string rtf;
    std::vector<std::pair<Edge, int>> columns;  // where each block of ink is expected
  } cases[] = {
      {"RichEditDefault",
       header + "\\f0\\fs20 H\\tab H\\tab H\\tab H}",
       {{Edge::Left, 1}, {Edge::Left, 49}, {Edge::Left, 97}, {Edge::Left, 145}}},
      {"DefTab",
       header + "\\deftab1440\\f0\\fs20 H\\tab H\\tab H}",
       {{Edge::Left, 1}, {Edge::Left, 97}, {Edge::Left, 193}}},
      {"LeftCentreRight",
       header + "\\pard\\tx1440\\tqc\\tx2880\\tqr\\tx4320\\f0\\fs20 H\\tab HHH\\tab HHH\\tab HHH}",
       {{Edge::Left, 1}, {Edge::Left, 97}, {Edge::Middle, 193}, {Edge::Right, 289}}},
      {"DefaultAfterTheLastStop",
       header + "\\pard\\tx1800\\f0\\fs20 H\\tab H\\tab H}",
       {{Edge::Left, 1}, {Edge::Left, 121}, {Edge::Left, 145}}},
      {"LibreOfficeFile",
       Fixture("lo_tabs_richedit.rtf"),
       {{Edge::Left, 1}, {Edge::Left, 49}, {Edge::Left, 97}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const core::RgbaImage image = RenderRtf(c.rtf, 400, 18);
    ASSERT_EQ(image.width, 400);
    const auto blocks = InkedBlocks(image, 6);
    ASSERT_EQ(blocks.size(), c.columns.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      const auto [first, last] = blocks[i];
      const auto [edge, at] = c.columns[i];
      const int seen = edge == Edge::Left ? first : edge == Edge::Right ? last : (first + last) / 2;
      EXPECT_NEAR(seen, at, 2) << "column " << i;
    }
  }
}

// A list item's bullet is drawn in the colour of the item's text.
TEST(ForeignRtf, BulletTakesTheColourOfItsText) {
  const struct {
    std::string name;
    std::string rtf;
    int red, green, blue;
  } cases[] = {
      {"WordPad",
       "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset2 "
       "Symbol;}}"
       "{\\colortbl "
       ";\\red255\\green0\\blue0;}\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1"
       "\\pnindent0{\\pntxtb\\'B7}}\\fi-360\\li720\\cf1\\f0\\fs40 Red\\cf0\\par}",
       255, 0, 0},
      {"LibreOffice",
       "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green160\\blue0;}"
       "{\\*\\listtable{\\list{\\listlevel\\levelnfc23}\\listid1}}"
       "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}"
       "\\pard{\\listtext\\pard\\plain \\u8226\\'95\\tab}\\ls1 {\\cf1\\f0\\fs40 Green}\\par}",
       0, 160, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const core::RgbaImage image = RenderRtf(c.rtf, 200, 40);
    const auto blocks = InkedBlocks(image, 3);
    ASSERT_GE(blocks.size(), 2u);  // the bullet, then the text
    // The bullet's most covered pixel, over black: the bullet's colour at full strength.
    int best = -1, red = 0, green = 0, blue = 0;
    for (int y = 0; y < image.height; ++y) {
      for (int x = blocks[0].first; x <= blocks[0].second; ++x) {
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + x) * 4;
        if (image.rgba[i + 3] > best) {
          best = image.rgba[i + 3];
          red = image.rgba[i];
          green = image.rgba[i + 1];
          blue = image.rgba[i + 2];
        }
      }
    }
    ASSERT_GT(best, 200);
    EXPECT_NEAR(red, c.red, 40);
    EXPECT_NEAR(green, c.green, 40);
    EXPECT_NEAR(blue, c.blue, 40);
  }
}

}  // namespace
}  // namespace corvale::richtext
