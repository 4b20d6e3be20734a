/*
 * Builds freedesktop launchers and their desktop copies. LauncherText picks the command for a
 * target. An executable file runs with its words as arguments. Another .desktop entry supplies its
 * own command. Anything else is opened by xdg-open through its file URL. QuoteExecArgument and
 * ProgramCommand apply the Exec= quoting, and EscapeEntryValue then applies the key-file escaping
 * on top. WriteReplacing puts the text in place of whatever stands at the path.
 */
#include "setup/launchers.h"

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/foundation/utils.h"
#include "icons/suiteicon.h"
#include "setup/runprogram.h"

namespace corvale::setup {

namespace fs = std::filesystem;

namespace {

// A word holding any of these characters, or an empty word, is put in double quotes.
constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";

bool IsProgram(const fs::path& target) {
  std::error_code ec;
  if (!fs::is_regular_file(target, ec)) return false;
  // A file without the execute right counts as a document and is opened through xdg-open.
  return access(target.c_str(), X_OK) == 0;
}

// The Exec= value of a launcher: the default application opens the address.
std::string OpenCommand(std::string_view address) {
  return EscapeEntryValue("xdg-open " + QuoteExecArgument(address));
}

// The Exec= value that does what an entry of the installation does: its own Exec= as written,
// or for a link entry the opening of its URL=. Empty when it has neither.
std::string EntryCommand(const fs::path& entry) {
  std::ifstream in(entry);
  std::string line;
  bool inMainGroup = false;
  std::string address;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with("[")) {
      // Any other group header ends the main group, so keys of action groups are not read.
      inMainGroup = line == "[Desktop Entry]";
    } else if (inMainGroup && line.starts_with("Exec=")) {
      // Returned without re-escaping: the value is already escaped in its own file. The first
      // Exec= wins even when a URL= came before it.
      return line.substr(5);
    } else if (inMainGroup && line.starts_with("URL=") && address.empty()) {
      address = line.substr(4);
    }
  }
  return address.empty() ? std::string() : OpenCommand(address);
}

// Replaces whatever stands at path (a link is replaced, never followed).
bool WriteReplacing(const fs::path& path, const std::string& text, fs::perms permissions,
                    std::string& error) {
  std::error_code ec;
  // Without this check, the remove below could delete an empty folder of that name.
  if (fs::is_directory(fs::symlink_status(path, ec))) {
    error = "Could not create " + path.string() + ": a folder of that name is in the way";
    return false;
  }
  // Removing first means a symbolic link at path is deleted, not written through. A missing file
  // only sets ec, which is ignored.
  fs::remove(path, ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    error = "Could not write " + path.string();
    return false;
  }
  // Set after writing, so the mode does not depend on the umask. A failure here is ignored.
  fs::permissions(path, permissions, fs::perm_options::replace, ec);
  return true;
}

}  // namespace

std::string QuoteExecArgument(std::string_view word) {
  std::string doubled;
  for (const char c : word) {
    doubled += c;
    // A percent sign would otherwise start a field code: "50%" becomes "50%%".
    if (c == '%') doubled += '%';
  }
  if (!doubled.empty() && doubled.find_first_of(kReserved) == std::string::npos) return doubled;
  std::string quoted = "\"";
  for (const char c : doubled) {
    // Inside double quotes these four characters take a backslash: a"b becomes "a\"b".
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

std::string ProgramCommand(std::string_view program) {
  const std::string quoted = QuoteExecArgument(program);
  // The doubled %% then stands in an argument of env rather than in the program position. For
  // example, /opt/a%b becomes env /opt/a%%b.
  return program.find('%') == std::string_view::npos ? quoted : "env " + quoted;
}

std::string EscapeEntryValue(std::string_view value) {
  std::string escaped;
  for (const char c : value) {
    switch (c) {
      case '\\':
        escaped += "\\\\";
        break;
      case '\n':
        escaped += "\\n";
        break;
      case '\t':
        escaped += "\\t";
        break;
      case '\r':
        escaped += "\\r";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::string FileUrl(std::string_view path) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    // Letters, digits and "/-._~" pass unchanged. Every other byte, including each byte of a UTF-8
    // character, becomes %XX in upper-case hex, so a space becomes %20.
    if (std::isalnum(byte) || std::string_view("/-._~").find(c) != std::string_view::npos) {
      url += c;
    } else {
      url += '%';
      url += kHex[byte >> 4];
      url += kHex[byte & 15];
    }
  }
  return url;
}

std::string LauncherText(const std::string& target, std::string_view caption,
                         std::string_view arguments, std::string_view categories) {
  std::error_code ec;
  // An empty text tells CreateShortcut that there is nothing to make.
  if (!fs::exists(target, ec)) return {};
  std::ostringstream text;
  text << "[Desktop Entry]\n";
  if (IsProgram(target)) {
    std::string exec = ProgramCommand(target);
    std::istringstream words{std::string(arguments)};
    // The arguments are split on whitespace and each word is quoted alone, so "-a  b" adds " -a
    // b".
    for (std::string word; words >> word;) exec += " " + QuoteExecArgument(word);
    text << "Type=Application\n"
         << "Name=" << EscapeEntryValue(caption) << "\n"
         << "Exec=" << EscapeEntryValue(exec) << "\n"
         << "Icon=" << icons::kThemedIconName << "\n"
         << "Terminal=false\n";
    if (!categories.empty()) text << "Categories=" << categories << "\n";
    return text.str();
  }
  // Documents and web pages are opened through xdg-open: GLib-based desktops do not start
  // Type=Link entries.
  const bool isEntry = fs::path(target).extension() == ".desktop";
  const std::string exec = isEntry ? EntryCommand(target) : OpenCommand(FileUrl(target));
  // An entry with neither Exec= nor URL= gives no launcher.
  if (exec.empty()) return {};
  text << "Type=Application\n"
       << "Name=" << EscapeEntryValue(caption) << "\n"
       << "Exec=" << exec << "\n"
       << "Icon=" << icons::kThemedIconName << "\n";
  if (!categories.empty()) text << "Categories=" << categories << "\n";
  return text.str();
}

bool CreateShortcut(const std::string& target, const std::string& linkPath,
                    std::string_view description, std::string_view arguments,
                    std::string_view categories, std::string& error) {
  core::DebugPrint("Starting Create Shortcut");
  core::DebugPrint("TargetPath: " + target);
  core::DebugPrint("LinkPath: " + linkPath);
  core::DebugPrint("Description: " + std::string(description));
  const std::string text = LauncherText(target, description, arguments, categories);
  // Nothing to point at: no launcher is made, and the caller, finding none, logs none.
  if (text.empty()) return true;
  return WriteReplacing(linkPath, text, fs::perms(0644), error);
}

bool CreateGroupFolder(const std::string& groupFolder, std::string& error) {
  core::DebugPrint("FolderLoc: " + groupFolder);
  std::error_code ec;
  // The error is not checked here. Success is judged by whether the folder exists afterwards, so a
  // folder already there counts.
  fs::create_directories(groupFolder, ec);
  if (fs::is_directory(groupFolder)) return true;
  error = "Could not create the folder " + groupFolder + (ec ? ": " + ec.message() : "");
  return false;
}

bool CopyToDesktop(const std::string& launcher, const std::string& desktopCopy,
                   std::string& error) {
  std::ifstream in(launcher, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // A launcher that cannot be opened leaves the input stream failed.
  if (!in) {
    error = "Could not read " + launcher;
    return false;
  }
  // The desktop copy gets the execute right, unlike the 0644 menu launcher.
  if (!WriteReplacing(desktopCopy, text.str(), fs::perms(0755), error)) return false;
  // GNOME asks before it runs a desktop launcher that is not marked trusted. Without the
  // metadata service this cannot be recorded, and the execute right alone has to do.
  RunProgram({"gio", "set", desktopCopy, "metadata::trusted", "true"});
  // The result of the gio call is not checked, so a failed mark still counts as a successful copy.
  return true;
}

}  // namespace corvale::setup
