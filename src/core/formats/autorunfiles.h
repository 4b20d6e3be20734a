#pragma once

#include <string>
#include <string_view>

// The files beside an autorun application that start it from its disc or stick.
namespace corvale::core {

inline constexpr const char* kAutorunInfName = "Autorun.inf";
inline constexpr const char* kAutorunScriptName = "autorun.sh";

// "[autorun]", "open=" + name, "icon=" + name, each ended by CR LF, in Windows-1252 (the name
// as given when it has no such form). The name carries no folder, so Windows resolves it
// against the disc's root.
std::string AutorunInfText(std::string_view applicationName);

// The autostart script of removable media: starts the application from its own folder, through
// the dynamic loader when the medium lost the executable bit.
std::string AutorunScriptText(std::string_view applicationName);

}  // namespace corvale::core
