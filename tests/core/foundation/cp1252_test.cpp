/*
 * Checks that Cp1252ToUtf8 and Utf8ToCp1252 undo each other over all 256 bytes. It pins sample
 * mappings both ways. It also checks that Utf8ToCp1252 gives no value for malformed UTF-8 or for
 * code points that have no byte.
 */
#include "core/foundation/cp1252.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvale::core {
namespace {

TEST(Cp1252, EveryByteRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = Cp1252ToUtf8(all);
  EXPECT_EQ(Utf8ToCp1252(utf8), all);
  // Each byte is run again on its own, so a failure names the byte that broke.
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(one)), one) << b;
  }
}

TEST(Cp1252, KnownCharacters) {
  struct Case {
    unsigned char byte;
    std::string utf8;
  };
  // Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character of their own and travel as the code
  // point of the same number, which keeps them round-tripping. Byte 0x00 is built with a length
  // because a literal would end at it.
  const std::vector<Case> cases = {
      {0x41, "A"},        {0x00, std::string(1, '\0')},
      {0x80, "\u20AC"},   {0x81, "\xC2\x81"},
      {0x8D, "\xC2\x8D"}, {0x8F, "\xC2\x8F"},
      {0x90, "\xC2\x90"}, {0x9D, "\xC2\x9D"},
      {0x92, "\u2019"},   {0x99, "\u2122"},
      {0x9F, "\u0178"},   {0xA0, "\u00A0"},
      {0xE9, "\u00E9"},   {0xFF, "\u00FF"},
  };
  for (const Case& c : cases) {
    const std::string byte(1, static_cast<char>(c.byte));
    EXPECT_EQ(Cp1252ToUtf8(byte), c.utf8) << int(c.byte);
    EXPECT_EQ(Utf8ToCp1252(c.utf8), byte) << int(c.byte);
  }
  EXPECT_EQ(Cp1252ToUtf8("Caf\xE9 \x80 5"), "Caf\u00E9 \u20AC 5");
}

TEST(Cp1252, RefusesWhatHasNoByte) {
  // U+0080 and U+009F are refused because bytes 0x80 and 0x9F already stand for other characters.
  // The last literal is split so that A is not read as one more hex digit of the escape.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"U+0080 has no byte", "\xC2\x80"},
      {"U+009F has no byte", "a\xC2\x9F"},
      {"CJK", "\u4E2D"},
      {"emoji", "\xF0\x9F\x98\x80"},
      {"cut sequence", "a\xC3"},
      {"stray continuation", "\x80"},
      {"overlong slash", "\xC0\xAF"},
      {"overlong three bytes", "\xE0\x80\xAF"},
      {"surrogate", "\xED\xA0\x80"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80"},
      {"invalid lead", "\xFF"},
      {"missing continuation",
       "\xE2\x82"
       "A"},
  };
  for (const auto& [why, utf8] : cases) {
    EXPECT_FALSE(Utf8ToCp1252(utf8).has_value()) << why;
  }
  // Empty input is valid and gives an empty string, not an absent value.
  EXPECT_EQ(Utf8ToCp1252(""), std::string());
}

}  // namespace
}  // namespace corvale::core
