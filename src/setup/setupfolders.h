#pragma once

#include <string>
#include <string_view>

// The folders the installer works with, all taken from the environment (HOME, the XDG
// variables, TMPDIR) so that a sandbox can stand in for the user's own.
namespace corvale::setup {

struct SetupFolders {
  std::string home;
  std::string programFiles;  // $HOME/.local/opt for a user, /opt for root
  std::string applications;  // the Start Menu programs folder: $XDG_DATA_HOME/applications
  std::string desktop;       // XDG_DESKTOP_DIR from user-dirs.dirs, else $HOME/Desktop
  std::string temp;          // $TMPDIR, else /tmp
  std::string dataHome;      // $XDG_DATA_HOME, else $HOME/.local/share
  std::string configHome;    // $XDG_CONFIG_HOME, else $HOME/.config
};

SetupFolders FoldersFromEnvironment();

// The desktop folder a user-dirs.dirs text names (XDG_DESKTOP_DIR="$HOME/Desktop"); empty
// when it names none or a relative one.
std::string DesktopFromUserDirs(std::string_view userDirs, const std::string& home);

// Drops one trailing separator and appends "/" (the folder form every step works with).
std::string WithTrailingBackslash(std::string path);

// The installer's own folder, with its trailing "/".
std::string FolderOf(const std::string& file);

}  // namespace corvale::setup
