#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Small routines every program shares.
namespace corvale::core {

// One line "**** text ****" to standard error when CORVALE_DEBUG is set; the number stands in
// for an empty text.
void DebugPrint(std::string_view text, long long number = 0);

// The 16-colour palette; red in the lowest byte. Any index outside 1..15 gives black.
std::uint32_t QBColor(int index);

// Exchanges the lowest and third bytes, keeps the second, clears the top byte.
constexpr std::uint32_t SwapRedBlue(std::uint32_t colour) {
  return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

// True when the whole text converts to a 32-bit integer.
bool IsNumeric(std::string_view text);
// The value of a text that IsNumeric accepts; 0 otherwise.
std::int32_t NumericValue(std::string_view text);

// Backwards, case-insensitive search: the first 1-based position p < start (start -1 = the
// text's length) where pattern occurs, or 0.
int LastPos(int start, std::string_view text, std::string_view pattern);

}  // namespace corvale::core
