#include "cli/package_names.h"

#include <filesystem>

#include "core/foundation/cp1252.h"

namespace corvale::cli {

namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

std::string TrimTrailingBlanks(std::string_view stored) {
  std::size_t end = stored.size();
  while (end > 0 && IsBlank(stored[end - 1])) --end;
  return std::string(stored.substr(0, end));
}

std::string TrimBlanks(std::string_view stored) {
  std::string trimmed = TrimTrailingBlanks(stored);
  std::size_t begin = 0;
  while (begin < trimmed.size() && IsBlank(trimmed[begin])) ++begin;
  return trimmed.substr(begin);
}

std::string LowerCp1252(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    const auto b = static_cast<unsigned char>(c);
    unsigned char to = b;
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7)) {
      to = static_cast<unsigned char>(b + 0x20);
    } else if (b == 0x8A || b == 0x8C || b == 0x8E) {  // Š Œ Ž
      to = static_cast<unsigned char>(b + 0x10);
    } else if (b == 0x9F) {  // Ÿ
      to = 0xFF;
    }
    c = static_cast<char>(to);
  }
  return lower;
}

bool PackageNameMatches(std::string_view storedName, std::string_view requestUtf8) {
  auto request = core::Utf8ToCp1252(requestUtf8);
  if (!request) return false;
  return LowerCp1252(TrimBlanks(storedName)) == LowerCp1252(*request);
}

std::string FileNameOf(std::string_view hostPath) {
  return std::filesystem::path(std::string(hostPath)).filename().string();
}

}  // namespace corvale::cli
