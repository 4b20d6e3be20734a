#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/foundation/cp1252.h"

// Windows-form paths on a Linux host. Commands, arguments and the player's folders stay in the
// form the menu author wrote them ("D:\docs\x.pdf", Windows-1252 bytes); every touch of the file
// system goes through DriveTable::ToHostPath.
namespace corvale::core {

// The drive letter of the disc that holds the player.
inline constexpr char kDiscDrive = 'D';

// Case-insensitive comparison of two Windows-1252 texts.
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
bool EndsWithNoCase(std::string_view text, std::string_view suffix);

// Everything up to and including the last "\" or ":" ("" when there is none).
std::string FolderPart(std::string_view windowsPath);
// Everything after the last "\" or ":".
std::string FileNamePart(std::string_view windowsPath);

// A name that Linux hides: it begins with ".".
bool IsHiddenName(std::string_view name);

// Drive letters and the host folders they stand for. Letters that were not set map to "/".
class DriveTable {
 public:
  // Sets (or replaces) a letter; letter case does not matter. The folder should be absolute.
  void SetDrive(char letter, std::filesystem::path hostFolder);
  // The folder of a letter: the one set, else "/".
  std::filesystem::path DriveFolder(char letter) const;
  bool IsSet(char letter) const;
  // The first letter from E to Z that was not set (C stays the host root, D the disc);
  // 0 when all are taken.
  char NextFreeLetter() const;

  // Windows form -> host path: "\" -> "/", "X:" -> the drive's folder, Windows-1252 -> UTF-8.
  // Each name component is taken as written when that exists, otherwise the first entry of its
  // folder that equals it without regard to case (discs written on Windows); components that
  // match nothing stay as written. Paths without a drive: "\a" starts at the host root "/",
  // "a\b" is relative to workingFolder (when that is empty, it stays relative). "." and ".."
  // components are kept. A trailing "\" is kept as a trailing "/".
  std::filesystem::path ToHostPath(std::string_view windowsPath,
                                   const std::filesystem::path& workingFolder = {}) const;

  // Host path -> Windows form on the drive whose folder holds it (longest match among the set
  // letters; otherwise drive C, which is the host root): "/media/cd/sub" -> "D:\sub".
  // Nothing when the path is relative or a name cannot be written in Windows-1252.
  std::optional<std::string> ToWindowsPath(const std::filesystem::path& hostPath) const;
  // The same for a folder, always ending in "\" ("D:\", "D:\sub\").
  std::optional<std::string> ToWindowsFolder(const std::filesystem::path& hostPath) const;

  // Tests the rules need, on Windows-form paths (relative ones against workingFolder).
  // A file (not a folder), any attributes (hidden files count).
  bool FileExists(std::string_view windowsPath,
                  const std::filesystem::path& workingFolder = {}) const;
  // A file or a folder.
  bool PathExists(std::string_view windowsPath,
                  const std::filesystem::path& workingFolder = {}) const;
  // A "normal" file: a file whose name is not hidden.
  bool NormalFileExists(std::string_view windowsPath,
                        const std::filesystem::path& workingFolder = {}) const;

 private:
  std::array<std::filesystem::path, 26> folders_;
};

}  // namespace corvale::core
