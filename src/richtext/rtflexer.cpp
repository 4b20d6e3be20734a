/*
 * Turns RTF bytes into tokens one at a time. Next scans from pos_: braces become group tokens, a
 * backslash goes to ReadControl, and other bytes gather into text runs that stop at a brace, a
 * backslash or a line end. ReadControl reads a control symbol, a \'hh escape, or a control word
 * with an optional signed parameter, and after \binN it jumps over N raw bytes. A token's word is
 * a view into the input, so the input must outlive the tokens. The only state is the position, so
 * a copy of the lexer can look ahead without moving the original.
 */
#include "richtext/rtflexer.h"

#include <algorithm>
#include <limits>

namespace corvale::richtext {

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// -1 marks a non-hex character, which ends a \' escape early.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

RtfToken Token(RtfTokenKind kind) {
  RtfToken token;
  token.kind = kind;
  return token;
}

bool EndsTextRun(char c) { return c == '\\' || c == '{' || c == '}' || c == '\r' || c == '\n'; }

}  // namespace

RtfToken RtfLexer::Next() {
  while (pos_ < input_.size()) {
    const char c = input_[pos_];
    if (c == '{') {
      ++pos_;
      return Token(RtfTokenKind::GroupStart);
    }
    if (c == '}') {
      ++pos_;
      return Token(RtfTokenKind::GroupEnd);
    }
    if (c == '\\') return ReadControl();
    if (c == '\r' || c == '\n') {  // line ends in RTF source carry no meaning
      ++pos_;
      continue;
    }
    const std::size_t start = pos_;
    while (pos_ < input_.size() && !EndsTextRun(input_[pos_])) ++pos_;
    RtfToken token = Token(RtfTokenKind::Text);
    token.word = input_.substr(start, pos_ - start);
    return token;
  }
  return Token(RtfTokenKind::End);
}

RtfToken RtfLexer::ReadControl() {
  ++pos_;  // the backslash
  if (pos_ >= input_.size()) return Token(RtfTokenKind::End);
  const char first = input_[pos_];
  if (!IsLetter(first)) {
    ++pos_;
    if (first == '\'') {
      int value = 0;
      int digits = 0;
      // At most two digits are read: "\'e9x" gives byte 0xE9 and leaves "x" as text, while "\'z"
      // has no digit and Next goes on to read "z" as text.
      while (digits < 2 && pos_ < input_.size() && HexValue(input_[pos_]) >= 0) {
        value = value * 16 + HexValue(input_[pos_++]);
        ++digits;
      }
      if (digits == 0) return Next();  // a broken escape is dropped
      RtfToken token = Token(RtfTokenKind::HexByte);
      token.symbol = static_cast<unsigned char>(value);
      return token;
    }
    RtfToken token = Token(RtfTokenKind::ControlSymbol);
    // A backslash before CR LF gives the symbol '\n' from the CR, and Next then skips the LF.
    token.symbol = static_cast<unsigned char>(first == '\r' ? '\n' : first);
    return token;
  }

  const std::size_t start = pos_;
  while (pos_ < input_.size() && IsLetter(input_[pos_])) ++pos_;
  RtfToken token = Token(RtfTokenKind::ControlWord);
  const std::size_t length = pos_ - start;
  // An overlong word keeps no name, so it matches no known word and is ignored.
  token.word = length <= kMaxControlWordLength ? input_.substr(start, length) : std::string_view();

  bool negative = false;
  // The minus is taken only when a digit follows, so in "\fi-x" the word has no parameter and "-x"
  // stays text.
  if (pos_ + 1 < input_.size() && input_[pos_] == '-' && IsDigit(input_[pos_ + 1])) {
    negative = true;
    ++pos_;
  }
  if (pos_ < input_.size() && IsDigit(input_[pos_])) {
    // Saturated: absurd numbers become the largest one, never overflow.
    constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    while (pos_ < input_.size() && IsDigit(input_[pos_])) {
      // "\fs99999999999" gives 2147483647, and with a minus -2147483647.
      value = std::min<std::int64_t>(kLimit, value * 10 + (input_[pos_++] - '0'));
    }
    token.hasParameter = true;
    token.parameter = static_cast<std::int32_t>(negative ? -value : value);
  }
  if (pos_ < input_.size() && input_[pos_] == ' ') ++pos_;  // the delimiter belongs to the word

  if (token.word == "bin" && token.hasParameter) SkipBinary(token.parameter);
  return token;
}

void RtfLexer::SkipBinary(std::int32_t count) {
  if (count <= 0) return;
  // A count beyond the rest of the input stops at its end, so pos_ never passes input_.size().
  pos_ += std::min<std::size_t>(static_cast<std::size_t>(count), input_.size() - pos_);
}

}  // namespace corvale::richtext
