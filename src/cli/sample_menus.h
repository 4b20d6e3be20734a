#pragma once

#include <string>

#include "core/formats/menu.h"

// The sample menu set: main.mnu, which shows every kind of object, and sub.mnu, reached from it.
// Drawing their pictures needs a QGuiApplication.
namespace corvale::cli::sample {

inline constexpr const char* kMainMenuName = "main.mnu";
inline constexpr const char* kSubMenuName = "sub.mnu";
// The document a button of the main menu opens beside the player.
inline constexpr const char* kReadmeName = "readme.txt";

core::TZVMenu MakeMainMenu();
core::TZVMenu MakeSubMenu();

// The installed copy's sample: buttons that start the menu editor, open the help and the home
// page, by the names the installer gives those files beside it.
inline constexpr const char* kEditorProgramName = "Autorun Corvale Menu Editor";
inline constexpr const char* kHelpFileName = "Autorun Corvale Help.html";
inline constexpr const char* kHomePage = "https://corvale.org/";
core::TZVMenu MakeInstalledMenu();
// The text of readme.txt.
std::string ReadmeText();

}  // namespace corvale::cli::sample
