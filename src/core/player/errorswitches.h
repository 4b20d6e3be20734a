#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

// The author's switches for the player's two error reports, from "err.txt" beside the player.
namespace corvale::core {

struct ErrorSwitches {
  bool reportMissingFile = true;    // line 1
  bool reportMissingViewer = true;  // line 2
};

// "True"/"False" in any letter case, or a number (0 false, anything else true); surrounding
// blanks and a trailing CR are ignored. Nothing for any other text.
std::optional<bool> ParseSwitch(std::string_view text);

// Both lines of the file's text; a missing or unreadable line keeps its switch on.
ErrorSwitches ParseErrorSwitches(std::string_view text);

// Reads the file at hostPath (programFolder + "err.txt" mapped to the host); a missing or
// unreadable file keeps both switches on.
ErrorSwitches ReadErrorSwitches(const std::filesystem::path& hostPath);

}  // namespace corvale::core
