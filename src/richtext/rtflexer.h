#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Splits RTF bytes into groups, control words, control symbols, escaped bytes and text runs.
// Every byte is looked at once; nothing is allocated.
namespace corvale::richtext {

enum class RtfTokenKind { End, GroupStart, GroupEnd, ControlWord, ControlSymbol, HexByte, Text };

struct RtfToken {
  RtfTokenKind kind = RtfTokenKind::End;
  std::string_view word;  // control word letters, or the text of a run
  bool hasParameter = false;
  std::int32_t parameter = 0;
  unsigned char symbol = 0;  // control symbol character or escaped byte
};

class RtfLexer {
 public:
  explicit RtfLexer(std::string_view input) : input_(input) {}
  RtfToken Next();

 private:
  RtfToken ReadControl();
  void SkipBinary(std::int32_t count);

  std::string_view input_;
  std::size_t pos_ = 0;
};

// Longest control word kept; longer ones are read to their end and match nothing.
inline constexpr std::size_t kMaxControlWordLength = 32;

}  // namespace corvale::richtext
