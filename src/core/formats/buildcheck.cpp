#include "core/formats/buildcheck.h"

#include <algorithm>
#include <set>
#include <system_error>

#include "core/formats/menufile.h"
#include "core/foundation/cp1252.h"
#include "core/foundation/fieldio.h"
#include "core/foundation/prompter.h"

namespace corvale::core {

namespace fs = std::filesystem;

namespace {

// A search below the folder that meets more entries than this gives up and counts the file as
// found: the player's own search would go on, and a warning must not be a guess.
constexpr int kSearchLimit = 20000;

// The Windows-1252 form of a host name, lower-cased; empty when it has none.
std::string LowerHostName(const fs::path& name) {
  const std::optional<std::string> bytes = Utf8ToCp1252(name.string());
  return bytes ? LowerCp1252(*bytes) : std::string();
}

bool IsWebOrMail(std::string_view lower) {
  for (std::string_view prefix : {"http", "www", "ftp", "mailto"}) {
    if (lower.starts_with(prefix)) return true;
  }
  return false;
}

std::vector<std::string> Components(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('\\', start), path.size());
    if (end > start) parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// The entry of folder named like component (Windows-1252), as written or without regard to case.
std::optional<fs::path> FindEntry(const fs::path& folder, const std::string& component) {
  const fs::path exact = folder / Cp1252ToUtf8(component);
  std::error_code ec;
  if (component == "." || component == ".." || fs::exists(fs::symlink_status(exact, ec))) {
    return exact;
  }
  const std::string wanted = LowerCp1252(component);
  std::optional<fs::path> found;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path name = it->path().filename();
    // The smallest match, so that the answer does not hang on the listing order.
    if (LowerHostName(name) == wanted && (!found || name < found->filename())) found = it->path();
  }
  return found;
}

bool PresentAt(const fs::path& folder, const ButtonNeed& need) {
  fs::path at = folder;
  for (const std::string& component : Components(need.name)) {
    const std::optional<fs::path> entry = FindEntry(at, component);
    if (!entry) return false;
    at = *entry;
  }
  std::error_code ec;
  return need.kind == NeedKind::Folder ? fs::is_directory(at, ec) : fs::is_regular_file(at, ec);
}

// The player's search for a missing file walks the folders below its own, skipping hidden ones,
// and takes any entry of the file's name.
bool FoundBelow(const fs::path& folder, std::string_view windowsPath) {
  const std::vector<std::string> parts = Components(windowsPath);
  if (parts.empty()) return false;
  const std::string wanted = LowerCp1252(parts.back());
  std::error_code ec;
  int seen = 0;
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
    if (++seen > kSearchLimit) return true;
    const std::string name = it->path().filename().string();
    if (name.starts_with('.')) {
      it.disable_recursion_pending();
      continue;
    }
    if (LowerHostName(it->path().filename()) == wanted) return true;
  }
  return false;
}

}  // namespace

std::optional<ButtonNeed> CommandNeed(std::string_view command) {
  if (command.empty() || command == "*" || command.starts_with('$') ||
      command.starts_with("%NOPROC%")) {
    return std::nullopt;
  }
  const std::string lower = LowerCp1252(command);
  if (lower.ends_with(".mnu") && command.find_first_of("/\\") == std::string_view::npos) {
    return ButtonNeed{NeedKind::Menu, lower};
  }
  if (IsWebOrMail(lower)) return std::nullopt;
  const bool besideSource = command.starts_with('%');
  std::string path(besideSource ? command.substr(1) : command);
  std::replace(path.begin(), path.end(), '/', '\\');
  if (besideSource) {
    // The source folder ends in "\" already; a second one changes nothing.
    path.erase(0, path.find_first_not_of('\\'));
  } else if (path.starts_with('\\') || (path.size() >= 2 && path[1] == ':')) {
    return std::nullopt;  // from a drive or its root: where the disc is mounted decides
  }
  const bool folder = path.ends_with('\\');
  while (path.ends_with('\\')) path.pop_back();
  if (path.empty()) return std::nullopt;  // the application's own folder
  return ButtonNeed{folder ? NeedKind::Folder : NeedKind::File, path};
}

std::vector<MissingNeed> FindMissingNeeds(const std::vector<PackedMenu>& menus,
                                          const fs::path& applicationFolder) {
  std::set<std::string> packed;
  for (const PackedMenu& menu : menus) {
    // Stored in the package as Windows-1252, where the name has that form.
    const std::optional<std::string> stored = Utf8ToCp1252(menu.fileName);
    std::string name = LowerCp1252(stored ? *stored : menu.fileName);
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(' ') + 1);
    packed.insert(name);
  }
  std::vector<MissingNeed> missing;
  for (const PackedMenu& menu : menus) {
    if (menu.menu == nullptr) continue;
    for (int i = 1; i <= menu.menu->objectCount; ++i) {
      const TZVButton& button = menu.menu->Object(i);
      // Only buttons run commands; pictures, texts and shapes keep theirs unused.
      if (!button.IsButton()) continue;
      const std::optional<ButtonNeed> need = CommandNeed(button.command);
      if (!need) continue;
      bool met = false;
      switch (need->kind) {
        case NeedKind::Menu:
          met = packed.contains(need->name);
          break;
        case NeedKind::File:
          met = PresentAt(applicationFolder, *need) || FoundBelow(applicationFolder, need->name);
          break;
        case NeedKind::Folder:
          met = PresentAt(applicationFolder, *need);
          break;
      }
      if (!met) missing.push_back({menu.fileName, i, button.command, *need});
    }
  }
  return missing;
}

std::string MissingNeedText(const MissingNeed& missing) {
  std::string text = missing.menuName + ", button " + std::to_string(missing.button) + " (" +
                     Cp1252ToUtf8(missing.command) + "): ";
  std::string name = Cp1252ToUtf8(missing.need.name);
  switch (missing.need.kind) {
    case NeedKind::Menu:
      return text + "the menu " + name + " is not in the package";
    case NeedKind::File:
      std::replace(name.begin(), name.end(), '\\', '/');
      return text + "the file " + name + " is not beside the application";
    case NeedKind::Folder:
      std::replace(name.begin(), name.end(), '\\', '/');
      return text + "the folder " + name + "/ is not beside the application";
  }
  return text;
}

std::optional<TZVMenu> ReadMenuForCheck(const fs::path& path) {
  SilentPrompter prompter;
  MenuStream stream(prompter, "");
  if (!stream.OpenMenuStream(path.string(), "", StreamMode::Read, false)) return std::nullopt;
  stream.ClearLoadError();
  MenuHeader header;
  if (!ReadMenuHeader(stream, header) || stream.LoadError()) return std::nullopt;
  MenuReadOptions options;
  // Only the commands count: the pictures are stepped over.
  options.skipImageData = true;
  MenuReadReport report;
  TZVMenu menu;
  ReadMenuBody(stream, menu, header, options, report);
  stream.CloseMenuStream();
  return menu;
}

}  // namespace corvale::core
