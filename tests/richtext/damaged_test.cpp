// Damaged RTF: every input gives the text that can be recovered, in bounded time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "describe.h"
#include "richtext/rtfreader.h"

namespace corvale::richtext {
namespace {

// One damaged input and the plain text it must yield.
struct DamagedCase {
  std::string name;
  std::string rtf;
  std::string plainText;
};

// Lets the test framework print a failing parameter by its name instead of dumping its fields.
std::ostream& operator<<(std::ostream& out, const DamagedCase& c) { return out << c.name; }

// Names each instantiated test after its case, so case names must be unique and use only letters,
// digits and underscores.
std::string CaseName(const ::testing::TestParamInfo<DamagedCase>& tested) {
  return tested.param.name;
}

std::string Repeat(const std::string& piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// A well-formed header with one font and one colour, so cases built on it differ only in their
// damaged tail.
const std::string kHeader =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl ;\\red1\\green2\\blue3;}";

const std::vector<DamagedCase> kDamaged = {
    {"Empty", "", ""},
    {"HeaderOnly", "{\\rtf1", ""},
    {"TruncatedInText", kHeader + "\\f0 Hello wor", "Hello wor"},
    {"TruncatedInControlWord", kHeader + "\\f0 Hello\\b", "Hello"},
    {"TruncatedInEscape", kHeader + "Caf\\'e", "Caf"},
    {"TruncatedAfterBackslash", kHeader + "Hello\\", "Hello"},
    {"TruncatedInFontTable", "{\\rtf1{\\fonttbl{\\f0 Ari", ""},
    {"TruncatedInSkippedGroup", kHeader + "text{\\*\\generator never closed", "text"},
    {"MissingClosingBraces", "{\\rtf1{\\b{\\i{\\ul deep", "deep"},
    {"ClosingBracesTooMany", "{\\rtf1 Hello}}} world}}", "Hello world"},
    {"BrokenHexEscape", "{\\rtf1 a\\'zzb\\'4}", "azzb"},
    {"HugeNumbers",
     kHeader + "\\f99999999999999\\fs99999999999999\\cf99999999999999 big\\b-99999999999 x}",
     "bigx"},
    {"HugeUnicodeSkipIsBounded", "{\\rtf1\\uc99999999999\\u20013 abcdefghijklmnopqrstuvwxyz}",
     "\xE4\xB8\xADqrstuvwxyz"},
    {"UnicodeOutOfRange", "{\\rtf1 a\\u99999999999?b\\u-99999999999?c}", "abc"},
    {"HugeBinarySkipsToTheEnd", "{\\rtf1 a\\bin99999999999 xyz}", "a"},
    {"StrayIgnorableAtTop", "{\\rtf1\\*\\foo keep}", "keep"},
    {"OverlongControlWord", "{\\rtf1 a\\" + std::string(10000, 'b') + " c}", "ac"},
    {"ControlCharactersDropped", std::string("{\\rtf1 a") + '\x01' + '\x02' + '\0' + "b}", "ab"},
    {"DeepNesting", "{\\rtf1" + Repeat("{", 200000) + "\\b x" + Repeat("}", 200000), "x"},
    {"ManyColoursAndFonts",
     "{\\rtf1{\\fonttbl" + Repeat("{\\f7 A;}", 5000) + "}{\\colortbl" + Repeat("\\red1;", 5000) +
         "}\\f7\\cf4999 t}",
     "t"},
};

class DamagedRtfTest : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedRtfTest, RecoversThePlainText) {
  QTextDocument document;
  // ReadRtf returns nothing to check here; only the text it leaves in the document is compared,
  // with paragraphs joined by \n.
  ReadRtf(GetParam().rtf, document);
  EXPECT_EQ(testing::PlainText(document), GetParam().plainText);
}
INSTANTIATE_TEST_SUITE_P(Inputs, DamagedRtfTest, ::testing::ValuesIn(kDamaged), CaseName);

// Every prefix of a complete text is read without harm, and each one's text is a prefix of
// the whole text's: nothing invented, nothing reordered.
TEST(DamagedRtf, EveryTruncationGivesAPrefixOfTheText) {
  const std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}"
      "{\\colortbl ;\\red255\\green0\\blue0;}\\viewkind4\\uc1\\pard\\cf1\\f0\\fs20 "
      "Caf\\'e9 {\\b bold} \\u8364? end\\par}";
  QTextDocument whole;
  ReadRtf(rtf, whole);
  const QString full = whole.toPlainText();
  ASSERT_EQ(full.toStdString(), "Caf\xC3\xA9 bold \xE2\x82\xAC end");
  // The first length, 5, is exactly "{\rtf"; every longer prefix up to the whole string is read.
  for (std::size_t length = 5; length <= rtf.size(); ++length) {  // shorter is not RTF
    QTextDocument document;
    ReadRtf(std::string_view(rtf).substr(0, length), document);
    // A number cut short is another number, so the last character may differ.
    const QString text = document.toPlainText();
    EXPECT_TRUE(full.startsWith(text.chopped(text.isEmpty() ? 0 : 1)))
        << "cut at " << length << ": " << text.toStdString();
  }
}

}  // namespace
}  // namespace corvale::richtext
