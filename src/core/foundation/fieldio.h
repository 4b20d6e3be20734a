#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/foundation/prompter.h"

// The one menu-file stream of a program and its load error flag, with the typed fields that
// menu files and package heads are made of.
namespace corvale::core {

enum class FieldTag : std::uint8_t {
  BoolField = 1,
  IntField = 2,
  LongField = 3,
  StringField = 4,
  BitmapField = 5,
  PngField = 6,
};

// Scratch writes a file that is worthless after a crash (an undo snapshot): straight under its
// name, whatever stood there removed first, never synced to the disk.
enum class StreamMode { Read, Write, Scratch };

inline constexpr const char* kOverwriteQuestion = "File exists, do you wish to overwrite it?";
inline constexpr const char* kReadOnlyQuestion =
    "The menu file is marked as Read Only, would you like to save to it anyway?";

// Why a FIFO, a device or a socket is refused as a file to read.
inline constexpr const char* kNotARegularFile = "not a regular file";

// Removes the temporary files a save of target left beside it when it was killed: names of the
// exact form ".NAME.<16 hex digits>.tmp" whose last write is at least minimumAge old (a younger
// one may belong to a save still running). Returns how many were removed.
int RemoveStaleSaveFiles(const std::filesystem::path& target,
                         std::chrono::seconds minimumAge = std::chrono::seconds(60));

class MenuStream {
 public:
  // prompter answers the overwrite questions; caption is the program's message caption.
  MenuStream(Prompter& prompter, std::string messageCaption);
  ~MenuStream();
  MenuStream(const MenuStream&) = delete;
  MenuStream& operator=(const MenuStream&) = delete;

  // Path = folder + fileName. Read mode opens the existing file. Write mode asks the overwrite
  // questions, then writes into a fresh file beside the target that replaces it only when
  // CloseMenuStream finds every byte written, so a failed save never destroys the old file.
  bool OpenMenuStream(std::string_view fileName, std::string_view folder, StreamMode mode,
                      bool askOverwrite);
  // Reads from bytes already in memory (a package read whole, fuzzing, tests).
  void OpenMemory(std::vector<std::uint8_t> bytes);
  // Ends the current stream. For a write: true only when the file was completely written and
  // is now in place under its name. Errors are never thrown.
  bool CloseMenuStream();

  bool IsOpen() const { return file_ != nullptr || inMemory_; }
  bool IsWriting() const { return writing_; }

  // The load error flag: set by readers on bad data and by a declined overwrite; only the
  // callers clear it, before a sequence.
  bool LoadError() const { return loadError_; }
  void SetLoadError() { loadError_ = true; }
  void ClearLoadError() { loadError_ = false; }
  // Why the last open or close failed, for the caller's message (empty when it did not).
  const std::string& LastError() const { return lastError_; }
  void ClearLastError() { lastError_.clear(); }

  // Typed fields. Tags 1 to 4; any other tag writes the tag byte alone.
  void WriteField(int tag, std::int32_t value, std::string_view text = {});
  // Each reader checks its tag: a wrong tag sets the load error flag, consumes only the tag
  // byte and returns 0 or the empty text.
  std::uint8_t ReadBool();
  std::int32_t ReadInt();
  std::int32_t ReadLong();
  std::string ReadString();
  void WriteEndByte();

  // Raw access for the picture fields and the package head. A read past the end sets the load
  // error flag, yields zeros and leaves the stream at its end.
  bool ReadBytes(void* out, std::size_t count);
  std::uint8_t ReadU8();
  std::int16_t ReadI16();
  std::int32_t ReadI32();
  std::uint32_t ReadU32();
  void WriteBytes(const void* data, std::size_t count);
  void WriteU8(std::uint8_t v) { WriteBytes(&v, 1); }
  void WriteI16(std::int16_t v) { WriteBytes(&v, 2); }
  void WriteI32(std::int32_t v) { WriteBytes(&v, 4); }
  void WriteU32(std::uint32_t v) { WriteBytes(&v, 4); }

  std::int64_t Position() const { return position_; }
  std::int64_t Size() const { return size_; }
  std::int64_t Remaining() const { return size_ - position_; }
  bool Seek(std::int64_t position);
  // True once any write failed; such a file is never put in place.
  bool WriteFailed() const { return writeFailed_; }
  // Marks the file being written as incomplete, so CloseMenuStream discards it; for writers that
  // meet a failure of their own (a source file that cannot be read).
  void AbandonWrite() { writeFailed_ = true; }

  // Permissions of a file made in write mode; executables ask for 0755.
  void SetCreatePermissions(std::filesystem::perms perms) { createPerms_ = perms; }

  Prompter& prompter() { return prompter_; }
  const std::string& messageCaption() const { return messageCaption_; }

 private:
  bool ReadTag(FieldTag expected);
  bool OpenScratch(const std::filesystem::path& path);
  void StartWriting(const std::filesystem::path& target);
  // Hands the gathered bytes to the file; false (and the write marked failed) when it refuses.
  bool FlushPending();
  bool PutToFile(const void* data, std::size_t count);
  void Discard();

  Prompter& prompter_;
  std::string messageCaption_;
  std::FILE* file_ = nullptr;
  bool inMemory_ = false;
  std::vector<std::uint8_t> memory_;
  // Bytes written but not yet handed to the file: fields gather here so a menu costs a few
  // large writes instead of one per field. Its room is kept from one save to the next.
  std::unique_ptr<std::uint8_t[]> pending_;
  std::size_t pendingBytes_ = 0;
  bool writing_ = false;
  bool loadError_ = false;
  bool writeFailed_ = false;
  bool scratch_ = false;
  std::int64_t position_ = 0;
  std::int64_t size_ = 0;
  std::filesystem::path target_;
  std::filesystem::path tempPath_;
  std::filesystem::perms createPerms_ = std::filesystem::perms(0644);
  std::string lastError_;
};

}  // namespace corvale::core
