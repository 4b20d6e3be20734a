/*
 * Reads a program file's version numbers and product or company name. It first looks for a
 * VersionResource block, found by scanning the mapped file for its tag. Failing that, the numbers
 * come from the package version text that sources.packageVersion returns, and the product name
 * comes from a desktop entry in the application folders. DefaultVersionSources builds those
 * sources from the XDG variables, and the overloads without sources rebuild them on every call.
 */
#include "platform/versioninfo.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/version.h"
#include "platform/programfiles_internal.h"

namespace corvale::platform {
namespace {

// Corvale's version block: compiled into every program that links this library, found in a
// program file by its tag, as a version resource is found in a Windows executable. The tag is
// only ever read from this record, so the scan cannot meet a second copy of it.
struct VersionResource {
  // The tag includes its terminating null: memmem compares all 24 bytes, so the null after the
  // text must match too.
  char tag[24];
  // The order is major, minor, release, build, and ReadVersionNumbers reads them back in that
  // order.
  std::int32_t numbers[4];
  // After a block is copied from a file, the last byte of each name is set to null, so a name read
  // from disc is always terminated and holds at most 31 characters.
  char productName[32];
  char companyName[32];
};
// gnu::used keeps the record in the object file although the code reads only its tag, so each
// linked program carries a block the scan can find.
[[gnu::used]] constexpr VersionResource kVersionResource{
    "CorvaleVersionBlock/1.0",
    {core::kVersionMajor, core::kVersionMinor, core::kVersionRelease, core::kVersionBuild},
    "Autorun Corvale",
    "Corvale"};

// True (with the block) when the file carries Corvale's version block.
bool FindVersionBlock(const std::string& hostPath, VersionResource* found) {
  const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool ok = false;
  // A file shorter than one block cannot hold one; this test also keeps an empty file away from
  // mmap.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
      info.st_size >= static_cast<off_t>(sizeof(VersionResource))) {
    const auto size = static_cast<std::size_t>(info.st_size);
    void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (map != MAP_FAILED) {
      const auto* bytes = static_cast<const char*>(map);
      // Only the first match is used: a tag too near the end of the file for a whole block counts
      // as no block, and no later match is tried.
      const void* hit = ::memmem(bytes, size, kVersionResource.tag, sizeof kVersionResource.tag);
      if (hit != nullptr) {
        const auto offset = static_cast<std::size_t>(static_cast<const char*>(hit) - bytes);
        if (size - offset >= sizeof(VersionResource)) {
          std::memcpy(found, hit, sizeof(VersionResource));
          found->productName[sizeof found->productName - 1] = 0;
          found->companyName[sizeof found->companyName - 1] = 0;
          ok = true;
        }
      }
      ::munmap(map, size);
    }
  }
  ::close(fd);
  return ok;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

std::string EnvOr(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != 0 ? std::string(value) : fallback;
}

}  // namespace

VersionSources DefaultVersionSources() {
  VersionSources sources;
  sources.packageVersion = detail::DebianPackageVersion;
  // With HOME unset or empty the fallback data folder becomes "//.local/share".
  const std::string home = EnvOr("HOME", "/");
  sources.applicationFolders.push_back(EnvOr("XDG_DATA_HOME", home + "/.local/share") +
                                       "/applications");
  const std::string dirs = EnvOr("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
  std::size_t start = 0;
  // The <= lets the text after the last colon be read; empty parts are skipped. For "/a::/b",
  // start 0 to colon 2 gives "/a", start 3 meets a colon at once and is skipped, and start 4 runs
  // to the end for "/b", then start 7 ends the loop.
  while (start <= dirs.size()) {
    const std::size_t colon = std::min(dirs.find(':', start), dirs.size());
    if (colon > start)
      sources.applicationFolders.push_back(dirs.substr(start, colon - start) + "/applications");
    start = colon + 1;
  }
  return sources;
}

// For "1:2.30-4", the epoch goes, then everything from the last dash, leaving "2.30", which gives
// 2, 30, 0, 0; "6+dfsg" gives 6, 0, 0, 0, and a fifth number is ignored.
std::optional<VersionNumbers> ParsePackageVersion(std::string_view version) {
  // [epoch:]upstream[-revision]
  const std::size_t colon = version.find(':');
  if (colon != std::string_view::npos) version.remove_prefix(colon + 1);
  const std::size_t dash = version.rfind('-');
  if (dash != std::string_view::npos) version = version.substr(0, dash);
  if (version.empty() || !std::isdigit(static_cast<unsigned char>(version.front()))) {
    return std::nullopt;
  }
  int parts[4] = {0, 0, 0, 0};
  const char* p = version.data();
  const char* end = version.data() + version.size();
  for (int i = 0; i < 4 && p < end && std::isdigit(static_cast<unsigned char>(*p)); ++i) {
    auto [next, error] = std::from_chars(p, end, parts[i]);
    // A number too large for an int rejects the whole version rather than being cut.
    if (error != std::errc()) return std::nullopt;
    p = next;
    if (p >= end || *p != '.') break;  // "6+dfsg", "1~rc2": the numbers end here
    ++p;
  }
  return VersionNumbers{parts[0], parts[1], parts[2], parts[3]};
}

// An unknown format yields an empty string, the same result GetVersionNumber gives for a file with
// no version.
std::string FormatVersion(const VersionNumbers& n, int format) {
  const auto s = [](int v) { return std::to_string(v); };
  switch (format) {
    case 1:
      return s(n.major) + "." + s(n.minor) + "." + s(n.release) + "." + s(n.build);
    case 2:
      return s(n.major);
    case 3:
      return s(n.major) + "." + s(n.minor);
    case 4:
      return s(n.minor);
    default:
      return {};
  }
}

std::optional<VersionNumbers> ReadVersionNumbers(const std::string& hostPath,
                                                 const VersionSources& sources) {
  VersionResource block{};
  // The block wins over the package version, so a program linking this library reports its
  // compiled numbers.
  if (FindVersionBlock(hostPath, &block)) {
    return VersionNumbers{block.numbers[0], block.numbers[1], block.numbers[2], block.numbers[3]};
  }
  if (!sources.packageVersion) return std::nullopt;
  const std::string text = sources.packageVersion(hostPath);
  if (text.empty()) return std::nullopt;
  return ParsePackageVersion(text);
}

std::string GetVersionNumber(const std::string& hostPath, int format, VersionNumbers* lastRead) {
  return GetVersionNumber(hostPath, format, DefaultVersionSources(), lastRead);
}

std::string GetVersionNumber(const std::string& hostPath, int format, const VersionSources& sources,
                             VersionNumbers* lastRead) {
  const auto numbers = ReadVersionNumbers(hostPath, sources);
  if (!numbers) return {};
  // lastRead is left untouched when no numbers are found.
  if (lastRead != nullptr) *lastRead = *numbers;
  return FormatVersion(*numbers, format);
}

// The cuts are matched case-insensitively in turn, each on the already shortened text: "Foo Viewer
// 2" becomes "Foo", and any name mentioning acrobat becomes "Adobe Acrobat" first.
std::string NormaliseProductName(std::string_view name) {
  std::string result(name);
  const std::string lower = Lower(result);
  if (lower.find("adobe reader") != std::string::npos ||
      lower.find("acrobat") != std::string::npos) {
    result = "Adobe Acrobat";
  }
  for (const char* cut : {" viewer", " reader", " version", " ver "}) {
    const std::size_t at = Lower(result).find(cut);
    if (at != std::string::npos) result.resize(at);
  }
  return result;
}

std::string GetVersionName(const std::string& hostPath, bool company) {
  return GetVersionName(hostPath, company, DefaultVersionSources());
}

std::string GetVersionName(const std::string& hostPath, bool company,
                           const VersionSources& sources) {
  VersionResource block{};
  if (FindVersionBlock(hostPath, &block)) {
    // Only the product name is normalised; the company name is returned as stored.
    return company ? std::string(block.companyName) : NormaliseProductName(block.productName);
  }
  // Desktop entries name a product but not its maker.
  if (company) return {};
  const auto entry = detail::FindDesktopEntryFor(hostPath, sources.applicationFolders);
  if (!entry) return {};
  // An entry whose name mentions "Operating System" is named by its comment instead.
  const bool system = entry->name.find("Operating System") != std::string::npos;
  return NormaliseProductName(system ? entry->comment : entry->name);
}

}  // namespace corvale::platform
