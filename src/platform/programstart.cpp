/*
 * Decides how to start a program file from its first bytes: an ELF header, a "#!" line, a ".sh"
 * name, or else a document. OpenFile reads exact byte ranges, bounded by the file size. Fields
 * decodes integers in the file's byte order. ReadElfFacts uses both to pull class, machine, type
 * and PT_INTERP out of the ELF and program headers. HowToStart runs the file directly when it has
 * the execute right. Otherwise it builds the loader or interpreter command line the kernel would
 * have used, and checks a loader with ReadElfFacts as well.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "platform/programstart_internal.h"

namespace corvale::platform::detail {
namespace {

constexpr std::uint16_t kElfExecutable = 2;  // ET_EXEC
constexpr std::uint16_t kElfShared = 3;      // ET_DYN: position-independent programs and loaders
constexpr std::uint32_t kSegmentInterpreter = 3;    // PT_INTERP
constexpr std::uint16_t kTooManySegments = 0xffff;  // PN_XNUM: the count lives elsewhere
// Caps the PT_INTERP size read into memory; a longer segment marks the file as damaged.
constexpr std::size_t kLongestInterpreter = 4096;
// The kernel reads no more of a "#!" line than this.
constexpr std::size_t kScriptLineLimit = 256;

class OpenFile {
 public:
  // O_CLOEXEC keeps the descriptor from being inherited by programs started through exec.
  explicit OpenFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    struct stat info {};
    // size_ stays 0 for anything but a regular file (a directory, a device, a failed open), so
    // every Read of one byte or more then fails.
    if (fd_ >= 0 && ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode)) {
      size_ = static_cast<std::uint64_t>(info.st_size);
    }
  }
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  std::uint64_t size() const { return size_; }
  // Exactly `length` bytes at `offset`, or false when the file is shorter.
  bool Read(std::uint64_t offset, void* into, std::size_t length) const {
    // The limit is tested as length > size_ - offset, not offset + length > size_, so the sum
    // cannot wrap. The offset test before it keeps the subtraction from underflowing.
    if (fd_ < 0 || offset > size_ || length > size_ - offset) return false;
    auto* out = static_cast<char*>(into);
    while (length > 0) {
      const ssize_t got = ::pread(fd_, out, length, static_cast<off_t>(offset));
      // pread may return fewer bytes than asked, so the loop continues from where it stopped. A
      // return of zero (the file shrank) or an error ends with false.
      if (got <= 0) return false;
      out += got;
      offset += static_cast<std::uint64_t>(got);
      length -= static_cast<std::size_t>(got);
    }
    return true;
  }

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

// Unsigned fields in the file's byte order.
class Fields {
 public:
  Fields(const unsigned char* bytes, bool bigEndian) : bytes_(bytes), bigEndian_(bigEndian) {}
  std::uint64_t At(std::size_t offset, std::size_t width) const {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
      // A big-endian field stores its high byte first and is read in order; a little-endian one is
      // read from its last byte down. For example, bytes 03 00 at width 2 give 3 when
      // little-endian and 0x0300 when big-endian.
      const std::size_t byte = bigEndian_ ? i : width - 1 - i;
      value = (value << 8) | bytes_[offset + byte];
    }
    return value;
  }

 private:
  const unsigned char* bytes_;
  bool bigEndian_;
};

// access checks the execute right for the process's real user.
bool MayExecute(const std::string& path) { return ::access(path.c_str(), X_OK) == 0; }

// The loader an ELF program names, when it can run that program here: an ELF loader (itself
// position-independent, asking for no loader) of the same class, byte order and machine.
std::optional<std::string> LoaderFor(const ElfFacts& program) {
  if (program.interpreter.empty()) return std::nullopt;  // static: no loader can take it
  // The loader is read as an ELF file in its own right; a missing, unreadable or non-ELF loader
  // gives nothing, and the program is refused.
  const std::optional<ElfFacts> loader = ReadElfFacts(program.interpreter);
  if (!loader || loader->elfClass != program.elfClass || loader->bigEndian != program.bigEndian ||
      loader->machine != program.machine || loader->type != kElfShared ||
      !loader->interpreter.empty()) {
    return std::nullopt;
  }
  return program.interpreter;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// "#!interpreter argument" as the kernel reads it: the interpreter up to the first blank,
// the rest of the line (blanks around it dropped) as one argument.
std::vector<std::string> ScriptInterpreter(std::string_view line) {
  // Callers pass text starting with "#!", so removing two characters drops exactly that marker.
  line.remove_prefix(2);
  // When the 256 bytes hold no line feed, npos keeps the whole text, just as the kernel cuts the
  // line at that length.
  line = line.substr(0, line.find('\n'));
  while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
  while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
  const std::size_t blank = std::min(line.find_first_of(" \t"), line.size());
  std::vector<std::string> words;
  // blank is 0 only when nothing is left after trimming ("#!" or "#!   "): there is no
  // interpreter, and the caller refuses the script.
  if (blank == 0) return words;
  words.emplace_back(line.substr(0, blank));
  std::string_view rest = line.substr(blank);
  while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
  // The rest stays one word even with blanks inside: "#!/usr/bin/env -S bash -e" gives
  // ["/usr/bin/env", "-S bash -e"].
  if (!rest.empty()) words.emplace_back(rest);
  return words;
}

// Matches ".sh" in any case at the end of the path: "run.SH" passes, "bash" fails because its tail
// "ash" has no dot.
bool EndsWithShNoCase(const std::string& path) {
  if (path.size() < 3) return false;
  const std::string tail = path.substr(path.size() - 3);
  return tail[0] == '.' && std::tolower(static_cast<unsigned char>(tail[1])) == 's' &&
         std::tolower(static_cast<unsigned char>(tail[2])) == 'h';
}

}  // namespace

std::optional<ElfFacts> ReadElfFacts(const std::string& hostPath) {
  const OpenFile file(hostPath);
  std::array<unsigned char, 64> header{};
  // Only the 16-byte identification is read first, because its class byte decides whether a 52- or
  // 64-byte header follows.
  if (!file.Read(0, header.data(), 16)) return std::nullopt;
  if (std::memcmp(header.data(),
                  "\x7f"
                  "ELF",
                  4) != 0) {
    return std::nullopt;
  }
  ElfFacts facts;
  // Class must be 1 or 2, the data encoding in header[5] must be 1 (little-endian) or 2
  // (big-endian), and the version in header[6] must be 1.
  facts.elfClass = header[4];
  if ((facts.elfClass != 1 && facts.elfClass != 2) || (header[5] != 1 && header[5] != 2) ||
      header[6] != 1) {
    return std::nullopt;
  }
  facts.bigEndian = header[5] == 2;
  const bool wide = facts.elfClass == 2;
  // The header is read again whole from offset 0, so the identification bytes stay in place for
  // the field offsets below.
  if (!file.Read(0, header.data(), wide ? 64 : 52)) return std::nullopt;
  const Fields fields(header.data(), facts.bigEndian);
  facts.type = static_cast<std::uint16_t>(fields.At(16, 2));
  facts.machine = static_cast<std::uint16_t>(fields.At(18, 2));
  if (facts.type != kElfExecutable && facts.type != kElfShared) return std::nullopt;
  // Per the ELF layout, e_phoff sits at 32 (8 bytes) or 28 (4 bytes), e_phentsize at 54 or 42, and
  // e_phnum at 56 or 44.
  const std::uint64_t tableOffset = wide ? fields.At(32, 8) : fields.At(28, 4);
  const std::uint64_t entrySize = fields.At(wide ? 54 : 42, 2);
  const std::uint64_t entries = fields.At(wide ? 56 : 44, 2);
  // These are the bytes of a program header entry that are needed: 56 for 64-bit, 32 for 32-bit. A
  // declared entry size smaller than that is rejected below.
  const std::size_t entryNeeded = wide ? 56 : 32;
  // A file with no program headers has no PT_INTERP, so it is treated as static.
  if (entries == 0) return facts;
  // A PN_XNUM count is not followed and is treated as damage. Two 16-bit values cannot overflow
  // their 64-bit product, so the table check is exact: 13 entries of 56 bytes at offset 64 need a
  // file of at least 792 bytes.
  if (entries == kTooManySegments || entrySize < entryNeeded || tableOffset > file.size() ||
      entries * entrySize > file.size() - tableOffset) {
    return std::nullopt;
  }
  std::array<unsigned char, 56> entry{};
  for (std::uint64_t i = 0; i < entries; ++i) {
    if (!file.Read(tableOffset + i * entrySize, entry.data(), entryNeeded)) return std::nullopt;
    const Fields segment(entry.data(), facts.bigEndian);
    if (segment.At(0, 4) != kSegmentInterpreter) continue;
    // p_offset sits at 8 (64-bit) or 4 (32-bit); p_filesz sits at 32 or 16.
    const std::uint64_t offset = wide ? segment.At(8, 8) : segment.At(4, 4);
    const std::uint64_t size = wide ? segment.At(32, 8) : segment.At(16, 4);
    // A size below 2 cannot hold both a path character and the closing NUL.
    if (size < 2 || size > kLongestInterpreter) return std::nullopt;
    std::string name(static_cast<std::size_t>(size), '\0');
    if (!file.Read(offset, name.data(), name.size())) return std::nullopt;
    // One NUL, at the end, and an absolute path before it.
    if (name.back() != '\0' || name.find('\0') != name.size() - 1 || name.front() != '/') {
      return std::nullopt;
    }
    name.pop_back();
    facts.interpreter = std::move(name);
    // The first PT_INTERP segment decides; any later one is not looked at.
    return facts;
  }
  return facts;
}

ProgramStart HowToStart(const std::string& hostPath) {
  ProgramStart start;
  char head[kScriptLineLimit] = {};
  std::size_t got = 0;
  {
    const OpenFile file(hostPath);
    // Files shorter than 256 bytes are read whole; got can be 0, and an empty text then falls
    // through to the name check.
    got = static_cast<std::size_t>(std::min<std::uint64_t>(file.size(), sizeof head));
    // A failed read returns the default, a document with an empty argv.
    if (!file.Read(0, head, got)) return start;
  }
  const std::string_view text(head, got);
  if (text.starts_with("\x7f"
                       "ELF")) {
    // Refused is the default here, so each return below refuses unless a way to start the file was
    // found.
    start.form = ProgramForm::Refused;
    if (MayExecute(hostPath)) {
      start.form = ProgramForm::Program;
      start.argv = {hostPath};
      return start;
    }
    // Without the execute right, the program can still run through its named loader. A damaged
    // header or a static program stays refused.
    const std::optional<ElfFacts> facts = ReadElfFacts(hostPath);
    if (!facts) return start;
    if (const std::optional<std::string> loader = LoaderFor(*facts)) {
      start.form = ProgramForm::Program;
      start.argv = {*loader, hostPath};
    }
    return start;
  }
  if (text.starts_with("#!")) {
    start.form = ProgramForm::Program;
    // A "#!" file counts as a program from here on; only a line with no interpreter turns it into
    // a refusal below.
    if (MayExecute(hostPath)) {
      start.argv = {hostPath};
      return start;
    }
    // For example, "#!/bin/sh -e" in /media/disc/run, without the execute right, gives ["/bin/sh",
    // "-e", "/media/disc/run"].
    start.argv = ScriptInterpreter(text);
    if (start.argv.empty()) {
      start.form = ProgramForm::Refused;
      return start;
    }
    start.argv.push_back(hostPath);
    return start;
  }
  // Without "#!" the kernel runs no script; a shell runs it with /bin/sh.
  if (EndsWithShNoCase(hostPath)) {
    start.form = ProgramForm::Program;
    start.argv = {"/bin/sh", hostPath};
  }
  // Anything else keeps form Document with an empty argv.
  return start;
}

}  // namespace corvale::platform::detail
