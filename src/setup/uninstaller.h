#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/foundation/prompter.h"
#include "setup/setupfolders.h"

// Removal of an installation by its setup.log: the files and folders it lists, the editor's
// settings file, the file type. Nothing the log does not list is touched.
namespace corvale::setup {

enum class UninstallStep { Files = 0, Folders = 1, Associations = 2 };

struct UninstallHooks {
  std::function<void(UninstallStep)> stepDone;  // a step has finished
  std::function<void()> pump;                   // between retries and after each step
};

struct UninstallResult {
  bool ran = false;                    // false: the log could not be read, nothing removed
  std::vector<std::string> unremoved;  // one line per item that could not be removed
  bool associated = false;             // the log shows that the file type was set up
};

// The unremoved line of a file type that could not be taken back (or never was set up).
inline constexpr std::string_view kAssociationRemovalError = "Error removing file association";

// The start of the unremoved line of a logged path that lies outside what the installation
// makes (its folder, a group's and the desktop's launchers, its icons and file type): such a
// path is never removed.
inline constexpr std::string_view kOutsideInstallation = "Not removed, not made by Setup: ";

// The uninstaller's folder (with "/") holds setup.log, which must be this user's own and name
// that folder as the installation's; else nothing is removed.
UninstallResult UninstallSoftware(const std::string& ownFolder, const SetupFolders& folders,
                                  core::Prompter& prompter, const UninstallHooks& hooks);

// Deletions are tried once and then up to this many more times.
inline constexpr int kDeleteRetries = 100;

}  // namespace corvale::setup
