/*
 * Checks that PlainTextToRtf produces exact RTF text, with one parameterised case per formatting
 * feature and kHead holding the opening every expected document shares.
 */
#include "core/formats/plainrtf.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace corvale::core {
namespace {

constexpr const char* kHead = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil";

struct RtfCase {
  const char* name;
  std::string text;
  PlainTextFormat format;
  std::string expected;
};

// Names the case in test names, listings and failure messages.
void PrintTo(const RtfCase& c, std::ostream* os) { *os << c.name; }

// Sets every field, so each case states its own font, size, colour, alignment and styles.
PlainTextFormat Format(std::string font, int size, std::uint32_t colour, TextAlignment alignment,
                       bool bold = false, bool italic = false, bool underline = false) {
  PlainTextFormat format;
  format.fontName = std::move(font);
  format.size = size;
  format.colour = colour;
  format.alignment = alignment;
  format.bold = bold;
  format.italic = italic;
  format.underline = underline;
  return format;
}

class PlainTextToRtfTest : public ::testing::TestWithParam<RtfCase> {};

// Output is compared as a whole string, so any change in the order of control words breaks a case.
TEST_P(PlainTextToRtfTest, WritesWhatARichEditControlWrites) {
  const RtfCase& c = GetParam();
  EXPECT_EQ(PlainTextToRtf(c.text, c.format), c.expected);
}

// The default format gives Arial, black, no alignment word and \fs24; RTF sizes are half points,
// so 10 gives \fs20. Colour 0x123456 comes out as red 86, green 52, blue 18, so red is the low
// byte. Each of CRLF, LF and CR becomes \par plus CRLF, a tab becomes \tab, bytes above 127 become
// \'xx, and an absurd size is capped at \fs3276.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlainTextToRtfTest,
    ::testing::Values(
        RtfCase{"ArialBlackLeft", "Hello", PlainTextFormat{},
                std::string(kHead) +
                    "\\fcharset0 Arial;}}{\\colortbl ;\\red0\\green0\\blue0;}\\viewkind4\\uc1"
                    "\\pard\\cf1\\f0\\fs24 Hello\\par}"},
        RtfCase{"CentredBoldColour", "Hi",
                Format("Tahoma", 10, 0x123456, TextAlignment::Centre, true),
                std::string(kHead) +
                    "\\fcharset0 Tahoma;}}{\\colortbl ;\\red86\\green52\\blue18;}\\viewkind4\\uc1"
                    "\\pard\\qc\\cf1\\b\\f0\\fs20 Hi\\par}"},
        RtfCase{"RightItalicUnderline", "x",
                Format("Times New Roman", 9, 0xFF, TextAlignment::Right, false, true, true),
                std::string(kHead) +
                    "\\fcharset0 Times New Roman;}}{\\colortbl ;\\red255\\green0\\blue0;}"
                    "\\viewkind4\\uc1\\pard\\qr\\cf1\\i\\ul\\f0\\fs18 x\\par}"},
        RtfCase{"SpecialCharactersEscaped", "a\\b{c}d", PlainTextFormat{},
                std::string(kHead) +
                    "\\fcharset0 Arial;}}{\\colortbl ;\\red0\\green0\\blue0;}\\viewkind4\\uc1"
                    "\\pard\\cf1\\f0\\fs24 a\\\\b\\{c\\}d\\par}"},
        RtfCase{"HighBytesAsHex", "caf\xE9 \x80", PlainTextFormat{},
                std::string(kHead) +
                    "\\fcharset0 Arial;}}{\\colortbl ;\\red0\\green0\\blue0;}\\viewkind4\\uc1"
                    "\\pard\\cf1\\f0\\fs24 caf\\'e9 \\'80\\par}"},
        RtfCase{"EveryLineEndAParagraph", "a\r\nb\nc\rd\te", PlainTextFormat{},
                std::string(kHead) +
                    "\\fcharset0 Arial;}}{\\colortbl ;\\red0\\green0\\blue0;}\\viewkind4\\uc1"
                    "\\pard\\cf1\\f0\\fs24 a\\par\r\nb\\par\r\nc\\par\r\nd\\tab e\\par}"},
        RtfCase{"EmptyText", "", PlainTextFormat{},
                std::string(kHead) +
                    "\\fcharset0 Arial;}}{\\colortbl ;\\red0\\green0\\blue0;}\\viewkind4\\uc1"
                    "\\pard\\cf1\\f0\\fs24 \\par}"},
        RtfCase{"AbsurdSizeBounded", "s", Format("Arial", 2147483647, 0, TextAlignment::Left),
                std::string(kHead) +
                    "\\fcharset0 Arial;}}{\\colortbl ;\\red0\\green0\\blue0;}\\viewkind4\\uc1"
                    "\\pard\\cf1\\f0\\fs3276 s\\par}"}),
    ::testing::PrintToStringParamName());

}  // namespace
}  // namespace corvale::core
