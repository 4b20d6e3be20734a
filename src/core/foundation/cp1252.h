#pragma once

#include <optional>
#include <string>
#include <string_view>

// Windows-1252, the code page of every text in menu files, to and from UTF-8.
namespace corvale::core {

// Every byte maps to one character; the five bytes the code page leaves undefined (81, 8D, 8F,
// 90, 9D) map to the C1 control characters of the same number, so every byte round-trips.
std::string Cp1252ToUtf8(std::string_view bytes);
// Nothing when a character has no Windows-1252 byte or the UTF-8 is malformed.
std::optional<std::string> Utf8ToCp1252(std::string_view utf8);

// Lower case the way Windows does for Windows-1252 text: A-Z, the accented capitals C0-DE
// (except D7), and the four capitals placed among the punctuation, 8A, 8C, 8E, 9F (Š Œ Ž Ÿ).
char LowerCp1252(char c);
std::string LowerCp1252(std::string_view text);

}  // namespace corvale::core
