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
  bool help = false;  // --help: the options are printed, nothing else is done
  InstallChoices choices;
  std::string error;    // a wrong command line
  std::string program;  // the name the program was started as, for its messages
};

// --silent, --dest DIR, --group NAME, --desktop 1,2,3,5 (box numbers; "" or "none" for none),
// --no-association, --help (-h); "/U" is accepted and, as in the window, changes nothing. Unset
// choices take the window's defaults. program is the path the program was started by.
SilentRequest ParseSetupArguments(const std::vector<std::string>& args, const SetupFolders& folders,
                                  std::string_view program = "corvale-setup");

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

// The usage line, and the help that --help prints to standard output.
std::string SetupUsage(std::string_view program);
std::string SetupHelp(std::string_view program, const SetupFolders& folders);

}  // namespace corvale::setup
