#pragma once

#include <string>
#include <string_view>

#include "core/foundation/cp1252.h"

// Names of menus inside a package, compared the way the player compares them.
namespace corvale::cli {

// The stored name without the blanks that pad it (characters up to the space), case kept.
std::string TrimTrailingBlanks(std::string_view stored);
// Blanks cut off both ends, as the player trims package names.
std::string TrimBlanks(std::string_view stored);
using core::LowerCp1252;
// True when a request (UTF-8, as typed) names the stored entry: both converted to
// Windows-1252, the entry trimmed, both lower-cased, then compared exactly.
bool PackageNameMatches(std::string_view storedName, std::string_view requestUtf8);

// The file name of a host path given on the command line.
std::string FileNameOf(std::string_view hostPath);

}  // namespace corvale::cli
