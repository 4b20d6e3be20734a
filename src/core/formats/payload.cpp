/*
 * Packs files behind a program image as an installer payload and unpacks them again. BuildPayload
 * appends the self name, one deflated entry per file and a 12-byte trailer to the image.
 * ReadPayloadIndex walks those entries back from the trailer, checking every length against the
 * bytes before it. ExtractPayload reads the whole executable, indexes it before writing anything,
 * then writes the installed copy and each entry, inflated by InflateEntry, through WriteFreshFile.
 * Names must pass IsBareFileName on both sides, so every written path is the folder plus one plain
 * name.
 */
#include "core/formats/payload.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>

#include "core/foundation/bytes.h"
#include "core/foundation/cp1252.h"
#include "core/foundation/imageblock.h"

namespace corvale::core {

namespace fs = std::filesystem;

namespace {

// Length of "INSREADY" and "INSTSTAT" without their terminating NUL.
constexpr std::size_t kMarkerBytes = 8;
// Every length field is four bytes; larger values are refused up front because AppendU32's cast
// would silently drop the high bits.
constexpr std::uint64_t kMaxU32 = std::numeric_limits<std::uint32_t>::max();
// Output grows as the stream really yields bytes; a named length is never allocated up front.
constexpr std::size_t kFirstOutputBytes = std::size_t{1} << 16;

// Callers must already have checked value against kMaxU32.
void AppendU32(std::vector<std::uint8_t>& out, std::uint64_t value) {
  std::uint8_t word[4];
  StoreU32(word, static_cast<std::uint32_t>(value));
  out.insert(out.end(), word, word + 4);
}

void AppendText(std::vector<std::uint8_t>& out, std::string_view text) {
  out.insert(out.end(), text.begin(), text.end());
}

// A name fit for a message: control characters (a NUL among them) shown as '?'.
std::string Printable(std::string_view name) {
  // Converting first is harmless for the check below: bytes above 127 become UTF-8 sequences whose
  // bytes are all above 127.
  std::string shown = Cp1252ToUtf8(name);
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return "\"" + shown + "\"";
}

// Built only after inflateInit succeeds, so inflateEnd runs on every later return path and never
// on an uninitialised stream.
struct InflateGuard {
  z_stream* stream;
  ~InflateGuard() { inflateEnd(stream); }
};

// Decides the mode below: an ELF header or a "#!" line gets 0755, anything else 0644.
bool LooksExecutable(std::span<const std::uint8_t> content) {
  return (content.size() >= 4 && std::memcmp(content.data(),
                                             "\x7F"
                                             "ELF",
                                             4) == 0) ||
         (content.size() >= 2 && content[0] == '#' && content[1] == '!');
}

// Replaces whatever stands at path (a link is replaced, never followed) with head + tail.
bool WriteFreshFile(const fs::path& path, std::span<const std::uint8_t> head,
                    std::span<const std::uint8_t> tail, bool executable,
                    const std::function<void(const std::string&)>& onCreated, std::string& why) {
  std::error_code ec;
  // A missing path, or a failed lookup, gives a status for which exists is false, so nothing is
  // removed.
  const fs::file_status status = fs::symlink_status(path, ec);
  if (fs::is_directory(status)) {
    why = "a folder of that name is in the way";
    return false;
  }
  // Removing first also works for a program that is running, which cannot be rewritten.
  if (fs::exists(status) && !fs::remove(path, ec)) {
    why = ec.message();
    return false;
  }
  // "x" makes the open fail if anything reappeared at path after the removal, so an existing file
  // is never written through.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wbx"),
                                                       &std::fclose);
  if (!file) {
    why = std::strerror(errno);
    return false;
  }
  // Called before any content, so the caller learns of the file even when the writes below then
  // fail.
  if (onCreated) onCreated(path.string());
  const bool written = std::fwrite(head.data(), 1, head.size(), file.get()) == head.size() &&
                       std::fwrite(tail.data(), 1, tail.size(), file.get()) == tail.size();
  // fclose can fail while flushing buffered data, so its result counts too; release keeps the
  // unique_ptr from closing the file a second time.
  if (std::fclose(file.release()) != 0 || !written) {
    why = "the file could not be written completely";
    return false;
  }
  // A permission error is ignored through ec; the file stays written and true is returned.
  fs::permissions(path, fs::perms(executable ? 0755 : 0644), fs::perm_options::replace, ec);
  return true;
}

}  // namespace

bool IsBareFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The view is given length 4 so the NUL is part of the set; a plain literal would end at it.
  return name.find_first_of(std::string_view("/\\:\0", 4)) == std::string_view::npos;
}

std::optional<std::vector<std::uint8_t>> BuildPayload(std::span<const std::uint8_t> programImage,
                                                      std::string_view selfName,
                                                      const std::vector<PayloadFile>& files) {
  // All names and sizes are checked before any output is built, so a refusal never leaves a
  // partial payload.
  if (!IsBareFileName(selfName) || programImage.size() > kMaxU32) return std::nullopt;
  for (const PayloadFile& file : files) {
    if (!IsBareFileName(file.name) || file.name.size() > kMaxU32 || file.content.size() > kMaxU32) {
      return std::nullopt;
    }
  }

  std::vector<std::uint8_t> out(programImage.begin(), programImage.end());
  AppendU32(out, selfName.size());
  AppendText(out, selfName);
  for (const PayloadFile& file : files) {
    // compressBound gives the worst case; compress2 then lowers packed to the real stream length.
    uLongf packed = compressBound(static_cast<uLong>(file.content.size()));
    std::vector<std::uint8_t> zlibStream(packed);
    const std::uint8_t none = 0;
    // Empty content may have a null data(); a one-byte dummy gives zlib a valid pointer with
    // length 0.
    const Bytef* source = file.content.empty() ? &none : file.content.data();
    if (compress2(zlibStream.data(), &packed, source, static_cast<uLong>(file.content.size()),
                  Z_BEST_COMPRESSION) != Z_OK ||
        packed + 4 > kMaxU32) {
      return std::nullopt;
    }
    // Entry layout: stored length, name length, name, unpacked length, zlib stream. The stored
    // length counts the four-byte unpacked length plus the stream, exactly the span InflateEntry
    // takes.
    AppendU32(out, packed + 4);
    AppendU32(out, file.name.size());
    AppendText(out, file.name);
    AppendU32(out, file.content.size());
    out.insert(out.end(), zlibStream.begin(), zlibStream.begin() + static_cast<long>(packed));
  }
  // The trailer is the image length and the marker, 12 bytes. For a 1000-byte image it holds 1000,
  // and ReadPayloadIndex starts reading the self entry at offset 1000.
  AppendU32(out, programImage.size());
  AppendText(out, std::string_view(kPayloadReady, kMarkerBytes));
  return out;
}

std::string ReadTrailerMarker(const std::string& executable) {
  std::ifstream in(executable, std::ios::binary);
  if (!in) return {};
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < static_cast<std::streamoff>(kMarkerBytes)) return {};
  in.seekg(size - static_cast<std::streamoff>(kMarkerBytes));
  std::string marker(kMarkerBytes, '\0');
  if (!in.read(marker.data(), static_cast<std::streamsize>(marker.size()))) return {};
  return marker;
}

std::optional<std::vector<std::uint8_t>> InflateEntry(std::span<const std::uint8_t> stored) {
  // Keeping the packed part within four bytes also lets avail_in below take its whole size.
  if (stored.size() < 4 || stored.size() - 4 > kMaxU32) return std::nullopt;
  const std::size_t length = LoadU32(stored.data());
  const std::span<const std::uint8_t> packed = stored.subspan(4);
  // A length that packed could never inflate to at kMaxDeflateRatio is refused before anything is
  // allocated.
  if (static_cast<std::uint64_t>(length) >
      static_cast<std::uint64_t>(packed.size()) * kMaxDeflateRatio) {
    return std::nullopt;
  }

  z_stream z{};
  if (inflateInit(&z) != Z_OK) return std::nullopt;
  InflateGuard guard{&z};
  z.next_in = const_cast<Bytef*>(packed.data());
  z.avail_in = static_cast<uInt>(packed.size());

  std::vector<std::uint8_t> out;
  std::size_t produced = 0;
  for (;;) {
    // Output doubles as it fills, capped at length. For a length of 200000 the buffer goes 65536,
    // 131072, 200000.
    if (produced == out.size() && out.size() < length) {
      out.resize(std::min(length, std::max(kFirstOutputBytes, out.size() * 2)));
    }
    // Once all bytes are made, one spare byte catches a stream that would give more.
    std::uint8_t spare = 0;
    const bool full = produced == length;
    // avail_out is a uInt, so room is capped at UINT_MAX.
    const std::size_t room = full ? 1 : std::min<std::size_t>(out.size() - produced, UINT_MAX);
    z.next_out = full ? &spare : out.data() + produced;
    z.avail_out = static_cast<uInt>(room);
    const int result = inflate(&z, Z_NO_FLUSH);
    const std::size_t made = room - z.avail_out;
    // Any byte landing in spare means the stream is longer than the stated length.
    if (full && made > 0) return std::nullopt;
    produced += made;
    if (result == Z_STREAM_END) break;
    if (result != Z_OK) return std::nullopt;  // damaged, or cut short (Z_BUF_ERROR)
  }
  // Reaching Z_STREAM_END early leaves produced short of length, which is also refused.
  if (produced != length) return std::nullopt;
  return out;
}

std::optional<PayloadIndex> ReadPayloadIndex(std::span<const std::uint8_t> executable,
                                             std::string* error) {
  auto fail = [error](const std::string& why) -> std::optional<PayloadIndex> {
    if (error != nullptr) *error = why;
    return std::nullopt;
  };
  const std::uint64_t size = executable.size();
  // The size check comes first so the memcmp never reads before the start of the buffer.
  if (size < kPayloadTrailerBytes ||
      std::memcmp(executable.data() + size - kMarkerBytes, kPayloadReady, kMarkerBytes) != 0) {
    return fail("This program carries no files to install: it does not end in \"INSREADY\".");
  }
  const std::uint64_t end = size - kPayloadTrailerBytes;  // entries stop where the trailer starts
  PayloadIndex index;
  // The trailer's first word is the image length, which is also where the self entry starts.
  index.imageLength = LoadU32(executable.data() + end);
  std::uint64_t pos = index.imageLength;
  if (pos > end) return fail("The setup data is damaged: its start lies beyond its end.");

  // Bounds use end, not size, so the trailer is never read as part of an entry.
  auto readU32 = [&](std::uint32_t& value) {
    if (end - pos < 4) return false;
    value = LoadU32(executable.data() + pos);
    pos += 4;
    return true;
  };
  auto readName = [&](std::string& name) {
    std::uint32_t length = 0;
    // readU32 has already moved pos past the length word, so the name must fit in what remains
    // after it.
    if (!readU32(length) || length > end - pos) return false;
    name.assign(reinterpret_cast<const char*>(executable.data() + pos), length);
    pos += length;
    return true;
  };

  if (!readName(index.selfName)) {
    return fail("The setup data is damaged: the name of the setup program is cut short.");
  }
  if (!IsBareFileName(index.selfName)) {
    return fail("The setup data is damaged: " + Printable(index.selfName) +
                " is not a plain file name.");
  }
  // The first entry is always read; another only while more than the trailer and four bytes
  // remain, as the installer has always done.
  do {
    PayloadEntryInfo entry;
    const std::string number = std::to_string(index.entries.size() + 1);
    if (!readU32(entry.storedLength) || !readName(entry.name)) {
      return fail("The setup data is damaged: the head of file " + number + " is cut short.");
    }
    if (!IsBareFileName(entry.name)) {
      return fail("The setup data is damaged: file " + number + " is named " +
                  Printable(entry.name) + ", which is not a plain file name.");
    }
    // Fewer than four stored bytes could not hold the unpacked length InflateEntry reads.
    if (entry.storedLength < 4 || entry.storedLength > end - pos) {
      return fail("The setup data is damaged: the contents of " + Printable(entry.name) +
                  " are cut short.");
    }
    entry.offset = pos;
    pos += entry.storedLength;
    index.entries.push_back(std::move(entry));
  } while (pos + 16 < size);
  return index;
}

bool ExtractPayload(const std::string& executable, const std::string& destination,
                    const std::function<void(const std::string& path)>& onCreated,
                    std::string* error) {
  auto fail = [error](const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
  };
  std::ifstream in(executable, std::ios::binary);
  if (!in) return fail("Could not read " + executable + ".");
  // The whole executable is held in memory, since the index and the entries are read from one
  // buffer.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  // Reading to the end sets eofbit and failbit, so only bad() marks a real read error.
  if (in.bad()) return fail("Could not read " + executable + ".");

  // Everything is checked before the first file is written.
  std::string why;
  const std::optional<PayloadIndex> index = ReadPayloadIndex(bytes, &why);
  if (!index) return fail(why);

  const fs::path folder(destination);
  const std::span<const std::uint8_t> all(bytes);
  // The installed copy: the program image alone, ending in the uninstall marker.
  const std::span<const std::uint8_t> installed(
      reinterpret_cast<const std::uint8_t*>(kPayloadInstalled), kMarkerBytes);
  const fs::path selfPath = folder / Cp1252ToUtf8(index->selfName);
  // The installed copy is only the first imageLength bytes plus "INSTSTAT", so it carries no
  // payload.
  if (!WriteFreshFile(selfPath, all.first(index->imageLength), installed, true, onCreated, why)) {
    return fail("Could not create " + selfPath.string() + ": " + why);
  }

  for (const PayloadEntryInfo& entry : index->entries) {
    // ReadPayloadIndex checked that offset plus storedLength stays before the trailer, so this
    // subspan lies within bytes.
    const std::optional<std::vector<std::uint8_t>> content =
        InflateEntry(all.subspan(entry.offset, entry.storedLength));
    if (!content) {
      return fail("The setup data is damaged: " + Printable(entry.name) + " cannot be unpacked.");
    }
    const fs::path path = folder / Cp1252ToUtf8(entry.name);
    // Files written before a failing entry stay on disk; onCreated has already reported each of
    // them.
    if (!WriteFreshFile(path, *content, {}, LooksExecutable(*content), onCreated, why)) {
      return fail("Could not create " + path.string() + ": " + why);
    }
  }
  return true;
}

}  // namespace corvale::core
