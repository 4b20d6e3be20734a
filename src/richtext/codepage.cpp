#include "richtext/codepage.h"

#include <array>
#include <cerrno>
#include <string>
#include <unordered_map>

#include "core/foundation/cp1252.h"

namespace corvale::richtext {

namespace {

// Built once from core's table so that both layers agree on every byte.
struct Cp1252Tables {
  std::array<char16_t, 256> toUnicode{};
  std::unordered_map<char16_t, unsigned char> fromUnicode;

  Cp1252Tables() {
    for (int b = 0; b < 256; ++b) {
      const char byte = static_cast<char>(b);
      const QString text = QString::fromStdString(core::Cp1252ToUtf8(std::string_view(&byte, 1)));
      const char16_t unit = text.isEmpty() ? u'?' : text.at(0).unicode();
      toUnicode[static_cast<std::size_t>(b)] = unit;
      if (b >= 0x80) fromUnicode.emplace(unit, static_cast<unsigned char>(b));
    }
  }
};

const Cp1252Tables& Tables() {
  static const Cp1252Tables tables;
  return tables;
}

}  // namespace

QString DecodeCp1252(std::string_view bytes) {
  const auto& table = Tables().toUnicode;
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* out = text.data();
  for (const char c : bytes) *out++ = QChar(table[static_cast<unsigned char>(c)]);
  return text;
}

std::optional<unsigned char> Cp1252Byte(char16_t unit) {
  if (unit < 0x80) return static_cast<unsigned char>(unit);
  const auto& map = Tables().fromUnicode;
  const auto found = map.find(unit);
  if (found == map.end()) return std::nullopt;
  return found->second;
}

int CodePageOfCharset(int charset, bool macDocument) {
  switch (charset) {
    case 0:  // ANSI
    case 2:  // symbol fonts: their bytes are glyph numbers, shown as Windows-1252 as before
      return kWindows1252;
    case 77:
      return kMacRoman;
    case 78:
      return kMacJapanese;
    case 79:
      return 10003;
    case 80:
      return 10008;
    case 81:
      return 10002;
    case 89:
      return 10007;
    case 128:
      return macDocument ? kMacJapanese : 932;
    case 129:
      return 949;
    case 130:
      return 1361;
    case 134:
      return 936;
    case 136:
      return 950;
    case 161:
      return 1253;
    case 162:
      return 1254;
    case 163:
      return 1258;
    case 177:
      return 1255;
    case 178:
      return 1256;
    case 186:
      return 1257;
    case 204:
      return 1251;
    case 222:
      return 874;
    case 238:
      return 1250;
    case 254:
      return 437;
    case 255:
      return 850;
    default:
      return 0;  // 1 (default) and sets unknown here
  }
}

namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// glibc's name of a Windows code page RTF may declare; empty for the others (IBM's EBCDIC pages
// among them, which would turn plain ASCII into other letters). The Mac's Far East code pages
// are read with their Windows twins, which hold them.
std::string IconvName(int codePage) {
  switch (codePage) {
    case 437:
    case 737:
    case 775:
    case 850:
    case 852:
    case 855:
    case 857:
    case 862:
    case 866:
    case 869:
    case 874:
    case 932:
    case 936:
    case 949:
    case 950:
    case 1250:
    case 1251:
    case 1252:
    case 1253:
    case 1254:
    case 1255:
    case 1256:
    case 1257:
    case 1258:
    case 1361:
      return "CP" + std::to_string(codePage);
    case kMacRoman:
      return "MACINTOSH";
    case kMacJapanese:
      return "CP932";
    case 10002:
      return "CP950";
    case 10003:
      return "CP949";
    case 10007:
      return "MAC-CYRILLIC";
    case 10008:
      return "CP936";
    case 10029:
      return "MAC-CENTRALEUROPE";
    case 20127:
      return "ASCII";
    case 65001:
      return "UTF-8";
    default:
      if (codePage >= 28591 && codePage <= 28606) {
        return "ISO-8859-" + std::to_string(codePage - 28590);
      }
      return {};
  }
}

}  // namespace

CodePageDecoder::~CodePageDecoder() {
  for (const auto& [codePage, converter] : converters_) {
    if (converter != kNoConverter) iconv_close(converter);
  }
}

iconv_t CodePageDecoder::Converter(int codePage) {
  const auto found = converters_.find(codePage);
  if (found != converters_.end()) return found->second;
  const std::string name = IconvName(codePage);
  const iconv_t converter = name.empty() ? kNoConverter : iconv_open("UTF-16LE", name.c_str());
  converters_.emplace(codePage, converter);
  return converter;
}

QString CodePageDecoder::Decode(int codePage, std::string_view bytes) {
  if (codePage == kWindows1252 || codePage <= 0) return DecodeCp1252(bytes);
  const iconv_t converter = Converter(codePage);
  if (converter == kNoConverter) return DecodeCp1252(bytes);

  iconv(converter, nullptr, nullptr, nullptr, nullptr);  // a fresh shift state
  QString text;
  // Every byte gives at most one character here (two units); the flush may add one more.
  std::u16string units(bytes.size() * 2 + 8, u'\0');
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char* out = reinterpret_cast<char*>(units.data());
  std::size_t outLeft = units.size() * sizeof(char16_t);
  auto take = [&] {
    const auto written = (units.size() * sizeof(char16_t) - outLeft) / sizeof(char16_t);
    text.append(QStringView(units.data(), static_cast<qsizetype>(written)));
    out = reinterpret_cast<char*>(units.data());
    outLeft = units.size() * sizeof(char16_t);
  };
  while (inLeft > 0) {
    if (iconv(converter, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1)) break;
    take();
    if (errno == E2BIG) continue;
    text.append(QChar(QChar::ReplacementCharacter));
    if (errno == EINVAL) break;  // a character cut short at the end
    ++in;                        // a byte the code page does not define
    --inLeft;
  }
  iconv(converter, nullptr, nullptr, &out, &outLeft);  // characters a stateful decoder held back
  take();
  return text;
}

}  // namespace corvale::richtext
