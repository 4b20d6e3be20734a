/*
 * Holds the build wizard's string and folder rules. They add the executable suffix, split paths at
 * the last '/' and turn menu file names into captions. They also order the packaged menus, list a
 * folder's ".mnu" files and decide whether an existing target may be overwritten. Case-insensitive
 * comparisons lower only ASCII letters.
 */
#include "editor/dialogs/exewizrules.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace corvale::editor {

namespace fs = std::filesystem;

namespace {

// Only A to Z change, so the bytes of UTF-8 characters pass through untouched.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

bool EndsWithNoCase(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && Lower(text.substr(text.size() - end.size())) == Lower(end);
}

}  // namespace

std::string WithExecutableSuffix(std::string target) {
  // With an empty kExecutableSuffix every text ends in it, so nothing is appended.
  if (!EndsWithNoCase(target, kExecutableSuffix)) target += kExecutableSuffix;
  return target;
}

std::string BrowsedTarget(std::string target) {
  target = WithExecutableSuffix(std::move(target));
  constexpr std::string_view kMenuSuffix = ".mnu";
  // Every lower-case ".mnu" is erased, wherever it occurs, so "my.mnu" becomes "my". The search
  // resumes at the erase point.
  for (std::size_t at = target.find(kMenuSuffix); at != std::string::npos;
       at = target.find(kMenuSuffix, at)) {
    target.erase(at, kMenuSuffix.size());
  }
  return target;
}

std::string TargetFileName(std::string_view target) {
  // Only '/' separates folders, so "dir/a.mnu" splits into "dir/" and "a.mnu".
  const std::size_t slash = target.rfind('/');
  return std::string(slash == std::string_view::npos ? target : target.substr(slash + 1));
}

std::string TargetFolder(std::string_view target) {
  const std::size_t slash = target.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(target.substr(0, slash + 1));
}

std::string MenuCaption(std::string_view fileName) {
  // Always drops four characters, whatever they are: "x.mnu" gives "x", and names shorter than
  // four give "".
  return std::string(fileName.substr(0, fileName.size() >= 4 ? fileName.size() - 4 : 0));
}

bool IsSavedMenuName(std::string_view fileName) { return EndsWithNoCase(fileName, ".mnu"); }

std::size_t NameLength(std::string_view utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so the two bytes of "é"
    // count once.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::vector<std::string> MenuCaptions(std::string_view referenceFileName,
                                      const std::vector<std::string>& menuFiles) {
  std::vector<std::string> captions;
  if (menuFiles.empty()) return captions;
  // With reference "B.mnu" and files A, B, C, the captions are B, A, C. With an unsaved reference
  // they are A, B, C.
  const std::string first = IsSavedMenuName(referenceFileName) ? MenuCaption(referenceFileName)
                                                               : MenuCaption(menuFiles.front());
  captions.push_back(first);
  for (std::size_t i = 1; i < menuFiles.size(); ++i) {
    std::string caption = MenuCaption(menuFiles[i]);
    // The reference menu is listed once; the first file takes its place further down.
    if (caption == first) caption = MenuCaption(menuFiles.front());
    captions.push_back(std::move(caption));
  }
  return captions;
}

std::vector<std::string> PackageSourceList(const std::vector<std::string>& tickedCaptions,
                                           std::string_view defaultCaption,
                                           std::string_view menuFolder,
                                           const std::vector<std::string>& menuFiles) {
  std::vector<std::string> order = tickedCaptions;
  // Ticked A, B, C with default C becomes C, B, A: the default and the first entry trade places.
  if (!order.empty() && order.front() != defaultCaption) {
    const auto at = std::find(order.begin() + 1, order.end(), defaultCaption);
    if (at != order.end()) std::iter_swap(order.begin(), at);
  }
  std::vector<std::string> sources;
  for (const std::string& caption : order) {
    std::string name = caption + ".mnu";
    for (const std::string& file : menuFiles) {
      // The first folder file whose caption matches and that ends in ".mnu" in any case gives the
      // spelling. Without a match, caption + ".mnu" is used.
      if (MenuCaption(file) == caption && IsSavedMenuName(file)) {
        name = file;
        break;
      }
    }
    sources.push_back(std::string(menuFolder) + name);
  }
  return sources;
}

std::vector<std::string> MenuFilesOf(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code ec;
  // An empty folder means the current directory. An error, either on opening or while advancing,
  // ends the loop with whatever was gathered.
  fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code statusError;
    if (!it->is_regular_file(statusError)) continue;
    const std::string name = it->path().filename().string();
    if (IsSavedMenuName(name)) files.push_back(name);
  }
  // Sorted by name as a file list shows them: without regard to case, then exactly.
  std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
    const std::string la = Lower(a);
    const std::string lb = Lower(b);
    // Names equal apart from case fall back to byte order, so "A.mnu" comes before "a.mnu".
    return la != lb ? la < lb : a < b;
  });
  return files;
}

bool TargetMayBeReplaced(const std::string& target) {
  std::error_code ec;
  // symlink_status does not follow links, so a link counts as not a regular file.
  const std::filesystem::file_status status = std::filesystem::symlink_status(target, ec);
  // Nothing there, or no file of its own (a folder, a link): the build says what it cannot do.
  if (!std::filesystem::is_regular_file(status)) return true;
  std::ifstream file(target, std::ios::binary);
  char head[4] = {};
  file.read(head, sizeof head);
  const auto got = file.gcount();
  // Only the ELF header or a "#!" line marks a program. An empty or unreadable file reads fewer
  // bytes and is refused.
  return (got == 4 && head[0] == '\x7F' && head[1] == 'E' && head[2] == 'L' && head[3] == 'F') ||
         (got >= 2 && head[0] == '#' && head[1] == '!');
}

}  // namespace corvale::editor
