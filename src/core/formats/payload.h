#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The installer's payload: program image, self entry, file entries, and a 12-byte trailer
// (offset of the payload, "INSREADY"). An installed copy ends in "INSTSTAT" instead.
namespace corvale::core {

inline constexpr char kPayloadReady[] = "INSREADY";
inline constexpr char kPayloadInstalled[] = "INSTSTAT";
inline constexpr std::size_t kPayloadTrailerBytes = 12;

struct PayloadFile {
  std::string name;  // bare file name, Windows-1252 bytes
  std::vector<std::uint8_t> content;
};

// True for a bare file name: not empty, no "/", "\", ":", NUL, and not "." or "..".
bool IsBareFileName(std::string_view name);

// program image + self entry + one entry per file (deflated at the best level) + trailer.
// Refuses (nothing) a name that is not bare.
std::optional<std::vector<std::uint8_t>> BuildPayload(std::span<const std::uint8_t> programImage,
                                                      std::string_view selfName,
                                                      const std::vector<PayloadFile>& files);

// The last 8 bytes of the file as text (empty when it is shorter or unreadable).
std::string ReadTrailerMarker(const std::string& executable);

// Four bytes of unpacked length, then a zlib stream giving exactly that many bytes. Nothing when
// the stream is damaged, gives another length, or names a length it could never inflate to.
std::optional<std::vector<std::uint8_t>> InflateEntry(std::span<const std::uint8_t> stored);

struct PayloadEntryInfo {
  std::string name;
  std::uint32_t storedLength = 0;
  std::uint64_t offset = 0;  // of the stored bytes in the executable
};

// The self entry's name and the file entries of a payload, without inflating; for listing and
// for checking a payload before anything is written.
struct PayloadIndex {
  std::uint32_t imageLength = 0;  // A
  std::string selfName;
  std::vector<PayloadEntryInfo> entries;
};
// Every length is checked against the bytes left before the trailer and every name must be bare;
// error says what is wrong.
std::optional<PayloadIndex> ReadPayloadIndex(std::span<const std::uint8_t> executable,
                                             std::string* error = nullptr);

// Writes the installed copy (image + "INSTSTAT") and every file entry into destination (a host
// folder). onCreated is called for each file as soon as it exists, before its content is
// written. Stops at the first damaged entry or unsafe name, before writing it; error says why.
bool ExtractPayload(const std::string& executable, const std::string& destination,
                    const std::function<void(const std::string& path)>& onCreated,
                    std::string* error = nullptr);

}  // namespace corvale::core
