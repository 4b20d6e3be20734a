#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/foundation/fieldio.h"

// The package of menus behind a player executable: "FPAK", the file table, the files and a
// trailer holding the package's offset plus one.
namespace corvale::core {

inline constexpr int kMaxPackageFiles = 99;    // the source list has 100 slots, one ends it
inline constexpr int kPackageNameSlots = 100;  // the player's table
inline constexpr int kPackageNameBytes = 256;
inline constexpr int kPackageRowBytes = 260;
inline constexpr std::uint32_t kOffsetPlaceholder = 99999;

inline constexpr const char* kEditorNotFoundMessage =
    "The wizard cannot locate the Menu Editor (Autorun Corvale Menu Editor.exe) which is required "
    "to create the autorun application.";
inline constexpr const char* kNoTemplateMessage = "Could not retrieve menu executable";
inline constexpr const char* kMissingSourcesMessage = "Could not find all files.";
inline constexpr const char* kInvalidMenuAddress = "Invalid menu address.";
inline constexpr const char* kNoPackedFiles = "Could not retrieve packed files";
inline constexpr const char* kPackageNotFound = "Could not locate specified package:\r\r";
inline constexpr const char* kTooManyPackageFiles =
    "A menu package holds at most 99 files; please remove some menus from the list.";

// Builds folder + targetName from the template bytes and the source paths (host paths; the
// list ends at its first empty entry and holds at most 99). Asks before replacing a target.
// The result goes through the stream in write mode, so the target appears only when the
// caller's CloseMenuStream finds it complete. The load error flag reports failure.
void WritePackageFromTemplate(MenuStream& stream, std::span<const std::uint8_t> playerTemplate,
                              const std::vector<std::string>& sourceList,
                              std::string_view targetFolder, std::string_view targetName);

// The editor's build: the template framed inside editorFile, then as above.
void WritePackage(MenuStream& stream, const std::string& editorFile,
                  const std::vector<std::string>& sourceList, std::string_view targetFolder,
                  std::string_view targetName);

// The package table as the player reads it.
class PackageIndex {
 public:
  // Reads the table of the file at path with the player's messages; false (and the load error
  // flag) when there is no valid package.
  bool ReadPackageIndex(MenuStream& stream, const std::string& path);
  // The same from a stream that is already open (the whole file, in memory or on disk); the
  // stream stays open.
  bool ReadPackageIndexFrom(MenuStream& stream);
  // Moves the open stream to the entry; not found: message, load error flag, stream unmoved.
  bool FindPackageEntry(MenuStream& stream, std::string_view name) const;
  bool PackageHasEntry(std::string_view name) const;

  // Entries in package order: names trimmed and lower-cased, true offsets (-1 or beyond the
  // file when the stored value is damaged; FindPackageEntry refuses those).
  int Count() const { return count_; }
  const std::string& Name(int index) const { return names_[static_cast<std::size_t>(index)]; }
  std::int64_t Offset(int index) const { return offsets_[static_cast<std::size_t>(index) + 1]; }
  // The names as stored, without the padding blanks and not lower-cased, for listing.
  const std::string& StoredName(int index) const {
    return storedNames_[static_cast<std::size_t>(index)];
  }
  // Offset of "FPAK".
  std::int64_t Base() const { return offsets_[0]; }

 private:
  std::array<std::string, kPackageNameSlots> names_{};
  std::array<std::string, kPackageNameSlots> storedNames_{};
  std::array<std::int64_t, kPackageNameSlots + 1> offsets_{};
  int count_ = 0;
};

}  // namespace corvale::core
