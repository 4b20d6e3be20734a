#pragma once

#include <iconv.h>

#include <QString>
#include <map>
#include <optional>
#include <string_view>

// Code pages of RTF text: Windows-1252, the code page the writer uses, and the others that RTF
// of other programs declares with \ansicpg, \fcharset, \cpg and \mac, decoded with glibc's iconv.
namespace corvale::richtext {

inline constexpr int kWindows1252 = 1252;
inline constexpr int kMacRoman = 10000;
inline constexpr int kMacJapanese = 10001;

// The bytes as Windows-1252 text; every byte is one character.
QString DecodeCp1252(std::string_view bytes);
// The Windows-1252 byte of a UTF-16 unit; nothing when the code page has none.
std::optional<unsigned char> Cp1252Byte(char16_t unit);

// The Windows code page of an RTF font character set (\fcharsetN); 0 for the default set and
// for sets without one of their own, whose text is in the document's code page. In a \mac
// document the Japanese set is the Mac's Shift-JIS.
int CodePageOfCharset(int charset, bool macDocument);

// Decodes bytes of any code page into text. Keeps one converter per code page it has met, so a
// document's many runs do not open a converter each. Bytes a code page does not define, and a
// double-byte character cut short, become U+FFFD; a code page iconv does not know is read as
// Windows-1252.
class CodePageDecoder {
 public:
  CodePageDecoder() = default;
  CodePageDecoder(const CodePageDecoder&) = delete;
  CodePageDecoder& operator=(const CodePageDecoder&) = delete;
  ~CodePageDecoder();

  QString Decode(int codePage, std::string_view bytes);

 private:
  iconv_t Converter(int codePage);
  std::map<int, iconv_t> converters_;
};

}  // namespace corvale::richtext
