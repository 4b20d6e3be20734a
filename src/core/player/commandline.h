#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/player/drivemap.h"

// A button's argument text as a Windows program would receive it.
namespace corvale::core {

// Splits an argument text into arguments by the rules of the Microsoft C runtime (the program
// name is not part of the text, so the first argument follows the same rules as the rest):
// - spaces and tabs separate arguments outside double quotes;
// - 2n backslashes before a double quote give n backslashes and the quote opens or closes a
//   quoted part; 2n+1 backslashes before a double quote give n backslashes and a literal quote;
// - backslashes not followed by a double quote are literal;
// - inside a quoted part, "" gives one literal quote and the quoted part goes on;
// - "" on its own gives an empty argument.
// Bytes are kept as they are (Windows-1252 in, Windows-1252 out).
std::vector<std::string> SplitCommandLine(std::string_view text);

// The arguments a Linux program gets from an argument text: split as above and in UTF-8. A
// Windows drive path means nothing to a Linux program, so an argument that begins with a
// letter of the drive table and ":\" or ":/" ("%CD%:\data" once the drive is put in) becomes
// the host path of that drive path, names matched without regard to case as for targets;
// every other argument stays as typed.
std::vector<std::string> HostArguments(std::string_view text, const DriveTable& drives);

}  // namespace corvale::core
