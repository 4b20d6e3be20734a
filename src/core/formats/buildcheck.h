#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/formats/menu.h"

// What the buttons of packed menus need on the disc: the menus they open must be in the package,
// the files they open from beside the application must be there. A build only warns: the author
// may still copy the files, but the player would otherwise say so only when the button is
// clicked on the finished disc.
namespace corvale::core {

enum class NeedKind {
  Menu,    // a menu of the package (name lower-cased, as the player looks it up)
  File,    // a file beside the application ("%" or relative path)
  Folder,  // a folder beside the application (path ending in "\")
};

struct ButtonNeed {
  NeedKind kind = NeedKind::File;
  // Menu: the lower-cased name. File and Folder: the path relative to the application's
  // folder, "\"-separated as the author wrote it, without a trailing "\" (Windows-1252).
  std::string name;
  bool operator==(const ButtonNeed&) const = default;
};

// What a command needs, by the player's rules for commands. Nothing for messages, "*",
// "%NOPROC%" lines, web and mail addresses, paths from a drive or its root, and empty commands.
std::optional<ButtonNeed> CommandNeed(std::string_view command);

// One packed menu: its file name (host, UTF-8) and its document.
struct PackedMenu {
  std::string fileName;
  const TZVMenu* menu = nullptr;
};

struct MissingNeed {
  std::string menuName;  // the packed menu's file name (UTF-8)
  int button = 0;        // 1-based object index
  std::string command;   // as stored (Windows-1252)
  ButtonNeed need;
  bool operator==(const MissingNeed&) const = default;
};

// Every button of the menus whose need is not met, in menu and button order: a menu that is
// not among the packed names (compared trimmed and lower-cased), a file or folder that is not
// in applicationFolder. Names match without regard to case, as the player finds them on a
// disc written on Windows; a file also counts when its name lies anywhere below the folder,
// since the player searches there for a file that is not where the command says.
std::vector<MissingNeed> FindMissingNeeds(const std::vector<PackedMenu>& menus,
                                          const std::filesystem::path& applicationFolder);

// One line for a missing need (UTF-8), e.g.
//   main.mnu, button 4 (%readme.txt): the file readme.txt is not beside the application
std::string MissingNeedText(const MissingNeed& missing);

// Reads a menu file for the check, quietly and without inflating its pictures; nothing when it
// is not a readable menu.
std::optional<TZVMenu> ReadMenuForCheck(const std::filesystem::path& path);

}  // namespace corvale::core
