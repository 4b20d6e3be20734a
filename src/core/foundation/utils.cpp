/*
 * Gives the shared helpers their code: a debug line to standard error that an environment variable
 * switches on, a palette lookup packed as a colour value, and a strict 32-bit integer parser that
 * backs both IsNumeric and NumericValue. It also holds a backwards, case-insensitive substring
 * search that counts positions from 1.
 */
#include "core/foundation/utils.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace corvale::core {

void DebugPrint(std::string_view text, long long number) {
  // Without CORVALE_DEBUG in the environment, nothing is built or written.
  if (std::getenv("CORVALE_DEBUG") == nullptr) return;
  std::string line = "**** ";
  if (text.empty()) {
    line += std::to_string(number);
  } else {
    line += text;
  }
  line += " ****\n";
  // One write, so lines from different sources do not interleave.
  std::fwrite(line.data(), 1, line.size(), stderr);
}

std::uint32_t QBColor(int index) {
  DebugPrint("QBColor Called for: " + std::to_string(index));
  struct Rgb {
    std::uint8_t red, green, blue;
  };
  static constexpr std::array<Rgb, 16> kPalette = {{
      {0, 0, 0},
      {0, 0, 128},
      {0, 128, 0},
      {0, 128, 128},
      {128, 0, 0},
      {128, 0, 128},
      {128, 128, 0},
      {192, 192, 192},
      {128, 128, 128},
      {0, 0, 255},
      {0, 255, 0},
      {0, 255, 255},
      {255, 0, 0},
      {255, 0, 255},
      {255, 255, 0},
      {255, 255, 255},
  }};
  // Index 0 and any index out of range both give 0, which is black; index 12, {255, 0, 0}, packs
  // to 0x0000FF.
  if (index < 1 || index > 15) return 0;
  const Rgb& c = kPalette[static_cast<std::size_t>(index)];
  return static_cast<std::uint32_t>(c.red) | (static_cast<std::uint32_t>(c.green) << 8) |
         (static_cast<std::uint32_t>(c.blue) << 16);
}

namespace {

// An optional sign and decimal digits, nothing else, within the 32-bit range.
bool ParseInt32(std::string_view text, std::int32_t& value) {
  if (text.empty()) return false;
  const char* first = text.data();
  const char* last = first + text.size();
  bool negative = false;
  if (*first == '+' || *first == '-') {
    negative = *first == '-';
    ++first;
  }
  // A lone sign leaves no digits, so it fails.
  if (first == last) return false;
  for (const char* p = first; p != last; ++p) {
    if (*p < '0' || *p > '9') return false;
  }
  std::int64_t magnitude = 0;
  for (const char* p = first; p != last; ++p) {
    magnitude = magnitude * 10 + (*p - '0');
    // Checking after each digit keeps the sum from overflowing; 2^31 itself passes, so -2147483648
    // is accepted while +2147483648 fails just below.
    if (magnitude > std::int64_t{1} << 31) return false;
  }
  const std::int64_t result = negative ? -magnitude : magnitude;
  if (result > INT32_MAX) return false;
  value = static_cast<std::int32_t>(result);
  return true;
}

// std::tolower needs a value an unsigned char can hold, so negative chars are cast first.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

bool IsNumeric(std::string_view text) {
  std::int32_t value = 0;
  return ParseInt32(text, value);
}

std::int32_t NumericValue(std::string_view text) {
  std::int32_t value = 0;
  return ParseInt32(text, value) ? value : 0;
}

int LastPos(int start, std::string_view text, std::string_view pattern) {
  const auto length = static_cast<std::int64_t>(text.size());
  const std::int64_t from = start == -1 ? length : start;
  const auto patternLength = static_cast<std::int64_t>(pattern.size());
  // An empty pattern counts as not found.
  if (patternLength == 0) return 0;
  // Positions where the pattern would run past the text's end cannot match.
  for (std::int64_t p = std::min(from - 1, length - patternLength + 1); p >= 1; --p) {
    bool match = true;
    for (std::int64_t i = 0; i < patternLength && match; ++i) {
      match = Lower(text[static_cast<std::size_t>(p - 1 + i)]) ==
              Lower(pattern[static_cast<std::size_t>(i)]);
    }
    // For text "abcabc", pattern "BC" and start -1, p begins at min(5, 5) = 5 and matches there,
    // giving 5; with start 5 it begins at 4 and returns 2.
    if (match) return static_cast<int>(p);
  }
  return 0;
}

}  // namespace corvale::core
