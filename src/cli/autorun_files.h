#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/formats/autorunfiles.h"

// The files that start an autorun application from its disc or stick.
namespace corvale::cli {

// Their texts are shared with the editor's build wizard.
using core::AutorunInfText;
using core::AutorunScriptText;

// Writes Autorun.inf and autorun.sh (mode 0755) beside target, replacing earlier ones, and
// reports the three files on standard output. False with a message when one cannot be written.
bool WriteAutorunFiles(const std::filesystem::path& target);

}  // namespace corvale::cli
