/*
 * Splits a button's argument text the way the Windows C runtime would, then makes host arguments
 * from it. Drive paths go through the drive table, and every other argument is converted from
 * Windows-1252 to UTF-8.
 */
#include "core/player/commandline.h"

#include "core/foundation/cp1252.h"

namespace corvale::core {

std::vector<std::string> SplitCommandLine(std::string_view text) {
  std::vector<std::string> args;
  std::string current;
  bool inArgument = false;  // an argument has begun (even an empty quoted one)
  bool quoted = false;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (!quoted && (c == ' ' || c == '\t')) {
      if (inArgument) {
        args.push_back(current);
        current.clear();
        inArgument = false;
      }
      ++i;
      continue;
    }
    inArgument = true;
    if (c == '\\') {
      // The whole run of backslashes is counted first. Three backslashes before a quote give one
      // backslash and a literal quote; four give two backslashes, and the quote then toggles
      // quoting.
      std::size_t count = 0;
      while (i < text.size() && text[i] == '\\') {
        ++count;
        ++i;
      }
      if (i < text.size() && text[i] == '"') {
        current.append(count / 2, '\\');
        if (count % 2 == 1) {
          current += '"';
          ++i;
        }
        // An even count leaves the quote for the next round, where it opens or closes.
      } else {
        current.append(count, '\\');
      }
      continue;
    }
    if (c == '"') {
      if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
        current += '"';  // "" inside quotes: one literal quote, still quoted
        i += 2;
        continue;
      }
      // A lone quote only toggles quoting and adds no character, so a"b c" is the single argument
      // "ab c".
      quoted = !quoted;
      ++i;
      continue;
    }
    current += c;
    ++i;
  }
  // A final "" still yields an empty argument, because the quote set inArgument.
  if (inArgument) args.push_back(current);
  return args;
}

std::vector<std::string> HostArguments(std::string_view text, const DriveTable& drives) {
  std::vector<std::string> args;
  for (const std::string& arg : SplitCommandLine(text)) {
    // Only letters that are set in the drive table count, so "Q:\x" with Q unset is only converted
    // to UTF-8. Drive paths are mapped with an empty working folder.
    const bool drivePath = arg.size() >= 3 && drives.IsSet(arg[0]) && arg[1] == ':' &&
                           (arg[2] == '\\' || arg[2] == '/');
    args.push_back(drivePath ? drives.ToHostPath(arg).string() : Cp1252ToUtf8(arg));
  }
  return args;
}

}  // namespace corvale::core
