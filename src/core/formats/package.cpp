/*
 * Builds and reads menu packages. A package is a player template, then a header with fixed-width
 * name rows and four-byte offsets, then the source files' bytes, then a trailer holding the
 * template length plus one. WritePackageFromTemplate checks all inputs before opening the target
 * and writes the header with placeholder offsets. It then copies each source, patches the offsets
 * and appends the trailer, and any failure after opening abandons the partial file. PackageIndex
 * reads the trailer to find the header and loads names and offsets; FindPackageEntry then seeks an
 * open stream to a named entry.
 */
#include "core/formats/package.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>

#include "core/formats/templateframe.h"
#include "core/foundation/cp1252.h"

namespace corvale::core {

namespace fs = std::filesystem;

namespace {

// Marks the header start that the trailer points to.
constexpr char kPackageMagic[4] = {'F', 'P', 'A', 'K'};
// Written to each package; the reader skips these bytes without comparing them.
constexpr std::uint8_t kPackageVersion[3] = {2, 0, 0};
// Sources are copied through one buffer of this size, never read whole.
constexpr std::size_t kCopyBlockBytes = std::size_t{1} << 20;
// Offsets are stored as unsigned 32-bit values, so no stored value may exceed this.
constexpr std::int64_t kMaxStoredOffset = std::numeric_limits<std::uint32_t>::max();

// Lets the early returns close every source opened so far.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

void ShowError(MenuStream& stream, const std::string& text) {
  stream.prompter().ShowMessageBox(text, MessageKind::Error, MessageButtons::Ok,
                                   stream.messageCaption());
}

// The write functions return nothing, so callers see failure through the stream's load error.
void Refuse(MenuStream& stream, const std::string& text) {
  ShowError(stream, text);
  stream.SetLoadError();
}

// A failure after the target was opened: the half-built file is thrown away, so the target
// (new or old) never appears incomplete.
void Abandon(MenuStream& stream, const std::string& text) {
  stream.AbandonWrite();
  stream.CloseMenuStream();
  Refuse(stream, text);
}

// Compares as unsigned, so spaces and control bytes count as blank but bytes from 0x80 up do not.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view TrimRight(std::string_view text) {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view TrimBlanks(std::string_view text) {
  text = TrimRight(text);
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

// Appends the whole source to the stream; false when the source could not be read to its end.
bool CopyInto(MenuStream& stream, std::FILE* source, std::vector<std::uint8_t>& buffer) {
  for (;;) {
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), source);
    stream.WriteBytes(buffer.data(), got);
    // A short read means end of file or a read error; ferror tells which.
    if (got < buffer.size()) return std::ferror(source) == 0;
    // Returning true leaves a write failure to the single WriteFailed check at the end rather than
    // to a read error message.
    if (stream.WriteFailed()) return true;  // reported once, after the last write
  }
}

}  // namespace

void WritePackageFromTemplate(MenuStream& stream, std::span<const std::uint8_t> playerTemplate,
                              const std::vector<std::string>& sourceList,
                              std::string_view targetFolder, std::string_view targetName) {
  // The list ends at its first empty entry; any names after it are ignored.
  std::size_t count = 0;
  while (count < sourceList.size() && !sourceList[count].empty()) ++count;
  if (count > static_cast<std::size_t>(kMaxPackageFiles)) {
    Refuse(stream, kTooManyPackageFiles);
    return;
  }
  // The trailer stores the template length plus one in four bytes.
  if (static_cast<std::int64_t>(playerTemplate.size()) >= kMaxStoredOffset) {
    Refuse(stream, "The menu executable is too large to carry a menu package.");
    return;
  }

  // Every source must be an existing regular file before anything else happens.
  for (std::size_t i = 0; i < count; ++i) {
    std::error_code ec;
    if (!fs::is_regular_file(fs::path(sourceList[i]), ec)) {
      Refuse(stream, kMissingSourcesMessage);
      return;
    }
  }

  std::vector<std::string> storedNames;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string fileName = fs::path(sourceList[i]).filename().string();
    std::optional<std::string> stored = Utf8ToCp1252(fileName);
    // Names are stored as Windows-1252 in fixed-width rows, so a name that cannot convert or is
    // too long stops the build.
    if (!stored || stored->size() > static_cast<std::size_t>(kPackageNameBytes)) {
      Refuse(stream,
             "This file name cannot be stored in a menu package (names are Windows-1252 text of "
             "at most 256 characters):\r\r" +
                 fileName);
      return;
    }
    storedNames.push_back(std::move(*stored));
  }

  // Every source is opened before the target, so an unreadable one stops the build while
  // nothing has been written.
  std::vector<FileHandle> sources;
  for (std::size_t i = 0; i < count; ++i) {
    std::FILE* source = std::fopen(sourceList[i].c_str(), "rb");
    const int openError = errno;
    if (source == nullptr) {
      Refuse(stream,
             "Could not read the file:\r\r" + sourceList[i] + "\r\r" + std::strerror(openError));
      return;
    }
    sources.emplace_back(source);
  }

  std::string folder(targetFolder);
  if (!folder.empty() && folder.back() != '/') folder += '/';
  const std::string target = folder + std::string(targetName);
  std::error_code ec;
  // symlink_status makes a link at the target count as existing without following it. Any answer
  // but Yes stops the build.
  if (fs::exists(fs::symlink_status(fs::path(target), ec)) &&
      stream.prompter().ShowMessageBox(kOverwriteQuestion, MessageKind::Confirmation,
                                       MessageButtons::YesNoCancel,
                                       stream.messageCaption()) != MessageAnswer::Yes) {
    stream.SetLoadError();
    return;
  }

  // Executable permissions, because the package starts with the player template.
  stream.SetCreatePermissions(fs::perms(0755));
  // The overwrite question was already asked above, so the stream must not ask again.
  if (!stream.OpenMenuStream(targetName, folder, StreamMode::Write, false)) {
    // An empty reason means the user declined to replace a read-only file.
    if (!stream.LastError().empty()) {
      ShowError(stream, "Could not create the file:\r\r" + target + "\r\r" + stream.LastError());
    }
    stream.SetLoadError();
    return;
  }

  stream.WriteBytes(playerTemplate.data(), playerTemplate.size());
  stream.WriteBytes(kPackageMagic, sizeof kPackageMagic);
  stream.WriteBytes(kPackageVersion, sizeof kPackageVersion);
  // A reserved empty string and false flag, which ReadPackageIndexFrom reads and ignores.
  stream.WriteField(static_cast<int>(FieldTag::StringField), 0, {});
  stream.WriteField(static_cast<int>(FieldTag::BoolField), 0);
  stream.WriteU8(static_cast<std::uint8_t>(count));

  std::vector<std::int64_t> placeholders;
  for (const std::string& name : storedNames) {
    std::string row = name;
    // Names are padded with spaces to the fixed row width; the reader trims them again.
    row.resize(static_cast<std::size_t>(kPackageNameBytes), ' ');
    stream.WriteBytes(row.data(), row.size());
    // Remembers where each offset goes so it can be patched once the data positions are known.
    placeholders.push_back(stream.Position());
    stream.WriteU32(kOffsetPlaceholder);
  }

  std::vector<std::uint32_t> storedOffsets;
  std::vector<std::uint8_t> buffer(kCopyBlockBytes);
  for (std::size_t i = 0; i < count; ++i) {
    // Offsets are stored plus one: a source starting at byte 5000 is stored as 5001.
    const std::int64_t storedOffset = stream.Position() + 1;
    if (storedOffset > kMaxStoredOffset) {
      Abandon(stream, "The menus are too large for one menu package (4 GB at most).");
      return;
    }
    storedOffsets.push_back(static_cast<std::uint32_t>(storedOffset));
    if (!CopyInto(stream, sources[i].get(), buffer)) {
      Abandon(stream, "Could not read the file:\r\r" + sourceList[i]);
      return;
    }
    // Each source is closed as soon as it has been copied.
    sources[i].reset();
  }

  for (std::size_t i = 0; i < count; ++i) {
    stream.Seek(placeholders[i]);
    stream.WriteU32(storedOffsets[i]);
  }
  // Back to the end after patching, so the trailer follows the last source.
  stream.Seek(stream.Size());
  // For example, a 100000-byte template stores 100001; the reader subtracts one to land on the
  // magic.
  stream.WriteU32(static_cast<std::uint32_t>(playerTemplate.size() + 1));

  // A single check covers every write made since the open.
  if (stream.WriteFailed()) {
    Abandon(stream, "Could not write the file:\r\r" + target);
  }
}

void WritePackage(MenuStream& stream, const std::string& editorFile,
                  const std::vector<std::string>& sourceList, std::string_view targetFolder,
                  std::string_view targetName) {
  std::error_code ec;
  if (!fs::is_regular_file(fs::path(editorFile), ec)) {
    Refuse(stream, kEditorNotFoundMessage);
    return;
  }
  std::optional<std::vector<std::uint8_t>> playerTemplate = ReadFramedTemplate(editorFile);
  if (!playerTemplate) {
    Refuse(stream, kNoTemplateMessage);
    return;
  }
  WritePackageFromTemplate(stream, *playerTemplate, sourceList, targetFolder, targetName);
}

// Opens the file by path and closes it after reading, so lookups need the stream opened again. On
// failure the index is reset.
bool PackageIndex::ReadPackageIndex(MenuStream& stream, const std::string& path) {
  stream.ClearLoadError();
  if (!stream.OpenMenuStream(path, "", StreamMode::Read, false)) {
    *this = PackageIndex();
    Refuse(stream, "Could not open the file:\r\r" + path + "\r\r" + stream.LastError());
    return false;
  }
  const bool ok = ReadPackageIndexFrom(stream);
  stream.CloseMenuStream();
  return ok;
}

bool PackageIndex::ReadPackageIndexFrom(MenuStream& stream) {
  *this = PackageIndex();
  stream.ClearLoadError();

  const std::int64_t size = stream.Size();
  std::int64_t base = -1;
  // The trailer is the last four bytes; a file under four bytes leaves base at -1 and is refused.
  if (size >= 4 && stream.Seek(size - 4)) base = std::int64_t{stream.ReadU32()} - 1;
  offsets_[0] = base;
  // The header must start after byte 0 and before the trailer. offsets_[0] keeps base even when it
  // is refused.
  if (stream.LoadError() || base <= 0 || base > size - 4) {
    Refuse(stream, kInvalidMenuAddress);
    return false;
  }

  char magic[sizeof kPackageMagic] = {};
  if (!stream.Seek(base) || !stream.ReadBytes(magic, sizeof magic) ||
      std::memcmp(magic, kPackageMagic, sizeof magic) != 0) {
    Refuse(stream, kNoPackedFiles);
    return false;
  }

  std::uint8_t version[sizeof kPackageVersion];
  stream.ReadBytes(version, sizeof version);
  stream.ReadString();  // reserved text
  stream.ReadBool();    // reserved flag
  // Clamped so the row count never overruns the name and offset tables.
  const int rows = std::min<int>(stream.ReadU8(), kPackageNameSlots);
  if (stream.LoadError()) return false;

  char row[kPackageNameBytes];
  for (int i = 0; i < rows; ++i) {
    // A truncated table stops with a load error, but the rows read so far stay counted.
    if (stream.Remaining() < kPackageRowBytes) {
      stream.SetLoadError();
      break;
    }
    stream.ReadBytes(row, sizeof row);
    const std::int64_t stored = stream.ReadU32();
    const std::string_view name(row, sizeof row);
    const auto slot = static_cast<std::size_t>(i);
    // storedNames_ keeps leading blanks; names_ is trimmed on both sides and lower-cased for
    // case-insensitive lookup.
    storedNames_[slot] = std::string(TrimRight(name));
    names_[slot] = LowerCp1252(TrimBlanks(name));
    // Undoes the plus-one from writing; offsets_[0] holds the header start, so entries begin at
    // index 1.
    offsets_[slot + 1] = stored - 1;
    count_ = i + 1;
  }
  return !stream.LoadError();
}

bool PackageIndex::FindPackageEntry(MenuStream& stream, std::string_view name) const {
  // Matching is case-insensitive through Windows-1252 lower-casing, and the first matching row
  // wins.
  const std::string wanted = LowerCp1252(name);
  for (int i = 0; i < count_; ++i) {
    if (names_[static_cast<std::size_t>(i)] != wanted) continue;
    // A damaged table must not move the stream outside the file.
    const std::int64_t offset = Offset(i);
    if (!stream.IsOpen() || offset < 0 || offset >= stream.Size() || !stream.Seek(offset)) {
      stream.SetLoadError();
      return false;
    }
    return true;
  }
  // A name not in the table warns the user and flags a load error.
  stream.prompter().ShowMessageBox(std::string(kPackageNotFound) + Cp1252ToUtf8(name),
                                   MessageKind::Warning, MessageButtons::Ok,
                                   stream.messageCaption());
  stream.SetLoadError();
  return false;
}

// The same match as FindPackageEntry, without touching the stream or showing a message.
bool PackageIndex::PackageHasEntry(std::string_view name) const {
  const std::string wanted = LowerCp1252(name);
  for (int i = 0; i < count_; ++i) {
    if (names_[static_cast<std::size_t>(i)] == wanted) return true;
  }
  return false;
}

}  // namespace corvale::core
