#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The files that start an autorun application from its disc or stick.
namespace corvale::cli {

// "[autorun]", "open=" + name, "icon=" + name, each ended by CR LF. The name carries no folder,
// so Windows resolves it against the disc's root.
std::string AutorunInfText(std::string_view applicationName);

// The autostart script of removable media: starts the application from its own folder, through
// the dynamic loader when the medium lost the executable bit.
std::string AutorunScriptText(std::string_view applicationName);

// Writes Autorun.inf and autorun.sh (mode 0755) beside target, replacing earlier ones, and
// reports the three files on standard output. False with a message when one cannot be written.
bool WriteAutorunFiles(const std::filesystem::path& target);

}  // namespace corvale::cli
