/*
 * Works out the installer's folders from HOME, the XDG variables, user-dirs.dirs and TMPDIR, each
 * falling back to a fixed path under the home folder or /tmp. FoldersFromEnvironment fills a
 * SetupFolders in one pass and hands the user-dirs text to DesktopFromUserDirs;
 * WithTrailingBackslash and FolderOf put folders in the trailing-"/" form.
 */
#include "setup/setupfolders.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace corvale::setup {

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

// The XDG rule: the variable when it holds an absolute path, else the fallback under HOME.
std::string XdgFolder(const char* name, const std::string& home, const char* fallback) {
  std::string value = Env(name);
  if (!value.empty() && value.front() == '/') return value;
  return home + "/" + fallback;
}

// A lone "/" is kept, so the root folder never becomes empty.
std::string DropTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::string DesktopFromUserDirs(std::string_view userDirs, const std::string& home) {
  std::istringstream lines{std::string(userDirs)};
  std::string line;
  std::string found;
  while (std::getline(lines, line)) {
    const std::size_t start = line.find_first_not_of(" \t");
    // Leading blanks are skipped, and blank lines and "#" comment lines are ignored.
    if (start == std::string::npos || line[start] == '#') continue;
    constexpr std::string_view kKey = "XDG_DESKTOP_DIR=";
    if (line.compare(start, kKey.size(), kKey) != 0) continue;
    std::string value = line.substr(start + kKey.size());
    while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
    // The value must be quoted; XDG_DESKTOP_DIR=$HOME/Desktop without quotes is ignored.
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
    value = value.substr(1, value.size() - 2);
    std::string path;
    // Only "$HOME/..." and absolute paths are allowed; \" and \\ stand for themselves.
    if (value.starts_with("$HOME")) {
      path = home;
      // The five characters of "$HOME" are replaced by home, and the rest is appended to it.
      value.erase(0, 5);
    } else if (value.empty() || value.front() != '/') {
      continue;
    }
    for (std::size_t i = 0; i < value.size(); ++i) {
      // A backslash takes the next character literally: with home /home/a, "$HOME/My \"Desk\"/"
      // yields /home/a/My "Desk" once the trailing slash is dropped.
      if (value[i] == '\\' && i + 1 < value.size()) ++i;
      path += value[i];
    }
    found = DropTrailingSlashes(path);  // the last line of the file wins
  }
  return found;
}

SetupFolders FoldersFromEnvironment() {
  SetupFolders folders;
  folders.home = DropTrailingSlashes(Env("HOME"));
  // With HOME unset the home folder is "/", so the fallbacks below still form absolute paths.
  if (folders.home.empty()) folders.home = "/";
  // Root installs system-wide under /opt; any other user installs under the home folder.
  folders.programFiles = geteuid() == 0 ? std::string("/opt") : folders.home + "/.local/opt";
  folders.dataHome = DropTrailingSlashes(XdgFolder("XDG_DATA_HOME", folders.home, ".local/share"));
  folders.configHome = DropTrailingSlashes(XdgFolder("XDG_CONFIG_HOME", folders.home, ".config"));
  folders.applications = folders.dataHome + "/applications";

  std::ifstream userDirs(folders.configHome + "/user-dirs.dirs");
  std::stringstream text;
  // A missing or unreadable user-dirs.dirs leaves the text empty, which leads to the $HOME/Desktop
  // fallback.
  if (userDirs) text << userDirs.rdbuf();
  folders.desktop = DesktopFromUserDirs(text.str(), folders.home);
  if (folders.desktop.empty()) folders.desktop = folders.home + "/Desktop";

  folders.temp = Env("TMPDIR");
  // A relative TMPDIR is ignored just like an unset one.
  if (folders.temp.empty() || folders.temp.front() != '/') folders.temp = "/tmp";
  folders.temp = DropTrailingSlashes(folders.temp);
  return folders;
}

std::string WithTrailingBackslash(std::string path) {
  if (!path.empty() && path.back() == '/') path.pop_back();
  path += '/';
  return path;
}

std::string FolderOf(const std::string& file) {
  return WithTrailingBackslash(std::filesystem::path(file).parent_path().string());
}

}  // namespace corvale::setup
