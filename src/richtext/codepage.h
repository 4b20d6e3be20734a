#pragma once

#include <QString>
#include <optional>
#include <string_view>

// Windows-1252, the code page of the RTF that menu files carry, for Qt strings.
namespace corvale::richtext {

// The bytes as Windows-1252 text; every byte is one character.
QString DecodeCp1252(std::string_view bytes);
// The Windows-1252 byte of a UTF-16 unit; nothing when the code page has none.
std::optional<unsigned char> Cp1252Byte(char16_t unit);

}  // namespace corvale::richtext
