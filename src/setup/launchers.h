#pragma once

#include <array>
#include <string>
#include <string_view>

// Launchers: the desktop entries that stand for the Start Menu shortcuts and their desktop
// copies. A program is started by Exec, a document or web page is opened with xdg-open.
namespace corvale::setup {

struct ShortcutSpec {
  const char* checkName;  // the page's check box
  const char* caption;    // launcher file name (with ".desktop") and its Name
  const char* targetFile;
  const char* arguments;
  bool desktopAtStart;
  bool offered;            // false: the box is hidden and disabled, so no desktop copy is ever made
  const char* categories;  // where the desktop's menu files the launcher
};

// All of them in the desktop's programming menu, where the suite stays together.
inline constexpr std::array<ShortcutSpec, 5> kShortcuts{{
    {"Check1001", "Autorun Corvale Menu Editor", "Autorun Corvale Menu Editor", "", true, true,
     "Development;GUIDesigner;"},
    {"Check1002", "Autorun Corvale Help", "Autorun Corvale Help.html", "", true, true,
     "Development;Documentation;"},
    {"Check1003", "Sample Menu", "Sample Menu", "", false, true, "Development;"},
    {"Check1004", "Autorun Corvale Software Uninstall", "Autorun Corvale Software Setup", "/U",
     false, false, "Development;"},
    {"Check1005", "Autorun Corvale Online", "Autorun Corvale Online.desktop", "", false, true,
     "Development;"},
}};

// One word of an Exec line: quoted (with \" \` \$ \\ inside) when it holds a reserved
// character, and "%" doubled, as the desktop-entry rules ask.
std::string QuoteExecArgument(std::string_view word);
// The first words of an Exec line that start program: its quoted path, or, when the path holds
// a "%", env followed by it (GLib looks for the first word as a program before it turns "%%"
// back into "%", and finds none).
std::string ProgramCommand(std::string_view program);
// A value of a desktop-entry key: "\" doubled, line breaks and tabs escaped.
std::string EscapeEntryValue(std::string_view value);
// file:// address of an absolute path, reserved bytes percent-encoded.
std::string FileUrl(std::string_view path);

// The text of the launcher for target, always Type=Application with the suite's themed icon and
// the given categories: a program (a file with the execute right) is started with the
// arguments; a desktop entry's own command is run (a link entry's address opened); any other
// file is opened by its file:// address. Empty when the target does not exist.
std::string LauncherText(const std::string& target, std::string_view caption,
                         std::string_view arguments, std::string_view categories);

// Writes the launcher file (replacing one of that name); when the target is missing nothing is
// written. error says why a write failed. Traced through DebugPrint.
bool CreateShortcut(const std::string& target, const std::string& linkPath,
                    std::string_view description, std::string_view arguments,
                    std::string_view categories, std::string& error);

// Creates the group folder (with its parents); an existing folder is no error.
bool CreateGroupFolder(const std::string& groupFolder, std::string& error);

// Copies a launcher to the desktop (replacing a file of that name), executable and marked
// trusted so that the desktop starts it without asking.
bool CopyToDesktop(const std::string& launcher, const std::string& desktopCopy, std::string& error);

}  // namespace corvale::setup
