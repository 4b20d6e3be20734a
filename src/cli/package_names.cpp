/*
 * Trims padded package entry names and compares them with typed requests in Windows-1252, ignoring
 * case.
 */
#include "cli/package_names.h"

#include <filesystem>

#include "core/foundation/cp1252.h"

namespace corvale::cli {

namespace {

// Every byte up to and including the space counts as blank, control bytes included; the unsigned
// cast keeps bytes above 0x7F from reading as negative and so as blank.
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

bool PackageNameMatches(std::string_view storedName, std::string_view requestUtf8) {
  auto request = core::Utf8ToCp1252(requestUtf8);
  // A request that has no Windows-1252 form matches no entry.
  if (!request) return false;
  return LowerCp1252(TrimBlanks(storedName)) == LowerCp1252(*request);
}

std::string FileNameOf(std::string_view hostPath) {
  // Only the last path component is kept, by the host's path rules.
  return std::filesystem::path(std::string(hostPath)).filename().string();
}

}  // namespace corvale::cli
