#include "cli/autorun_files.h"

#include <span>

#include "cli/command_line.h"
#include "cli/package_names.h"
#include "cli/tool_files.h"
#include "cli/tool_prompter.h"
#include "core/foundation/cp1252.h"

namespace corvale::cli {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDynamicLoader = "/lib64/ld-linux-x86-64.so.2";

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

std::string AutorunInfText(std::string_view applicationName) {
  // Windows reads the file in its ANSI code page.
  const std::string name =
      core::Utf8ToCp1252(applicationName).value_or(std::string(applicationName));
  return "[autorun]\r\nopen=" + name + "\r\nicon=" + name + "\r\n";
}

std::string AutorunScriptText(std::string_view applicationName) {
  const std::string program = ShellQuote("./" + std::string(applicationName));
  return "#!/bin/sh\n"
         "# Starts the autorun menu of this medium.\n"
         "cd \"$(dirname \"$0\")\" || exit 1\n"
         "if [ -x " +
         program +
         " ]; then\n"
         "  exec " +
         program +
         " \"$@\"\n"
         "fi\n"
         "# Sticks and discs often carry no executable bit: start it through the loader.\n"
         "exec " +
         kDynamicLoader + " " + program + " \"$@\"\n";
}

bool WriteAutorunFiles(const fs::path& target) {
  const std::string name = target.filename().string();
  const fs::path inf = target.parent_path() / "Autorun.inf";
  const fs::path script = target.parent_path() / "autorun.sh";
  if (!WriteText(inf, AutorunInfText(name), fs::perms(0644)) ||
      !WriteText(script, AutorunScriptText(name), fs::perms(0755))) {
    return false;
  }
  return WriteOutput(target.string() + "\n" + inf.string() + "\n" + script.string() + "\n");
}

}  // namespace corvale::cli
