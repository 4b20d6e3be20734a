#include "setup/uninstaller.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "setup/fileassoc.h"
#include "setup/setuplog.h"
#include "setup/setupstrings.h"

namespace corvale::setup {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kAssociationKey = "Created association:";

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

bool IsWithin(const fs::path& path, const fs::path& folder) {
  const auto [end, unused] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return end == folder.end();
}

class Remover {
 public:
  Remover(const std::string& destination, const UninstallHooks& hooks) : hooks_(hooks) {
    if (!destination.empty() && destination.front() == '/') {
      destination_ = fs::path(destination).lexically_normal();
      if (!destination_.has_filename()) destination_ = destination_.parent_path();
      std::error_code ec;
      resolvedDestination_ = fs::canonical(destination_, ec);
      if (ec) resolvedDestination_.clear();
    }
  }

  // An item inside the destination is reached only through the destination's own folders: a
  // link put in place of one of them is never followed out of it.
  bool SafeToTouch(const fs::path& path) const {
    if (!path.is_absolute()) return false;
    // The destination itself: rmdir and unlink act on the name, never on what a link points at.
    if (destination_.empty() || !IsWithin(path, destination_) || path == destination_) {
      return true;
    }
    if (resolvedDestination_.empty()) return false;
    std::error_code ec;
    const fs::path parent = fs::canonical(path.parent_path(), ec);
    return !ec && IsWithin(parent, resolvedDestination_);
  }

  // False when the file still stands. A missing file is no failure.
  bool DeleteFile(const std::string& logged) {
    const fs::path path = fs::path(logged).lexically_normal();
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    if (!fs::exists(status)) return true;
    if (fs::is_directory(status) || !SafeToTouch(path)) return false;
    if (fs::is_regular_file(status)) {
      fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                      ec);
    }
    for (int attempt = 0; attempt <= kDeleteRetries; ++attempt) {
      if (fs::remove(path, ec) && !ec) return true;
      if (!fs::exists(fs::symlink_status(path, ec))) return true;
      if (hooks_.pump) hooks_.pump();
    }
    return false;
  }

  // One attempt; only an empty folder goes. A folder already gone is no failure.
  bool RemoveFolder(const std::string& logged) {
    fs::path path = fs::path(logged).lexically_normal();
    if (!path.has_filename()) path = path.parent_path();
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    if (!fs::exists(status)) return true;
    if (!fs::is_directory(status) || !SafeToTouch(path)) return false;
    return fs::remove(path, ec) && !ec;
  }

 private:
  const UninstallHooks& hooks_;
  fs::path destination_;
  fs::path resolvedDestination_;
};

}  // namespace

UninstallResult UninstallSoftware(const std::string& ownFolder, const SetupFolders& folders,
                                  core::Prompter& prompter, const UninstallHooks& hooks) {
  UninstallResult result;
  const std::string logPath = WithTrailingBackslash(ownFolder) + kLogFileName;
  const std::optional<std::vector<std::string>> log = ReadLogLines(logPath);
  if (!log) {
    prompter.ShowMessageBox("Could not open " + logPath + ": nothing has been removed.",
                            core::MessageKind::Error, core::MessageButtons::Ok, kApplicationTitle);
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

  const std::string destination = LookupLogValue(*log, kInstallationPathKey);
  Remover remover(destination, hooks);
  for (int n = 1;; ++n) {
    const std::string path = LookupLogValue(*log, CreatedFileKey(n));
    if (path.empty()) break;
    if (!remover.DeleteFile(path)) {
      result.unremoved.push_back("Error Deleting File: " + Quoted(path));
    }
  }
  if (!destination.empty()) {
    const std::string settings = WithTrailingBackslash(destination) + kEditorSettingsFileName;
    if (!remover.DeleteFile(settings)) {
      result.unremoved.push_back("Error Deleting File: " + Quoted(settings));
    }
  }
  // The log has been read; gone now, it no longer keeps the destination folder from going.
  std::error_code ec;
  fs::remove(logPath, ec);
  done(UninstallStep::Files);

  // The file type's files lie in folders the installation may have made (the applications and
  // MIME folders): taken back before the folders, it is reported after them.
  result.associated = !LookupLogValue(*log, kAssociationKey).empty();
  const bool associationFailed =
      RemoveExtensionKey(".mnu", AssociationFolders{folders.dataHome, folders.configHome});

  // Inner folders first, so that a folder made inside another does not keep it.
  std::vector<std::string> createdFolders;
  for (int n = 1;; ++n) {
    std::string path = LookupLogValue(*log, CreatedFolderKey(n));
    if (path.empty()) break;
    createdFolders.push_back(std::move(path));
  }
  for (auto it = createdFolders.rbegin(); it != createdFolders.rend(); ++it) {
    if (!remover.RemoveFolder(*it)) {
      result.unremoved.push_back("Error Removing Folder: " + Quoted(*it));
    }
  }
  done(UninstallStep::Folders);

  if (associationFailed) result.unremoved.emplace_back(kAssociationRemovalError);
  done(UninstallStep::Associations);
  return result;
}

}  // namespace corvale::setup
