/*
 * Handles the installer's command line and its runs without windows. ParseSetupArguments fills a
 * SilentRequest from the arguments over defaults taken from the folders. RunSilent reports an
 * argument error, or else works through a StreamPrompter that writes each message to a stream and
 * answers affirmatively. It uninstalls when the executable carries no payload, and otherwise
 * validates the choices and installs. SetupUsage and SetupHelp give the texts for errors and
 * --help.
 */
#include "setup/silent.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "core/version.h"
#include "setup/launchers.h"
#include "setup/setupstrings.h"
#include "setup/uninstaller.h"
#include "setup/validation.h"

namespace corvale::setup {

namespace {

// "1,2,5" → the boxes ticked; only the boxes the page offers can be ticked.
bool ParseDesktopBoxes(const std::string& list, std::array<bool, 5>& boxes, std::string& error) {
  // The list replaces any earlier ticks, and an empty list or "none" leaves every box clear.
  boxes.fill(false);
  if (list.empty() || list == "none") return true;
  std::istringstream items(list);
  for (std::string item; std::getline(items, item, ',');) {
    // Only single digits 1 to 5 pass, and 4 fails as well because its launcher is not offered.
    // "1,5" ticks boxes 0 and 4, while "12" or "1,,2" is refused.
    const bool digit = item.size() == 1 && item[0] >= '1' && item[0] <= '5';
    if (!digit || !kShortcuts[static_cast<std::size_t>(item[0] - '1')].offered) {
      error = "--desktop takes the numbers 1, 2, 3 and 5, separated by commas, not '" + item + "'";
      return false;
    }
    boxes[static_cast<std::size_t>(item[0] - '1')] = true;
  }
  return true;
}

std::string DefaultDestination(const SetupFolders& folders) {
  // The folder name carries the major version, so each major version gets its own default folder.
  return folders.programFiles + "/Autorun Corvale " + std::to_string(core::kVersionMajor);
}

constexpr const char* kDefaultGroup = "Autorun Corvale";

}  // namespace

std::string SetupUsage(std::string_view program) {
  return "Usage: " + std::string(program) +
         " [--silent [--dest DIR] [--group NAME] [--desktop 1,2,3,5] [--no-association]]";
}

std::string SetupHelp(std::string_view program, const SetupFolders& folders) {
  return SetupUsage(program) +
         "\n\n"
         "Installs Autorun Corvale with the setup wizard, or without windows with --silent. The\n"
         "installed copy, \"" +
         std::string(kSetupFileName) +
         "\", removes the installation again.\n\n"
         "  --silent          install (in the installed copy: uninstall) without windows;\n"
         "                    messages go to standard error, the exit code is 0 on success\n"
         "  --dest DIR        the installation folder (default: " +
         DefaultDestination(folders) +
         ")\n"
         "  --group NAME      the group in the applications menu (default: " +
         kDefaultGroup +
         ")\n"
         "  --desktop LIST    the launchers copied onto the desktop, by number: 1 the editor,\n"
         "                    2 the help, 3 the sample menu, 5 the home page; \"none\" for none\n"
         "                    (default: 1,2)\n"
         "  --no-association  leave .mnu files as they are opened now\n"
         "  -h, --help        print this help and exit\n";
}

SilentRequest ParseSetupArguments(const std::vector<std::string>& args, const SetupFolders& folders,
                                  std::string_view program) {
  SilentRequest request;
  request.program = std::filesystem::path(program).filename().string();
  if (request.program.empty()) request.program = "corvale-setup";
  request.choices.destination = DefaultDestination(folders);
  request.choices.group = kDefaultGroup;
  // Parsing stops at the first error, and a repeated option overrides the earlier one.
  for (std::size_t i = 0; i < args.size() && request.error.empty(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) {
        request.error = arg + " needs a value";
        return;
      }
      // The next argument is taken whatever it is, so "--dest --silent" sets the destination to
      // "--silent".
      into = args[++i];
    };
    if (arg == "--silent") {
      request.silent = true;
    } else if (arg == "--help" || arg == "-h") {
      request.help = true;
    } else if (arg == "--dest") {
      value(request.choices.destination);
    } else if (arg == "--group") {
      value(request.choices.group);
    } else if (arg == "--desktop") {
      std::string list;
      value(list);
      // The list is parsed only when a value was given, and a bad list sets the error.
      if (request.error.empty()) ParseDesktopBoxes(list, request.choices.desktop, request.error);
    } else if (arg == "--no-association") {
      request.choices.associate = false;
    } else if (arg == "/U" || arg == "/u") {
      // The uninstall launcher's argument; the marker alone decides the mode.
    } else {
      request.error = "unknown argument '" + arg + "'";
    }
  }
  return request;
}

core::MessageAnswer StreamPrompter::ShowMessageBox(std::string_view text, core::MessageKind,
                                                   core::MessageButtons buttons,
                                                   std::string_view caption) {
  std::string shown(text);
  for (char& c : shown) {
    // Message lines joined with CR, as RunSilent joins them, are printed as separate lines.
    if (c == '\r') c = '\n';
  }
  err_ << (caption.empty() ? std::string_view(kApplicationTitle) : caption) << ": " << shown
       << std::endl;
  // No one is there to answer, so any question offering more than an Ok button counts as Yes and
  // the run goes on.
  return buttons == core::MessageButtons::Ok ? core::MessageAnswer::Ok : core::MessageAnswer::Yes;
}

int RunSilent(const SilentRequest& request, const SetupEnvironment& environment,
              std::ostream& err) {
  if (!request.error.empty()) {
    err << request.program << ": " << request.error << "\n"
        << SetupUsage(request.program) << std::endl;
    // Exit code 2 marks a bad command line, while 1 marks a failed install or uninstall.
    return 2;
  }
  StreamPrompter prompter(err);
  // A copy that carries no payload uninstalls from the folder its executable lies in.
  if (!CarriesPayload(environment)) {
    const UninstallResult result =
        UninstallSoftware(FolderOf(environment.executable), environment.folders, prompter, {});
    // A run that did not take place counts as failure, and one with nothing left unremoved counts
    // as success.
    if (!result.ran) return 1;
    if (result.unremoved.empty()) return 0;
    std::string text = "Some items could not be removed, these items may be removed manually.";
    for (const std::string& line : result.unremoved) text += "\r" + line;
    prompter.ShowMessageBox(text, core::MessageKind::Warning, core::MessageButtons::Ok, "");
    // A file type never set up is reported, as in the window, but nothing was left behind.
    const bool leftSomething =
        std::any_of(result.unremoved.begin(), result.unremoved.end(), [&](const std::string& line) {
          // The association message alone does not fail the run when no file type was set up. Any
          // other line left, or that message after an association was made, gives exit code 1.
          return line != kAssociationRemovalError || result.associated;
        });
    return leftSomething ? 1 : 0;
  }
  const InstallChoices& choices = request.choices;
  // Each check reports through the prompter, so its message reaches err before the exit code 1.
  if (!ValidateInstallPath(choices.destination, prompter) ||
      !ValidateGroupName(choices.group, prompter)) {
    return 1;
  }
  return InstallSoftware(choices, environment, prompter, nullptr) ? 0 : 1;
}

}  // namespace corvale::setup
