/*
 * Pure string helpers for start-up: each takes its input and returns a new string, touching no
 * window or file.
 */
#include "player/startup.h"

namespace corvale::player {

std::string MenuNameFromArgument(std::string_view argument) {
  std::string name(argument);
  for (;;) {
    const auto slash = name.find_first_of("\\/");
    if (slash != std::string::npos) {
      name.erase(0, slash + 1);
      continue;
    }
    // A colon is cut only once no slash of either kind is left, so "D:\x:y" loses "D:\" first,
    // then "x:", giving "y".
    const auto colon = name.find(':');
    if (colon == std::string::npos) return name;
    name.erase(0, colon + 1);
  }
}

std::string FirstLineTrimmed(std::string_view text) {
  const auto end = text.find_first_of("\r\n");
  std::string_view line = text.substr(0, end);
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  return std::string(line);
}

std::string WithBackslash(std::string text) {
  // An empty text becomes a lone backslash.
  if (text.empty() || text.back() != '\\') text += '\\';
  return text;
}

}  // namespace corvale::player
