/*
 * Reads the first two lines of a small settings file into the two report switches. Each line that
 * parses as a switch sets its own switch; a line that does not parse leaves that switch on.
 */
#include "core/player/errorswitches.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "core/player/drivemap.h"
#include "core/player/viewercheck.h"

namespace corvale::core {

std::optional<bool> ParseSwitch(std::string_view text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t')) {
    text.remove_suffix(1);
  }
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  if (EqualsNoCase(text, "true")) return true;
  if (EqualsNoCase(text, "false")) return false;
  // Any number counts: "0" and "0.0" give false, "2" and "-1" give true.
  if (const std::optional<double> number = ParseDecimal(text)) return *number != 0.0;
  return std::nullopt;
}

ErrorSwitches ParseErrorSwitches(std::string_view text) {
  ErrorSwitches switches;
  bool* const targets[] = {&switches.reportMissingFile, &switches.reportMissingViewer};
  std::size_t begin = 0;
  for (bool* target : targets) {
    // For a one-line text, begin passes the end after the first line, so the second switch keeps
    // its default. An empty text parses one empty line, which gives nothing.
    if (begin > text.size()) break;
    std::size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) end = text.size();
    if (const std::optional<bool> value = ParseSwitch(text.substr(begin, end - begin))) {
      *target = *value;
    }
    begin = end + 1;
  }
  return switches;
}

ErrorSwitches ReadErrorSwitches(const std::filesystem::path& hostPath) {
  std::ifstream in(hostPath, std::ios::binary);
  if (!in) return {};
  // Two short lines are all that matter; a huge file is not read whole.
  std::string text(4096, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // gcount() trims the buffer to the bytes actually read. Only the first 4096 bytes are ever
  // parsed.
  text.resize(static_cast<std::size_t>(in.gcount()));
  return ParseErrorSwitches(text);
}

}  // namespace corvale::core
