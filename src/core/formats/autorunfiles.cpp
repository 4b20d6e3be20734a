/*
 * Builds the text of the two autostart files beside an application: the Windows INF in
 * Windows-1252, and a /bin/sh script that runs the program from its own folder.
 */
#include "core/formats/autorunfiles.h"

#include "core/foundation/cp1252.h"

namespace corvale::core {

namespace {

constexpr const char* kDynamicLoader = "/lib64/ld-linux-x86-64.so.2";

// text in single quotes for /bin/sh.
std::string ShellQuote(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      // A single quote cannot appear inside single quotes, so it closes the quote, adds an escaped
      // quote and reopens it: it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

}  // namespace

std::string AutorunInfText(std::string_view applicationName) {
  // Windows reads the file in its ANSI code page.
  const std::string name = Utf8ToCp1252(applicationName).value_or(std::string(applicationName));
  return "[autorun]\r\nopen=" + name + "\r\nicon=" + name + "\r\n";
}

std::string AutorunScriptText(std::string_view applicationName) {
  // The "./" keeps the shell from searching PATH for the name.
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

}  // namespace corvale::core
