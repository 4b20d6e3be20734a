#pragma once

#include <string>
#include <string_view>
#include <vector>

// The build wizard's rules on names and lists, apart from its window.
namespace corvale::editor {

// The executable suffix of this host (empty on Linux), where Windows has ".exe".
inline constexpr std::string_view kExecutableSuffix = "";
inline constexpr std::string_view kDefaultExecutableName = "Autorun";
// Longer names than this (without the suffix) earn the compatibility question.
inline constexpr std::size_t kAdvisedNameLength = 8;

// Appends the executable suffix unless the text already ends in it (compared in lower case).
std::string WithExecutableSuffix(std::string target);
// After "&Browse": the suffix added, then every ".mnu" removed.
std::string BrowsedTarget(std::string target);
// File name and folder (ending in "/", or empty) of a target path.
std::string TargetFileName(std::string_view target);
std::string TargetFolder(std::string_view target);

// The check-box captions of page 2: the reference menu first (the list's first file while it
// is still "New Menu"), then the list's files from the second on, where one that would repeat
// the first caption takes the name of the list's first file. Names lose their last 4 chars.
std::vector<std::string> MenuCaptions(std::string_view referenceFileName,
                                      const std::vector<std::string>& menuFiles);

// Package order of the ticked captions: the default moves to position 1 and the entry it
// displaced takes the default's old place. Each entry becomes menuFolder + caption + ".mnu",
// spelled as the folder's file of that caption spells it (menu files may end in ".MNU").
std::vector<std::string> PackageSourceList(const std::vector<std::string>& tickedCaptions,
                                           std::string_view defaultCaption,
                                           std::string_view menuFolder,
                                           const std::vector<std::string>& menuFiles);

// The caption of a menu file: its name without the last four characters.
std::string MenuCaption(std::string_view fileName);
// Whether a reference file name belongs to a saved menu (it ends in ".mnu", any case); a menu
// that was never saved still carries its "Menu n" name.
bool IsSavedMenuName(std::string_view fileName);
// Characters (not bytes) of a UTF-8 name.
std::size_t NameLength(std::string_view utf8);

// The ".mnu" files of a folder sorted by name; empty when the folder cannot be read.
std::vector<std::string> MenuFilesOf(const std::string& folder);

// Whether building to target may replace what is there: a file only when it is a program (an
// earlier autorun application). Without the ".exe" the name carried on Windows, a typed target
// could otherwise name a menu or any other document.
bool TargetMayBeReplaced(const std::string& target);

}  // namespace corvale::editor
