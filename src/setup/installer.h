#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "core/foundation/prompter.h"
#include "setup/setupfolders.h"

// The installation run and the extraction on its own: the same steps whether the window shows
// them or the installer runs unattended; only the prompter and the progress report differ.
namespace corvale::setup {

struct SetupEnvironment {
  std::string executable;  // the running installer, which carries the payload
  SetupFolders folders;
  // "short date long time" of now, for the log's first and last lines.
  std::function<std::string()> timestamp;
  // Sees every line of the log as it is written (the log in TEMP is gone when the run ends).
  std::function<void(std::string_view line)> logged;
};

struct InstallChoices {
  // Both as entered; the run drops surrounding blanks, as the checks do.
  std::string destination;
  std::string group;                                             // the Start Menu group name
  std::array<bool, 5> desktop{true, true, false, false, false};  // the desktop copies
  bool associate = true;                                         // the ".mnu" file type
};

// A progress position (0-100); the window moves its bar there and lets pending events run.
using ProgressReport = std::function<void(int position)>;

// The whole installation: log in the TEMP folder, folders, files, group, launchers, the file
// type, the log copied into the destination. Every folder it makes is logged. Failures are
// shown through prompter and end the run where they happen; what was made before stays. The
// log in TEMP is removed when the run ends, however it ends.
bool InstallSoftware(const InstallChoices& choices, const SetupEnvironment& environment,
                     core::Prompter& prompter, const ProgressReport& progress);

// The installed editor and sample for a destination.
std::string InstalledEditor(const std::string& destination);
std::string InstalledSample(const std::string& destination);

// Whether the running program carries a payload ("INSREADY"); the installed copy does not.
bool CarriesPayload(const SetupEnvironment& environment);
// The message that refuses Extract Only in a copy without payload.
void RefuseExtraction(core::Prompter& prompter);

// Extract Only: the payload into the installer's own folder, nothing logged. A copy that
// carries no payload is refused with a message. True when the files were written.
bool ExtractOnly(const SetupEnvironment& environment, core::Prompter& prompter);

// The log's date and time: the system's short date (four-digit year) and long time format
// (without the time zone).
std::string LocalTimestamp();

}  // namespace corvale::setup
