#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/foundation/prompter.h"
#include "setup/installer.h"

// Unattended use: --silent installs (or, in the installed copy, uninstalls) without windows,
// printing the messages the window would show to standard error.
namespace corvale::setup {

struct SilentRequest {
  bool silent = false;
  InstallChoices choices;
  std::string error;  // a wrong command line
};

// --silent, --dest DIR, --group NAME, --desktop 1,2,3,5 (box numbers; "" or "none" for none),
// --no-association; "/U" is accepted and, as in the window, changes nothing. Unset choices
// take the window's defaults.
SilentRequest ParseSetupArguments(const std::vector<std::string>& args,
                                  const SetupFolders& folders);

// Prints every message to err (caption first, "\r" as line breaks) and answers its
// questions with Yes: an unattended run has been asked for already.
class StreamPrompter final : public core::Prompter {
 public:
  explicit StreamPrompter(std::ostream& err) : err_(err) {}
  core::MessageAnswer ShowMessageBox(std::string_view text, core::MessageKind kind,
                                     core::MessageButtons buttons,
                                     std::string_view caption) override;

 private:
  std::ostream& err_;
};

// Runs the install or the uninstall, as the running program's marker decides. The exit code:
// 0 on success, 1 on failure, 2 for a wrong command line. An uninstall that only reports the
// file type of an installation made without it succeeds.
int RunSilent(const SilentRequest& request, const SetupEnvironment& environment, std::ostream& err);

inline constexpr const char* kSetupUsage =
    "Usage: corvale-setup [--silent [--dest DIR] [--group NAME] [--desktop 1,2,3,5] "
    "[--no-association]]";

}  // namespace corvale::setup
