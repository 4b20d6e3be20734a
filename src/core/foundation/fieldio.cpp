#include "core/foundation/fieldio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>
#include <system_error>

#include "core/foundation/bytes.h"

namespace corvale::core {

namespace fs = std::filesystem;

namespace {

// Room for gathered fields; a full room goes to the file in one write.
constexpr std::size_t kPendingBytes = std::size_t{256} << 10;
// A block at least this large goes to the file straight from the caller's memory: copying it
// into the room first would cost more than the one extra write it saves.
constexpr std::size_t kDirectBytes = std::size_t{64} << 10;

// A name beside the target that no other file has; opened exclusively so nothing is clobbered.
std::FILE* CreateSiblingTemp(const fs::path& target, fs::path& tempPath) {
  // Seeded once per thread: asking the system for a seed costs more than the whole write of a
  // small menu.
  thread_local std::mt19937_64 random(std::random_device{}());
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%016llx.tmp", static_cast<unsigned long long>(random()));
    fs::path candidate = target;
    candidate.replace_filename("." + target.filename().string() + suffix);
    if (std::FILE* f = std::fopen(candidate.c_str(), "wbx")) {
      // The stream gathers its own writes; a second buffer would only copy them again.
      std::setvbuf(f, nullptr, _IONBF, 0);
      tempPath = candidate;
      return f;
    }
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}

// Opens an existing file for reading, refusing anything but a regular file before reading from
// it: a FIFO or a device would block or never end. O_NONBLOCK keeps the open itself from waiting
// for a FIFO's writer.
std::FILE* OpenRegularForReading(const fs::path& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = std::strerror(errno);
    return nullptr;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : kNotARegularFile;
    ::close(fd);
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* file = ::fdopen(fd, "rb");
  if (file == nullptr) {
    error = std::strerror(errno);
    ::close(fd);
  }
  return file;
}

// Whether name is ".NAME.<16 hex digits>.tmp", the form CreateSiblingTemp gives.
bool IsSaveTempOf(const std::string& name, const std::string& target) {
  constexpr std::size_t kHexDigits = 16;
  const std::string prefix = "." + target + ".";
  const std::string suffix = ".tmp";
  if (name.size() != prefix.size() + kHexDigits + suffix.size()) return false;
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
  for (std::size_t i = prefix.size(); i < prefix.size() + kHexDigits; ++i) {
    const char c = name[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// Makes a rename in folder survive a power loss.
bool SyncFolder(const fs::path& folder, std::string& error) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  // Some file systems cannot sync a folder (EINVAL); there the rename is as durable as it gets.
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  if (!ok) error = std::strerror(errno);
  ::close(fd);
  return ok;
}

}  // namespace

int RemoveStaleSaveFiles(const fs::path& target, std::chrono::seconds minimumAge) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string name = target.filename().string();
  if (name.empty()) return 0;
  const auto now = fs::file_time_type::clock::now();
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& candidate = it->path();
    if (!IsSaveTempOf(candidate.filename().string(), name)) continue;
    std::error_code entryError;
    // Only plain files the saving code left: never a link or a folder that happens to match.
    if (!fs::is_regular_file(fs::symlink_status(candidate, entryError))) continue;
    const auto written = fs::last_write_time(candidate, entryError);
    if (entryError || now - written < minimumAge) continue;
    if (fs::remove(candidate, entryError)) ++removed;
  }
  return removed;
}

MenuStream::MenuStream(Prompter& prompter, std::string messageCaption)
    : prompter_(prompter), messageCaption_(std::move(messageCaption)) {}

MenuStream::~MenuStream() { Discard(); }

void MenuStream::Discard() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (writing_ && !tempPath_.empty()) {
    std::error_code ec;
    fs::remove(tempPath_, ec);
  }
  tempPath_.clear();
  writing_ = false;
  scratch_ = false;
  inMemory_ = false;
  memory_.clear();
  pendingBytes_ = 0;
  position_ = size_ = 0;
}

bool MenuStream::OpenMenuStream(std::string_view fileName, std::string_view folder, StreamMode mode,
                                bool askOverwrite) {
  if (IsOpen()) CloseMenuStream();
  lastError_.clear();
  writeFailed_ = false;
  fs::path path(std::string(folder) + std::string(fileName));

  if (mode == StreamMode::Read) {
    std::error_code ec;
    file_ = OpenRegularForReading(path, lastError_);
    if (file_ == nullptr) return false;
    auto size = fs::file_size(path, ec);
    size_ = ec ? 0 : static_cast<std::int64_t>(size);
    position_ = 0;
    return true;
  }

  if (mode == StreamMode::Scratch) return OpenScratch(path);
  std::error_code ec;
  auto status = fs::symlink_status(path, ec);
  if (fs::is_symlink(status)) {
    // Save through the link, so the link itself survives.
    path = fs::canonical(path, ec);
    if (ec) path = fs::path(std::string(folder) + std::string(fileName));
    status = fs::status(path, ec);
  }
  if (fs::exists(status)) {
    if (askOverwrite && prompter_.ShowMessageBox(kOverwriteQuestion, MessageKind::Confirmation,
                                                 MessageButtons::YesNoCancel,
                                                 messageCaption_) != MessageAnswer::Yes) {
      SetLoadError();
      return false;
    }
    if ((status.permissions() & fs::perms::owner_write) == fs::perms::none &&
        prompter_.ShowMessageBox(kReadOnlyQuestion, MessageKind::Confirmation,
                                 MessageButtons::YesNoCancel,
                                 messageCaption_) != MessageAnswer::Yes) {
      SetLoadError();
      return false;
    }
  }
  file_ = CreateSiblingTemp(path, tempPath_);
  if (file_ == nullptr) {
    lastError_ = std::strerror(errno);
    SetLoadError();
    return false;
  }
  StartWriting(path);
  return true;
}

bool MenuStream::OpenScratch(const fs::path& path) {
  // The old file goes rather than being replaced or written through: a link standing there is
  // removed, never followed, and renaming over a file would make the file system write the new
  // one out at once.
  ::unlink(path.c_str());
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  std::FILE* file = fd < 0 ? nullptr : ::fdopen(fd, "wb");
  if (file == nullptr) {
    lastError_ = std::strerror(errno);
    if (fd >= 0) ::close(fd);
    SetLoadError();
    return false;
  }
  std::setvbuf(file, nullptr, _IONBF, 0);
  file_ = file;
  tempPath_ = path;  // a file not written whole is removed
  scratch_ = true;
  StartWriting(path);
  return true;
}

void MenuStream::StartWriting(const fs::path& target) {
  target_ = target;
  writing_ = true;
  if (!pending_) pending_ = std::make_unique_for_overwrite<std::uint8_t[]>(kPendingBytes);
  position_ = size_ = 0;
}

void MenuStream::OpenMemory(std::vector<std::uint8_t> bytes) {
  if (IsOpen()) CloseMenuStream();
  memory_ = std::move(bytes);
  inMemory_ = true;
  position_ = 0;
  size_ = static_cast<std::int64_t>(memory_.size());
}

bool MenuStream::CloseMenuStream() {
  if (!writing_) {
    Discard();
    return true;
  }
  bool ok = FlushPending() && !writeFailed_;
  // The bytes reach the disk before the name points at them: a crash right after the rename
  // must not leave an empty or partial menu in place of the old one.
  const auto fail = [this, &ok]() {
    if (ok && lastError_.empty()) lastError_ = std::strerror(errno);
    ok = false;
  };
  if (std::fflush(file_) != 0) fail();
  if (ok && !scratch_ && ::fsync(::fileno(file_)) != 0) fail();
  if (std::fclose(file_) != 0) fail();
  file_ = nullptr;
  std::error_code ec;
  if (ok && scratch_) {
    tempPath_.clear();  // written under its own name
  } else if (ok) {
    fs::permissions(tempPath_, createPerms_, fs::perm_options::replace, ec);
    fs::rename(tempPath_, target_, ec);
    if (ec) {
      lastError_ = ec.message();
      ok = false;
    } else {
      tempPath_.clear();
      ok = scratch_ || SyncFolder(target_.parent_path(), lastError_);
    }
  } else if (lastError_.empty()) {
    lastError_ = "the file could not be written completely";
  }
  Discard();
  return ok;
}

bool MenuStream::Seek(std::int64_t position) {
  if (position < 0 || (!writing_ && position > size_)) return false;
  if (writing_ && !FlushPending()) return false;
  if (file_ != nullptr && fseeko(file_, position, SEEK_SET) != 0) return false;
  position_ = position;
  return true;
}

bool MenuStream::ReadBytes(void* out, std::size_t count) {
  if (count == 0) return true;
  if (writing_ || !IsOpen() || static_cast<std::uint64_t>(Remaining()) < count) {
    std::memset(out, 0, count);
    SetLoadError();
    if (!writing_ && IsOpen()) Seek(size_);
    return false;
  }
  if (inMemory_) {
    std::memcpy(out, memory_.data() + position_, count);
  } else if (std::fread(out, 1, count, file_) != count) {
    // The file shrank under us: treat it as its end.
    std::memset(out, 0, count);
    SetLoadError();
    size_ = position_;
    return false;
  }
  position_ += static_cast<std::int64_t>(count);
  return true;
}

std::uint8_t MenuStream::ReadU8() {
  std::uint8_t v = 0;
  ReadBytes(&v, 1);
  return v;
}

std::int16_t MenuStream::ReadI16() {
  std::uint8_t b[2];
  ReadBytes(b, 2);
  return LoadI16(b);
}

std::int32_t MenuStream::ReadI32() {
  std::uint8_t b[4];
  ReadBytes(b, 4);
  return LoadI32(b);
}

std::uint32_t MenuStream::ReadU32() {
  std::uint8_t b[4];
  ReadBytes(b, 4);
  return LoadU32(b);
}

bool MenuStream::PutToFile(const void* data, std::size_t count) {
  if (std::fwrite(data, 1, count, file_) == count) return true;
  // The first failure says why (a full disk, a quota); later ones only follow from it.
  if (!writeFailed_ && lastError_.empty()) lastError_ = std::strerror(errno);
  writeFailed_ = true;
  return false;
}

bool MenuStream::FlushPending() {
  if (pendingBytes_ == 0) return true;
  const bool ok = PutToFile(pending_.get(), pendingBytes_);
  pendingBytes_ = 0;
  return ok;
}

void MenuStream::WriteBytes(const void* data, std::size_t count) {
  if (count == 0) return;
  if (!writing_ || file_ == nullptr) {
    writeFailed_ = true;
    return;
  }
  if (count >= kDirectBytes) {
    if (!FlushPending() || !PutToFile(data, count)) return;
  } else {
    if (pendingBytes_ + count > kPendingBytes && !FlushPending()) return;
    std::memcpy(pending_.get() + pendingBytes_, data, count);
    pendingBytes_ += count;
  }
  position_ += static_cast<std::int64_t>(count);
  size_ = std::max(size_, position_);
}

namespace {

// The tag, length word and number of a field at out (room for 9 bytes); returns their count.
std::size_t PutFieldHead(std::uint8_t* out, int tag, std::int32_t value, std::size_t textBytes) {
  out[0] = static_cast<std::uint8_t>(tag);
  switch (static_cast<FieldTag>(tag)) {
    case FieldTag::BoolField:
      StoreI32(out + 1, 1);
      out[5] = static_cast<std::uint8_t>(value & 0xFF);
      return 6;
    case FieldTag::IntField:
      StoreI32(out + 1, 2);  // the stored length word says 2 although four bytes follow
      StoreI32(out + 5, value);
      return 9;
    case FieldTag::LongField:
      StoreI32(out + 1, 4);
      StoreI32(out + 5, value);
      return 9;
    case FieldTag::StringField:
      StoreI32(out + 1, static_cast<std::int32_t>(textBytes));
      return 5;
    default:
      return 1;
  }
}

constexpr std::size_t kLongestHead = 9;

}  // namespace

void MenuStream::WriteField(int tag, std::int32_t value, std::string_view text) {
  const bool isString = static_cast<FieldTag>(tag) == FieldTag::StringField;
  const std::size_t textBytes = isString ? text.size() : 0;
  if (writing_ && file_ != nullptr && pendingBytes_ + kLongestHead + textBytes <= kPendingBytes) {
    // A menu is thousands of small fields: each is made in the room itself, in one piece.
    std::uint8_t* at = pending_.get() + pendingBytes_;
    const std::size_t headBytes = PutFieldHead(at, tag, value, textBytes);
    if (isString) std::memcpy(at + headBytes, text.data(), textBytes);
    pendingBytes_ += headBytes + textBytes;
    position_ += static_cast<std::int64_t>(headBytes + textBytes);
    size_ = std::max(size_, position_);
    return;
  }
  std::uint8_t head[kLongestHead];
  WriteBytes(head, PutFieldHead(head, tag, value, textBytes));
  if (isString) WriteBytes(text.data(), textBytes);
}

bool MenuStream::ReadTag(FieldTag expected) {
  std::uint8_t tag = 0;
  if (!ReadBytes(&tag, 1)) return false;
  if (tag != static_cast<std::uint8_t>(expected)) {
    SetLoadError();
    return false;
  }
  return true;
}

std::uint8_t MenuStream::ReadBool() {
  if (!ReadTag(FieldTag::BoolField)) return 0;
  ReadI32();
  return ReadU8();
}

std::int32_t MenuStream::ReadInt() {
  if (!ReadTag(FieldTag::IntField)) return 0;
  ReadI32();
  return ReadI32();
}

std::int32_t MenuStream::ReadLong() {
  if (!ReadTag(FieldTag::LongField)) return 0;
  ReadI32();
  return ReadI32();
}

std::string MenuStream::ReadString() {
  if (!ReadTag(FieldTag::StringField)) return {};
  std::int32_t length = ReadI32();
  if (length <= 0) return {};
  if (length > Remaining()) {
    // Never allocate what the file cannot hold.
    SetLoadError();
    Seek(size_);
    return {};
  }
  std::string text(static_cast<std::size_t>(length), '\0');
  ReadBytes(text.data(), text.size());
  return text;
}

void MenuStream::WriteEndByte() { WriteU8(0); }

}  // namespace corvale::core
