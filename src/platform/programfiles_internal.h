#pragma once

// Finding out about program files on the host: which desktop entry runs one, which Debian
// package installed it. Used by the version queries and the default-program lookup.
#include <optional>
#include <string>
#include <vector>

namespace corvale::platform::detail {

// The program file a desktop entry's Exec line runs (after "env VAR=value"), resolved through
// PATH; empty when it cannot be found.
std::string ProgramOfCommandLine(const char* exec);

struct DesktopEntryInfo {
  std::string file;     // the .desktop file
  std::string name;     // Name, in the user's language when the entry has it
  std::string comment;  // Comment, likewise
};

// The first application entry (folders in order, files in name order, sub-folders included)
// whose Exec program is the same file as hostPath.
std::optional<DesktopEntryInfo> FindDesktopEntryFor(const std::string& hostPath,
                                                    const std::vector<std::string>& folders);

// The version of the Debian package that owns the file ("1:9.1-1"), asked of dpkg under the
// path as given, its real path and its merged-/usr twin; empty when no package owns it.
std::string DebianPackageVersion(const std::string& hostPath);

}  // namespace corvale::platform::detail
