#include "richtext/codepage.h"

#include <array>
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

}  // namespace corvale::richtext
