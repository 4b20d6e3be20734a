/*
 * Reads and writes the tool's files through the C library and POSIX calls. ReadWholeFile and
 * ReadFileRange both start with ReadProblem; the whole-file read asks for the size and hands the
 * full range to ReadFileRange. WriteFileReplacing writes into a hidden temporary created
 * exclusively beside the target, syncs it, sets its permissions and renames it over the target. It
 * then syncs the folder so that the rename itself reaches the disk.
 */
#include "cli/tool_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <system_error>

#include "core/foundation/fieldio.h"

namespace corvale::cli {

namespace fs = std::filesystem;

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f != nullptr) std::fclose(f);
  }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Reads errno when called, so it must come right after the failing call, before anything else can
// change errno.
std::string LastSystemError() { return std::strerror(errno); }

// Flushes what was written to path's folder entry (the rename) to the disk.
bool SyncFolderOf(const fs::path& path, std::string& error) {
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = LastSystemError();
    return false;
  }
  // Some file systems cannot sync a folder (EINVAL); there the rename is as durable as it gets.
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  if (!ok) error = LastSystemError();
  ::close(fd);
  return ok;
}

}  // namespace

fs::path HostPath(const QString& argument) {
  return fs::path(QFile::encodeName(argument).toStdString());
}

std::string ReadProblem(const fs::path& path) {
  std::error_code ec;
  auto status = fs::status(path, ec);
  if (ec) return ec.message();
  // Checked before the regular-file test so that a folder gets the system's own "Is a directory"
  // text rather than kNotARegularFile.
  if (fs::is_directory(status)) return std::strerror(EISDIR);
  if (!fs::is_regular_file(status)) return core::kNotARegularFile;
  // Whether it can be opened: without waiting, should it have become a FIFO meanwhile.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return LastSystemError();
  struct stat info {};
  // fstat on the opened descriptor checks the object actually opened, not the name looked up
  // above, which may have changed in between.
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  ::close(fd);
  return regular ? std::string() : std::string(core::kNotARegularFile);
}

bool ReadFileRange(const fs::path& path, std::int64_t offset, std::int64_t length,
                   std::vector<std::uint8_t>& bytes, std::string& error) {
  error = ReadProblem(path);
  if (!error.empty()) return false;
  std::error_code ec;
  const auto size = static_cast<std::int64_t>(fs::file_size(path, ec));
  if (ec) {
    error = ec.message();
    return false;
  }
  // Written so that no sum can overflow: offset 10 with length 5 on a 12-byte file fails, because
  // 5 > 12 - 10.
  if (offset < 0 || length < 0 || offset > size || length > size - offset) {
    error = "the file ends before the bytes asked for";
    return false;
  }
  FilePtr file(std::fopen(path.c_str(), "rb"));
  if (!file || fseeko(file.get(), offset, SEEK_SET) != 0) {
    error = LastSystemError();
    return false;
  }
  bytes.assign(static_cast<std::size_t>(length), 0);
  if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
    // A short read without a stream error means the end of the file came early, and errno would
    // not describe that.
    error = std::ferror(file.get()) ? LastSystemError() : "the file became shorter while read";
    return false;
  }
  return true;
}

bool ReadWholeFile(const fs::path& path, std::vector<std::uint8_t>& bytes, std::string& error) {
  error = ReadProblem(path);
  if (!error.empty()) return false;
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  return ReadFileRange(path, 0, static_cast<std::int64_t>(size), bytes, error);
}

bool WriteFileReplacing(const fs::path& path, std::span<const std::uint8_t> bytes, fs::perms perms,
                        std::string& error) {
  std::random_device seed;
  std::mt19937_64 random(seed());
  fs::path temp;
  FilePtr file;
  // Up to 100 random names are tried; "x" makes fopen fail with EEXIST instead of reusing an
  // existing file, and any other error ends the search at once.
  for (int attempt = 0; attempt < 100 && !file; ++attempt) {
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%016llx.tmp", static_cast<unsigned long long>(random()));
    temp = path;
    // The temporary sits in the same folder as path, so the rename stays within one file system;
    // for "menu.bin" it reads ".menu.bin.<16 hex digits>.tmp".
    temp.replace_filename("." + path.filename().string() + suffix);
    file.reset(std::fopen(temp.c_str(), "wbx"));
    if (!file && errno != EEXIST) break;
  }
  if (!file) {
    error = LastSystemError();
    return false;
  }
  bool written =
      bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
  if (!written) error = LastSystemError();
  // Each later step records its error only when nothing failed before, so error keeps the first
  // cause.
  if (std::fflush(file.get()) != 0 && written) {
    written = false;
    error = LastSystemError();
  }
  // The bytes reach the disk before the name points at them.
  if (written && ::fsync(::fileno(file.get())) != 0) {
    written = false;
    error = LastSystemError();
  }
  // release hands the stream straight to fclose, so the FilePtr does not close it a second time.
  if (std::fclose(file.release()) != 0 && written) {
    written = false;
    error = LastSystemError();
  }
  std::error_code ec;
  if (written) {
    // The mode is set on the temporary before the rename, so the target never appears under its
    // name with other permissions.
    fs::permissions(temp, perms, fs::perm_options::replace, ec);
    if (!ec) fs::rename(temp, path, ec);
    if (ec) {
      written = false;
      error = ec.message();
    } else {
      return SyncFolderOf(path, error);
    }
  }
  if (!written) fs::remove(temp, ec);
  return written;
}

}  // namespace corvale::cli
