#include "core/player/targetsearch.h"

#include <algorithm>
#include <system_error>
#include <utility>
#include <vector>

#include "core/foundation/cp1252.h"

namespace corvale::core {
namespace fs = std::filesystem;

namespace {

struct FolderEntry {
  std::string name;  // Windows-1252
  std::string lower;
  bool isFolder = false;
};

// The entries of one folder that a Windows listing with hidden entries excluded would give, in
// a stable order (by name without regard to case, as a Windows disc lists them).
std::vector<FolderEntry> ListFolder(const fs::path& folder) {
  std::vector<FolderEntry> entries;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return entries;
  for (const fs::directory_entry& entry : it) {
    const std::optional<std::string> name = Utf8ToCp1252(entry.path().filename().string());
    // Names Windows could not write have no Windows form to return or walk.
    if (!name || IsHiddenName(*name) || name->find_first_of("\\:") != std::string::npos) {
      continue;
    }
    std::error_code typeError;
    const bool isFolder = entry.is_directory(typeError) && !entry.is_symlink(typeError);
    entries.push_back({*name, LowerCp1252(*name), isFolder});
  }
  std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
    return a.lower != b.lower ? a.lower < b.lower : a.name < b.name;
  });
  return entries;
}

bool HasDoubleBackslash(std::string_view path) { return path.find("\\\\") != std::string::npos; }

}  // namespace

std::string WalkFolders(std::string_view name, std::string_view start, bool window,
                        const DriveTable& drives, SearchObserver& observer) {
  const std::string wanted = LowerCp1252(name);
  std::vector<std::string> folders{std::string(start)};
  if (folders.front().empty() || folders.front().back() != '\\') folders.front() += '\\';
  observer.BeginWalk();
  bool windowShown = false;
  std::string result(kNotFound);
  for (std::size_t index = 0; index < folders.size(); ++index) {
    if (observer.SearchCancelled()) {
      result = std::string(name);
      break;
    }
    // Copied: appending below may move the list.
    const std::string folder = folders[index];
    if (window && index >= 20) {
      observer.ShowSearchFolder(static_cast<int>(index), folder);
      windowShown = true;
    }
    observer.PumpMessages();
    bool found = false;
    for (const FolderEntry& entry : ListFolder(drives.ToHostPath(folder))) {
      const std::string full = folder + entry.name;
      if (HasDoubleBackslash(full)) continue;
      if (entry.lower == wanted) {
        result = full;
        found = true;
        break;
      }
      if (entry.isFolder) folders.push_back(full + '\\');
    }
    if (found) break;
  }
  observer.EndWalk(windowShown);
  return result;
}

std::string SearchForTarget(std::string_view target, std::string_view sourceFolder,
                            const DriveTable& drives, SearchObserver& observer,
                            const fs::path& workingFolder) {
  const std::string name = LowerCp1252(FileNamePart(target));
  std::string folder = LowerCp1252(FolderPart(target));
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  const std::string drivePrefix(
      sourceFolder.substr(0, std::min<std::size_t>(2, sourceFolder.size())));

  const auto counts = [&](const std::string& candidate) {
    return !HasDoubleBackslash(candidate) && drives.NormalFileExists(candidate, workingFolder);
  };

  // 1: beside the content.
  std::string candidate = std::string(sourceFolder) + name;
  if (counts(candidate)) return candidate;
  // 2: the target's folder, then its tails, on the source drive.
  for (std::size_t at = 0; at < folder.size(); ++at) {
    if (folder[at] != '\\') continue;
    candidate = drivePrefix + folder.substr(at) + name;
    if (counts(candidate)) return candidate;
  }
  // 3: the target's own folder and its parents.
  for (std::size_t at = target.size(); at-- > 0;) {
    if (target[at] != '\\') continue;
    candidate = std::string(target.substr(0, at + 1)) + name;
    if (counts(candidate)) return candidate;
  }
  // 4 and 5: walk the content's folder, then the whole source drive.
  std::string walked = WalkFolders(name, sourceFolder, false, drives, observer);
  if (walked != kNotFound) return walked;
  walked = WalkFolders(name, drivePrefix + "\\", true, drives, observer);
  if (walked != kNotFound) return walked;
  return std::string(target);
}

}  // namespace corvale::core
