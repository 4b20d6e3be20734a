/*
 * Maps Windows-form paths onto host paths through a table of 26 drive-letter folders, and maps
 * host paths back by the longest matching drive folder. When a component's exact name is missing,
 * it is looked up without regard to case in the real folder. The three existence tests all map
 * through ToHostPath, so they share its lookup rules. Case folding everywhere uses LowerCp1252 on
 * Windows-1252 bytes.
 */
#include "core/player/drivemap.h"

#include <system_error>
#include <utility>
#include <vector>

#include "core/foundation/cp1252.h"

namespace corvale::core {
namespace fs = std::filesystem;

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

int LetterIndex(char letter) {
  if (!IsLetter(letter)) return -1;
  // 'A' or 'a' gives 0 and 'Z' gives 25, the index into folders_.
  return (letter >= 'a' ? letter - 'a' : letter - 'A');
}

// The entry of folder whose name equals component without regard to case; the smallest such
// name when there are several, so that the choice does not depend on the listing order.
std::optional<std::string> FindNoCase(const fs::path& folder, std::string_view component) {
  std::error_code ec;
  // An empty folder lists the current directory. A listing error gives nothing, and the caller
  // then keeps the name as written.
  fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
  if (ec) return std::nullopt;
  const std::string wanted = LowerCp1252(component);
  std::optional<std::string> best;
  for (const fs::directory_entry& entry : it) {
    const std::string utf8 = entry.path().filename().string();
    // Entries whose names cannot be written in Windows-1252 never match.
    const std::optional<std::string> bytes = Utf8ToCp1252(utf8);
    if (!bytes || LowerCp1252(*bytes) != wanted) continue;
    // Picks the smallest UTF-8 byte order, so with both "Readme" and "README" present the result
    // is "README".
    if (!best || utf8 < *best) best = utf8;
  }
  return best;
}

std::vector<std::string_view> SplitComponents(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t begin = 0;
  // Running to size() inclusive flushes the last component. Empty components from leading,
  // trailing or doubled separators are dropped, so "\a\\b\" gives a and b.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || IsSeparator(text[i])) {
      if (i > begin) parts.push_back(text.substr(begin, i - begin));
      begin = i + 1;
    }
  }
  return parts;
}

}  // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerCp1252(a[i]) != LowerCp1252(b[i])) return false;
  }
  return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

std::string FolderPart(std::string_view windowsPath) {
  // "D:\docs\x.pdf" gives "D:\docs\" here and "x.pdf" from FileNamePart; "D:x" splits into "D:"
  // and "x". A "/" is not treated as a separator.
  const std::size_t at = windowsPath.find_last_of("\\:");
  return at == std::string_view::npos ? std::string() : std::string(windowsPath.substr(0, at + 1));
}

std::string FileNamePart(std::string_view windowsPath) {
  const std::size_t at = windowsPath.find_last_of("\\:");
  return std::string(at == std::string_view::npos ? windowsPath : windowsPath.substr(at + 1));
}

bool IsHiddenName(std::string_view name) { return !name.empty() && name.front() == '.'; }

void DriveTable::SetDrive(char letter, fs::path hostFolder) {
  const int index = LetterIndex(letter);
  if (index >= 0) folders_[static_cast<std::size_t>(index)] = std::move(hostFolder);
}

fs::path DriveTable::DriveFolder(char letter) const {
  const int index = LetterIndex(letter);
  if (index < 0 || folders_[static_cast<std::size_t>(index)].empty()) return fs::path("/");
  return folders_[static_cast<std::size_t>(index)];
}

bool DriveTable::IsSet(char letter) const {
  const int index = LetterIndex(letter);
  return index >= 0 && !folders_[static_cast<std::size_t>(index)].empty();
}

char DriveTable::NextFreeLetter() const {
  // The scan starts at E, so A to D are never offered.
  for (char letter = 'E'; letter <= 'Z'; ++letter) {
    if (!IsSet(letter)) return letter;
  }
  return 0;
}

fs::path DriveTable::ToHostPath(std::string_view windowsPath, const fs::path& workingFolder) const {
  fs::path result;
  std::string_view rest = windowsPath;
  // A drive letter counts here even when unset, and it then maps to "/". "X:a" without a separator
  // continues relative to the drive folder.
  if (rest.size() >= 2 && IsLetter(rest[0]) && rest[1] == ':') {
    result = DriveFolder(rest[0]);
    rest.remove_prefix(2);
  } else if (!rest.empty() && IsSeparator(rest.front())) {
    result = fs::path("/");
  } else {
    result = workingFolder;
  }
  bool resolving = true;
  for (std::string_view component : SplitComponents(rest)) {
    const std::string utf8 = Cp1252ToUtf8(component);
    // "." and ".." are appended without lookup, and after a missing name every later component is
    // appended as written.
    if (component == "." || component == ".." || !resolving) {
      result /= utf8;
      continue;
    }
    std::error_code ec;
    const fs::path exact = result / utf8;
    // symlink_status makes a dangling link count as an existing exact name. On an error, exists is
    // false and the case-insensitive search runs.
    if (fs::exists(fs::symlink_status(exact, ec))) {
      result = exact;
      continue;
    }
    if (std::optional<std::string> found = FindNoCase(result, component)) {
      result /= *found;
    } else {
      result = exact;
      resolving = false;  // nothing below a missing name can exist
    }
  }
  // "D:\docs\" keeps a trailing "/" on the result. A bare root such as "\" (result "/") has no
  // relative path and gets no extra slash.
  if (!rest.empty() && IsSeparator(rest.back()) && !result.empty() && result.has_relative_path()) {
    result /= "";
  }
  return result;
}

std::optional<std::string> DriveTable::ToWindowsPath(const fs::path& hostPath) const {
  if (!hostPath.is_absolute()) return std::nullopt;
  const fs::path normal = hostPath.lexically_normal();
  // With no drive folder holding the path, it is written from the host root on drive C: "/home/a"
  // gives "C:\home\a".
  char letter = 'C';
  fs::path relative = normal.relative_path();
  std::size_t bestLength = 0;
  for (char candidate = 'A'; candidate <= 'Z'; ++candidate) {
    if (!IsSet(candidate)) continue;
    const fs::path folder = DriveFolder(candidate).lexically_normal();
    const fs::path rel = normal.lexically_relative(folder);
    // An empty result means the paths share no base, and a leading ".." means the path lies
    // outside the folder; both skip the letter. A path equal to the folder gives ".", which is
    // accepted.
    if (rel.empty() || *rel.begin() == "..") continue;
    const std::size_t length = folder.native().size();
    // The longest folder wins: with D at /media/cd and E at /media/cd/sub, the path
    // /media/cd/sub/x gives "E:\x".
    if (length > bestLength) {
      bestLength = length;
      letter = candidate;
      relative = rel;
    }
  }
  std::string out{letter, ':', '\\'};
  bool first = true;
  for (const fs::path& part : relative) {
    const std::string name = part.string();
    // Skips the "." of a path equal to its drive folder and the empty name of a trailing slash, so
    // the folder itself gives "D:\".
    if (name.empty() || name == ".") continue;
    const std::optional<std::string> bytes = Utf8ToCp1252(name);
    if (!bytes) return std::nullopt;
    if (!first) out += '\\';
    out += *bytes;
    first = false;
  }
  return out;
}

std::optional<std::string> DriveTable::ToWindowsFolder(const fs::path& hostPath) const {
  std::optional<std::string> out = ToWindowsPath(hostPath);
  // A drive root already ends in "\" and gets no second one.
  if (out && out->back() != '\\') *out += '\\';
  return out;
}

bool DriveTable::FileExists(std::string_view windowsPath, const fs::path& workingFolder) const {
  if (windowsPath.empty()) return false;
  std::error_code ec;
  // The error_code overload reports a failure as false instead of throwing.
  return fs::is_regular_file(ToHostPath(windowsPath, workingFolder), ec);
}

bool DriveTable::PathExists(std::string_view windowsPath, const fs::path& workingFolder) const {
  if (windowsPath.empty()) return false;
  std::error_code ec;
  return fs::exists(ToHostPath(windowsPath, workingFolder), ec);
}

bool DriveTable::NormalFileExists(std::string_view windowsPath,
                                  const fs::path& workingFolder) const {
  if (windowsPath.empty()) return false;
  const fs::path host = ToHostPath(windowsPath, workingFolder);
  std::error_code ec;
  // The hidden test reads the mapped host name, after case resolution and UTF-8 conversion.
  return fs::is_regular_file(host, ec) && !IsHiddenName(host.filename().string());
}

}  // namespace corvale::core
