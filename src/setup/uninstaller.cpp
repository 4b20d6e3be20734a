#include "setup/uninstaller.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <optional>

#include "icons/suiteicon.h"
#include "setup/fileassoc.h"
#include "setup/launchers.h"
#include "setup/setuplog.h"
#include "setup/setupstrings.h"

namespace corvale::setup {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kAssociationKey = "Created association:";

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

// A logged path with its ".." resolved by name alone and without a trailing "/".
fs::path Normal(const std::string& logged) {
  fs::path path = fs::path(logged).lexically_normal();
  if (!path.has_filename() && path.has_relative_path()) path = path.parent_path();
  return path;
}

// The part of path below folder; nothing when path does not lie strictly inside it.
std::optional<fs::path> Below(const fs::path& path, const fs::path& folder) {
  if (folder.empty()) return std::nullopt;
  const auto [inFolder, inPath] =
      std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  if (inFolder != folder.end() || inPath == path.end()) return std::nullopt;
  fs::path rest;
  for (auto it = inPath; it != path.end(); ++it) rest /= *it;
  return rest;
}

std::vector<fs::path> Parts(const fs::path& rest) { return {rest.begin(), rest.end()}; }

// Where an item may be removed from: the folder is opened as it is named, each folder of the
// rest below it only when it is a real folder, never through a link.
struct Place {
  fs::path folder;
  fs::path rest;
};

enum class Outcome { Removed, Missing, Failed, Outside };

class ScopedFd {
 public:
  explicit ScopedFd(int fd) : fd_(fd) {}
  ScopedFd(const ScopedFd&) = delete;
  ScopedFd& operator=(const ScopedFd&) = delete;
  ~ScopedFd() {
    if (fd_ >= 0) close(fd_);
  }
  int get() const { return fd_; }
  void reset(int fd) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

// The places the installation writes to, from this user's folders and the installation folder.
class Places {
 public:
  Places(const fs::path& install, const SetupFolders& folders)
      : install_(install),
        applications_(Normal(folders.applications)),
        desktop_(Normal(folders.desktop)),
        dataHome_(Normal(folders.dataHome)),
        configHome_(Normal(folders.configHome)),
        home_(Normal(folders.home)) {}

  // The installation's files, the launchers by their names in a group or on the desktop, the
  // menu type's own files and the suite's icons.
  std::optional<Place> ForFile(const fs::path& path) const {
    if (auto rest = Below(path, install_)) return Place{install_, *rest};
    if (auto rest = Below(path, applications_)) {
      const std::vector<fs::path> parts = Parts(*rest);
      if ((parts.size() == 2 && IsLauncherName(parts[1])) ||
          (parts.size() == 1 && parts[0] == kHandlerEntryName)) {
        return Place{applications_, *rest};
      }
    }
    if (auto rest = Below(path, desktop_); rest && IsLauncherName(*rest)) {
      return Place{desktop_, *rest};
    }
    if (auto rest = Below(path, dataHome_)) {
      const std::vector<fs::path> parts = Parts(*rest);
      const bool icon = parts.size() == 5 && parts[0] == "icons" && parts[1] == "hicolor" &&
                        IsIconSize(parts[2]) && parts[3] == "apps" &&
                        parts[4] == IconFileName(parts[2]);
      const bool package = *rest == fs::path("mime/packages") / kMimePackageName;
      if (icon || package) return Place{dataHome_, *rest};
    }
    return std::nullopt;
  }

  // The folders the installation makes: its own and those inside it, a group, the folders of
  // the icon theme and of the MIME package, and the folders it made on the way to any of these
  // (never the home folder or one above it).
  std::optional<Place> ForFolder(const fs::path& path) const {
    if (auto rest = Below(path, install_)) return Place{install_, *rest};
    if (auto rest = Below(path, applications_); rest && Parts(*rest).size() == 1) {
      return Place{applications_, *rest};
    }
    if (auto rest = Below(path, dataHome_)) {
      const std::vector<fs::path> parts = Parts(*rest);
      const bool theme =
          parts.size() <= 4 && parts[0] == "icons" && (parts.size() < 2 || parts[1] == "hicolor") &&
          (parts.size() < 3 || IsIconSize(parts[2])) && (parts.size() < 4 || parts[3] == "apps");
      const bool mime =
          parts.size() <= 2 && parts[0] == "mime" && (parts.size() < 2 || parts[1] == "packages");
      if (theme || mime) return Place{dataHome_, *rest};
    }
    bool onTheWay = false;
    for (const fs::path* used : {&install_, &applications_, &desktop_, &dataHome_, &configHome_}) {
      onTheWay = onTheWay || (!used->empty() && (path == *used || Below(*used, path)));
    }
    const bool aboveHome = path == home_ || Below(home_, path) || !path.has_relative_path();
    if (onTheWay && !aboveHome) return Place{path.parent_path(), path.filename()};
    return std::nullopt;
  }

 private:
  static bool IsLauncherName(const fs::path& name) {
    return std::any_of(kShortcuts.begin(), kShortcuts.end(), [&](const ShortcutSpec& shortcut) {
      return name == std::string(shortcut.caption) + ".desktop";
    });
  }
  static bool IsIconSize(const fs::path& name) {
    if (name == "scalable") return true;
    return std::any_of(icons::kIconSizes.begin(), icons::kIconSizes.end(), [&](int size) {
      return name == std::to_string(size) + "x" + std::to_string(size);
    });
  }
  static std::string IconFileName(const fs::path& size) {
    return std::string(icons::kThemedIconName) + (size == "scalable" ? ".svg" : ".png");
  }

  fs::path install_, applications_, desktop_, dataHome_, configHome_, home_;
};

class Remover {
 public:
  Remover(const fs::path& install, const SetupFolders& folders, const UninstallHooks& hooks)
      : places_(install, folders), hooks_(hooks) {}

  // Failed when the file still stands. A missing file is no failure. Outside: the log names a
  // file the installation never makes, which is left alone.
  Outcome DeleteFile(const std::string& logged) {
    const fs::path path = Normal(logged);
    const std::optional<Place> place = path.is_absolute() ? places_.ForFile(path) : std::nullopt;
    return place ? Remove(*place, false) : Outcome::Outside;
  }

  // One attempt; only an empty folder goes. A folder already gone is no failure.
  Outcome RemoveFolder(const std::string& logged) {
    const fs::path path = Normal(logged);
    const std::optional<Place> place = path.is_absolute() ? places_.ForFolder(path) : std::nullopt;
    return place ? Remove(*place, true) : Outcome::Outside;
  }

 private:
  // Unlinks the last name of the place's rest in the folder reached through the names before
  // it; a link on the way stops the walk, a link at the end is removed itself.
  Outcome Remove(const Place& place, bool folder) {
    std::vector<fs::path> names = Parts(place.rest);
    if (names.empty()) return Outcome::Failed;
    ScopedFd dir(open(place.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    int error = errno;
    for (std::size_t i = 0; i + 1 < names.size() && dir.get() >= 0; ++i) {
      const int next =
          openat(dir.get(), names[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      error = errno;
      dir.reset(next);
    }
    // A folder on the way that is gone took the item with it; a link there is not followed.
    if (dir.get() < 0) return error == ENOENT ? Outcome::Missing : Outcome::Failed;
    const char* name = names.back().c_str();
    struct stat status {};
    if (fstatat(dir.get(), name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
      return errno == ENOENT ? Outcome::Missing : Outcome::Failed;
    }
    if (folder) {
      return unlinkat(dir.get(), name, AT_REMOVEDIR) == 0 ? Outcome::Removed : Outcome::Failed;
    }
    if (S_ISDIR(status.st_mode)) return Outcome::Failed;
    for (int attempt = 0; attempt <= kDeleteRetries; ++attempt) {
      if (unlinkat(dir.get(), name, 0) == 0 || errno == ENOENT) return Outcome::Removed;
      if (hooks_.pump) hooks_.pump();
    }
    return Outcome::Failed;
  }

  Places places_;
  const UninstallHooks& hooks_;
};

// The unremoved line for an item that is still there, or nothing.
std::optional<std::string> Unremoved(Outcome outcome, std::string_view failure,
                                     const std::string& path) {
  if (outcome == Outcome::Failed) return std::string(failure) + Quoted(path);
  if (outcome == Outcome::Outside) return std::string(kOutsideInstallation) + Quoted(path);
  return std::nullopt;
}

void Refuse(core::Prompter& prompter, const std::string& text) {
  prompter.ShowMessageBox(text, core::MessageKind::Error, core::MessageButtons::Ok,
                          kApplicationTitle);
}

}  // namespace

UninstallResult UninstallSoftware(const std::string& ownFolder, const SetupFolders& folders,
                                  core::Prompter& prompter, const UninstallHooks& hooks) {
  UninstallResult result;
  const std::string logPath = WithTrailingBackslash(ownFolder) + kLogFileName;
  const OwnLog own = ReadOwnLog(logPath);
  if (!own.lines) {
    Refuse(prompter, own.opened ? own.why +
                                      ": it cannot be trusted to say what to remove, and nothing "
                                      "has been removed."
                                : own.why + ": nothing has been removed.");
    return result;
  }
  const std::vector<std::string>& log = *own.lines;
  // The log lies in the installation folder: one naming another folder is not this one's.
  const std::string destination = LookupLogValue(log, kInstallationPathKey);
  const fs::path install = Normal(WithTrailingBackslash(ownFolder));
  std::error_code ec;
  if (destination.empty() || destination.front() != '/' ||
      (Normal(destination) != install && !fs::equivalent(destination, install, ec))) {
    Refuse(prompter, logPath + " names " +
                         (destination.empty() ? std::string("no installation folder")
                                              : "another installation folder, " + destination) +
                         ": nothing has been removed.");
    return result;
  }
  result.ran = true;
  auto pump = [&hooks] {
    if (hooks.pump) hooks.pump();
  };
  auto done = [&](UninstallStep step) {
    if (hooks.stepDone) hooks.stepDone(step);
    pump();
  };

  Remover remover(Normal(destination), folders, hooks);
  for (int n = 1;; ++n) {
    const std::string path = LookupLogValue(log, CreatedFileKey(n));
    if (path.empty()) break;
    if (auto line = Unremoved(remover.DeleteFile(path), "Error Deleting File: ", path)) {
      result.unremoved.push_back(std::move(*line));
    }
  }
  {
    const std::string settings = WithTrailingBackslash(destination) + kEditorSettingsFileName;
    if (auto line = Unremoved(remover.DeleteFile(settings), "Error Deleting File: ", settings)) {
      result.unremoved.push_back(std::move(*line));
    }
  }
  // The log has been read; gone now, it no longer keeps the destination folder from going.
  fs::remove(logPath, ec);
  done(UninstallStep::Files);

  // The file type's files lie in folders the installation may have made (the applications and
  // MIME folders): taken back before the folders, it is reported after them.
  result.associated = !LookupLogValue(log, kAssociationKey).empty();
  const bool associationFailed =
      RemoveExtensionKey(".mnu", AssociationFolders{folders.dataHome, folders.configHome});

  // Inner folders first, so that a folder made inside another does not keep it.
  std::vector<std::string> createdFolders;
  for (int n = 1;; ++n) {
    std::string path = LookupLogValue(log, CreatedFolderKey(n));
    if (path.empty()) break;
    createdFolders.push_back(std::move(path));
  }
  for (auto it = createdFolders.rbegin(); it != createdFolders.rend(); ++it) {
    if (auto line = Unremoved(remover.RemoveFolder(*it), "Error Removing Folder: ", *it)) {
      result.unremoved.push_back(std::move(*line));
    }
  }
  done(UninstallStep::Folders);

  if (associationFailed) result.unremoved.emplace_back(kAssociationRemovalError);
  done(UninstallStep::Associations);
  return result;
}

}  // namespace corvale::setup
