/*
 * Writes the two files that start an autorun application beside the built target, then prints the
 * paths of the target and both files on standard output, one per line. WriteText turns each text
 * into bytes for WriteFileReplacing and prints the error itself, so callers only see a bool.
 */
#include "cli/autorun_files.h"

#include <span>

#include "cli/command_line.h"
#include "cli/package_names.h"
#include "cli/tool_files.h"
#include "cli/tool_prompter.h"

namespace corvale::cli {

namespace fs = std::filesystem;

namespace {

bool WriteText(const fs::path& path, const std::string& text, fs::perms perms) {
  std::string error;
  const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
  if (!WriteFileReplacing(path, std::span(data, text.size()), perms, error)) {
    PrintError("cannot write '" + path.string() + "': " + error);
    return false;
  }
  return true;
}

}  // namespace

bool WriteAutorunFiles(const fs::path& target) {
  const std::string name = target.filename().string();
  const fs::path inf = target.parent_path() / core::kAutorunInfName;
  const fs::path script = target.parent_path() / core::kAutorunScriptName;
  // The `||` short-circuits: when Autorun.inf fails, autorun.sh is not attempted and nothing is
  // printed.
  if (!WriteText(inf, AutorunInfText(name), fs::perms(0644)) ||
      !WriteText(script, AutorunScriptText(name), fs::perms(0755))) {
    return false;
  }
  return WriteOutput(target.string() + "\n" + inf.string() + "\n" + script.string() + "\n");
}

}  // namespace corvale::cli
