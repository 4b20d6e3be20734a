#include "core/formats/templateframe.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "core/foundation/bytes.h"

namespace corvale::core {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMarkerBytes = sizeof kTemplateMarker - 1;
constexpr std::size_t kCopyBlockBytes = std::size_t{1} << 20;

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
  return in.eof() && !in.bad();
}

}  // namespace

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
  if (marker + 2 * kMarkerBytes > size) return Fail(error, FrameError::NoFrame);
  char found[kMarkerBytes];
  if (!ReadAt(in, marker, found, sizeof found)) return Fail(error, FrameError::CannotRead);
  if (std::memcmp(found, kTemplateMarker, kMarkerBytes) != 0) {
    return Fail(error, FrameError::NoFrame);
  }

  std::vector<std::uint8_t> playerTemplate(size - marker - 2 * kMarkerBytes);
  if (!playerTemplate.empty() &&
      !ReadAt(in, marker + kMarkerBytes, playerTemplate.data(), playerTemplate.size())) {
    return Fail(error, FrameError::CannotRead);
  }
  return playerTemplate;
}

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
