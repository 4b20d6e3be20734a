/*
 * Checks, reads and writes the player template that an editor carries behind its own program
 * image. CheckPlayerTemplate parses a 64-bit little-endian ELF image in memory, finds where the
 * linked program ends, looks for the player's marker section, and classifies any bytes after that
 * end. AppendFramedTemplate writes program + "ApEX" + template + a four-byte trailer holding the
 * program's length, and ReadFramedTemplate reads that trailer back to recover the template. The
 * runtime helpers find a runtime folder beside a carrier file and copy it through a hidden ".part"
 * folder.
 */
#include "core/formats/templateframe.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string_view>

#include "core/foundation/bytes.h"

namespace corvale::core {

namespace fs = std::filesystem;

namespace {

// sizeof counts the terminating NUL, so this is the marker's four characters.
constexpr std::size_t kMarkerBytes = sizeof kTemplateMarker - 1;
constexpr std::size_t kCopyBlockBytes = std::size_t{1} << 20;

// Sets error only when the caller passed one, so each failure in ReadFramedTemplate is a single
// return.
std::optional<std::vector<std::uint8_t>> Fail(FrameError* error, FrameError why) {
  if (error != nullptr) *error = why;
  return std::nullopt;
}

bool ReadAt(std::ifstream& in, std::uint64_t offset, void* out, std::size_t count) {
  in.seekg(static_cast<std::streamoff>(offset));
  in.read(static_cast<char*>(out), static_cast<std::streamsize>(count));
  return in.good() && static_cast<std::size_t>(in.gcount()) == count;
}

// Copies all of in to out in blocks; false when either side fails.
bool CopyAll(std::ifstream& in, std::ofstream& out) {
  std::vector<char> buffer(kCopyBlockBytes);
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    out.write(buffer.data(), in.gcount());
    if (!out) return false;
  }
  // The last, short read sets eof and fail and ends the loop, but its gcount bytes were already
  // written; success means the loop stopped at end of input, not on a read error.
  return in.eof() && !in.bad();
}

// memcpy needs no alignment; bytes.h pins the host to little-endian, so these read ELF fields as
// stored.
std::uint64_t LoadU64(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
std::uint16_t LoadU16(const std::uint8_t* p) {
  std::uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

// offset + count * size without overflow; nothing when it does not fit in 64 bits.
std::optional<std::uint64_t> TableEnd(std::uint64_t offset, std::uint64_t count,
                                      std::uint64_t size) {
  std::uint64_t bytes = 0;
  std::uint64_t end = 0;
  // Header counts come from the file and can be anything. Example: offset 0x1000, count 3, size 56
  // gives 0x10A8.
  if (__builtin_mul_overflow(count, size, &bytes) || __builtin_add_overflow(offset, bytes, &end)) {
    return std::nullopt;
  }
  return end;
}

// ELF64 header and table entry fields.
constexpr std::size_t kElfHeaderBytes = 64;
constexpr std::size_t kSectionHeaderBytes = 64;
constexpr std::size_t kProgramHeaderBytes = 56;
constexpr std::uint32_t kSectionNoBits = 8;

}  // namespace

TemplateProblem CheckPlayerTemplate(std::span<const std::uint8_t> bytes) {
  constexpr std::uint8_t kElfIdent[] = {0x7f, 'E', 'L', 'F', 2, 1};  // 64-bit, little-endian
  if (bytes.size() < kElfHeaderBytes || std::memcmp(bytes.data(), kElfIdent, 6) != 0) {
    return TemplateProblem::NotAProgram;
  }
  const std::uint8_t* header = bytes.data();
  // ELF64 header fields: program and section table offsets, their entry sizes and counts, and the
  // section-names index.
  const std::uint64_t programTable = LoadU64(header + 0x20);
  const std::uint64_t sectionTable = LoadU64(header + 0x28);
  const std::uint16_t programEntry = LoadU16(header + 0x36);
  const std::uint16_t programCount = LoadU16(header + 0x38);
  const std::uint16_t sectionEntry = LoadU16(header + 0x3a);
  const std::uint16_t sectionCount = LoadU16(header + 0x3c);
  const std::uint16_t namesIndex = LoadU16(header + 0x3e);
  // The loops step by fixed entry sizes; program headers may be absent, but names need at least
  // one section and a valid index.
  if ((programCount > 0 && programEntry != kProgramHeaderBytes) || sectionCount == 0 ||
      sectionEntry != kSectionHeaderBytes || namesIndex >= sectionCount) {
    return TemplateProblem::NotAProgram;
  }

  // The program's own extent: its headers and everything its tables place in the file. A
  // linked program ends with its section table, so anything beyond was added afterwards.
  const auto programEnd = TableEnd(programTable, programCount, kProgramHeaderBytes);
  const auto sectionEnd = TableEnd(sectionTable, sectionCount, kSectionHeaderBytes);
  // An end that overflows cannot be a real layout; an end merely past the buffer means the file
  // was cut short.
  if (!programEnd || !sectionEnd) return TemplateProblem::NotAProgram;
  const std::uint64_t size = bytes.size();
  if (*programEnd > size || *sectionEnd > size) return TemplateProblem::Truncated;
  std::uint64_t extent = std::max({std::uint64_t{kElfHeaderBytes}, *programEnd, *sectionEnd});
  // Offsets 0x08 and 0x20 of a program header are its file offset and file size; programEnd <=
  // size keeps every entry inside bytes.
  for (std::uint16_t i = 0; i < programCount; ++i) {
    const std::uint8_t* entry = header + programTable + i * std::uint64_t{kProgramHeaderBytes};
    const auto end = TableEnd(LoadU64(entry + 0x08), 1, LoadU64(entry + 0x20));
    if (!end) return TemplateProblem::NotAProgram;
    extent = std::max(extent, *end);
  }
  const std::uint8_t* sections = header + sectionTable;
  for (std::uint16_t i = 0; i < sectionCount; ++i) {
    const std::uint8_t* entry = sections + i * std::uint64_t{kSectionHeaderBytes};
    // NOBITS sections occupy no file bytes, so their size must not widen the extent.
    if (LoadU32(entry + 0x04) == kSectionNoBits) continue;
    const auto end = TableEnd(LoadU64(entry + 0x18), 1, LoadU64(entry + 0x20));
    if (!end) return TemplateProblem::NotAProgram;
    extent = std::max(extent, *end);
  }
  if (extent > size) return TemplateProblem::Truncated;

  // The names section is not NOBITS and lies inside extent, already checked against size.
  const std::uint8_t* names = sections + namesIndex * std::uint64_t{kSectionHeaderBytes};
  const std::uint64_t namesOffset = LoadU64(names + 0x18);
  const std::uint64_t namesSize = LoadU64(names + 0x20);
  if (LoadU32(names + 0x04) == kSectionNoBits) return TemplateProblem::NotAProgram;
  const std::string_view wanted(kPlayerMarkerSection);
  const std::string_view text(kPlayerMarkerText);
  bool marked = false;
  for (std::uint16_t i = 0; i < sectionCount && !marked; ++i) {
    const std::uint8_t* entry = sections + i * std::uint64_t{kSectionHeaderBytes};
    const std::uint64_t name = LoadU32(entry);
    // The wanted name and its NUL must fit in the names section: a 15-character name needs at
    // least 16 bytes from name on.
    if (name >= namesSize || namesSize - name <= wanted.size()) continue;
    const char* at = reinterpret_cast<const char*>(bytes.data() + namesOffset + name);
    if (std::string_view(at, wanted.size()) != wanted || at[wanted.size()] != '\0') continue;
    const std::uint64_t offset = LoadU64(entry + 0x18);
    // That section's file bytes must begin with the marker text; the loop stops at the first
    // match.
    marked = LoadU32(entry + 0x04) != kSectionNoBits && LoadU64(entry + 0x20) >= text.size() &&
             std::memcmp(bytes.data() + offset, text.data(), text.size()) == 0;
  }
  if (!marked) return TemplateProblem::NotAPlayer;

  if (size > extent) {
    // A package's trailer points one past its "FPAK".
    const std::uint64_t package = LoadU32(bytes.data() + size - 4);
    // Example: extent 5000 and "FPAK" at 5000 give a trailer of 5001; the value must exceed
    // extent, and the four "FPAK" bytes must end at or before the trailer.
    if (size - extent >= 8 && package > extent && package - 1 + 4 <= size - 4 &&
        std::memcmp(bytes.data() + package - 1, "FPAK", 4) == 0) {
      return TemplateProblem::CarriesPackage;
    }
    return TemplateProblem::TrailingData;
  }
  return TemplateProblem::None;
}

// canonical resolves links, so the runtime is sought beside the real file; an unresolvable path or
// missing folder gives nothing.
std::optional<fs::path> AutorunRuntimeBeside(const fs::path& carrier) {
  std::error_code ec;
  const fs::path real = fs::canonical(carrier, ec);
  if (ec) return std::nullopt;
  fs::path runtime = real.parent_path() / kAutorunRuntimeName;
  if (!fs::is_directory(runtime, ec)) return std::nullopt;
  return runtime;
}

// The earlier runtime is removed only after the whole copy into the ".part" folder succeeded; any
// error removes the part folder.
bool CopyAutorunRuntime(const fs::path& runtime, const fs::path& targetFolder, std::string* error) {
  const fs::path target = targetFolder / kAutorunRuntimeName;
  fs::path part = targetFolder / (std::string(".") + kAutorunRuntimeName + ".part");
  std::error_code ec;
  fs::remove_all(part, ec);
  fs::copy(runtime, part, fs::copy_options::recursive, ec);
  std::error_code none;
  // symlink_status counts a link at target as existing, so the link itself is removed, not
  // followed; its own error just means no target.
  if (!ec && fs::exists(fs::symlink_status(target, none))) fs::remove_all(target, ec);
  if (!ec) fs::rename(part, target, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove_all(part, ignored);
    if (error != nullptr)
      *error =
          "cannot copy '" + runtime.string() + "' to '" + target.string() + "': " + ec.message();
    return false;
  }
  return true;
}

std::optional<std::vector<std::uint8_t>> ReadFramedTemplate(const std::string& executable,
                                                            FrameError* error) {
  if (error != nullptr) *error = FrameError::None;
  std::ifstream in(executable, std::ios::binary);
  if (!in) return Fail(error, FrameError::CannotRead);
  in.seekg(0, std::ios::end);
  const std::streamoff end = in.tellg();
  if (end < 0) return Fail(error, FrameError::CannotRead);
  const auto size = static_cast<std::uint64_t>(end);
  if (size < 2 * kMarkerBytes) return Fail(error, FrameError::NoFrame);

  std::uint8_t word[4];
  if (!ReadAt(in, size - 4, word, sizeof word)) return Fail(error, FrameError::CannotRead);
  const std::uint64_t marker = LoadU32(word);
  // 2 * kMarkerBytes counts the marker and the trailer, both four bytes. Example: a 1000-byte
  // program and a 200-byte template give size 1208 and trailer 1000.
  if (marker + 2 * kMarkerBytes > size) return Fail(error, FrameError::NoFrame);
  char found[kMarkerBytes];
  if (!ReadAt(in, marker, found, sizeof found)) return Fail(error, FrameError::CannotRead);
  if (std::memcmp(found, kTemplateMarker, kMarkerBytes) != 0) {
    return Fail(error, FrameError::NoFrame);
  }

  // What lies between the marker and the trailer: 1208 - 1000 - 8 = 200 bytes, read from 1004.
  std::vector<std::uint8_t> playerTemplate(size - marker - 2 * kMarkerBytes);
  if (!playerTemplate.empty() &&
      !ReadAt(in, marker + kMarkerBytes, playerTemplate.data(), playerTemplate.size())) {
    return Fail(error, FrameError::CannotRead);
  }
  return playerTemplate;
}

// Opens both inputs before creating anything, then streams program, marker, template and trailer
// into a ".part" file renamed over output.
bool AppendFramedTemplate(const std::string& program, const std::string& playerTemplate,
                          const std::string& output, std::string* error) {
  auto fail = [error](const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
  };
  std::ifstream programIn(program, std::ios::binary);
  if (!programIn) return fail("cannot open " + program + " for reading");
  std::ifstream templateIn(playerTemplate, std::ios::binary);
  if (!templateIn) return fail("cannot open " + playerTemplate + " for reading");
  programIn.seekg(0, std::ios::end);
  const std::streamoff programSize = programIn.tellg();
  programIn.seekg(0);
  // The trailer holds the marker's offset, the program's length, in four bytes.
  if (programSize < 0 || programSize > std::numeric_limits<std::uint32_t>::max()) {
    return fail(program + " is too large to carry a framed template");
  }

  // Written beside the output and renamed, so a failed build leaves no partial file behind.
  const fs::path finalPath(output);
  fs::path partPath = finalPath;
  partPath += ".part";
  std::error_code ec;
  {
    std::ofstream out(partPath, std::ios::binary | std::ios::trunc);
    if (!out) return fail("cannot create " + partPath.string());
    std::uint8_t trailer[4];
    StoreU32(trailer, static_cast<std::uint32_t>(programSize));
    // Each step runs only if the previous one succeeded; the flush surfaces write errors here.
    const bool written = CopyAll(programIn, out) && out.write(kTemplateMarker, kMarkerBytes) &&
                         CopyAll(templateIn, out) &&
                         out.write(reinterpret_cast<const char*>(trailer), sizeof trailer) &&
                         out.flush();
    if (!written) {
      out.close();
      fs::remove(partPath, ec);
      return fail("cannot read the inputs or write " + partPath.string());
    }
  }
  // rwxr-xr-x, set before the file takes the output's name.
  fs::permissions(partPath, fs::perms(0755), fs::perm_options::replace, ec);
  if (!ec) fs::rename(partPath, finalPath, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(partPath, ignored);
    return fail("cannot write " + output + ": " + ec.message());
  }
  return true;
}

}  // namespace corvale::core
