/*
 * Checks the installer payload format from both ends. BuildPayload appends zlib-packed files to a
 * program image, ReadPayloadIndex and InflateEntry read them back, and ExtractPayload writes them
 * into a folder. RawEntry and RawPayload lay out the same bytes by hand, so payloads the builder
 * refuses, such as unsafe names or broken streams, can still reach the readers. As RawPayload
 * writes it, a payload is the image, a length word and the setup's own name, the entries, then a
 * trailer holding the image length and the marker INSREADY. Tests that touch the disk use a
 * ScratchFolder, and the file counts they check prove what extraction left behind.
 */
#include "core/formats/payload.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_files.h"

namespace corvale::core {
namespace {

namespace fs = std::filesystem;
using namespace corvale::testing;

// Copies the characters as raw bytes, so a high character such as 0xFC keeps its value 252 rather
// than turning negative.
std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

std::vector<std::uint8_t> Pattern(std::size_t size, std::uint8_t seed) {
  std::vector<std::uint8_t> bytes(size);
  // Bytes vary unevenly with position and wrap past 255. For seed 1, byte 10 is 100 / 7 + 1 = 15.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>((i * i) / 7 + seed);
  return bytes;
}

// Every payload starts with this image: four header bytes, then 3000 patterned ones. kImage.size()
// is therefore 3004, and that is the offset the trailer records.
const std::vector<std::uint8_t> kImage = Concat({Bytes("\x7F"
                                                       "ELF"),
                                                 Pattern(3000, 1)});
// Extraction writes the image under this name in the destination, first among the created files.
constexpr const char* kSelfName = "Autorun Corvale Software Setup.exe";

std::vector<PayloadFile> ShippedFiles() {
  // The four files are a large executable, a small HTML page, an empty file and a name with one
  // high Windows-1252 byte. RoundTrip expects them back in this order.
  return {{"Autorun Corvale Menu Editor", Concat({Bytes("\x7F"
                                                        "ELF"),
                                                  Pattern(20000, 2)})},
          {"Autorun Corvale Help.html", Bytes("<html>help</html>")},
          {"Empty.txt", {}},
          {"Men\xFC.txt", Bytes("Windows-1252 name")}};
}

// Stored bytes made with zlib itself: the unpacked length, then the stream.
std::vector<std::uint8_t> Stored(const std::vector<std::uint8_t>& content, int level = 9) {
  // compressBound gives the worst-case packed size, so the buffer fits any result. compress2 then
  // lowers packed to the real length, which resize keeps.
  uLongf packed = compressBound(static_cast<uLong>(content.size()));
  std::vector<std::uint8_t> stream(packed);
  // A one-byte dummy gives zlib a real address when content is empty, because data() of an empty
  // vector may be null.
  const std::uint8_t none = 0;
  compress2(stream.data(), &packed, content.empty() ? &none : content.data(),
            static_cast<uLong>(content.size()), level);
  stream.resize(packed);
  return Concat({Le32(static_cast<std::int64_t>(content.size())), stream});
}

// An entry as a packer writes it, for payloads the builder refuses to make.
std::vector<std::uint8_t> RawEntry(std::string_view name, const std::vector<std::uint8_t>& stored) {
  // One entry is laid out as the stored length, the name length, the name bytes, then the stored
  // bytes, which begin with their own unpacked length word.
  return Concat({Le32(static_cast<std::int64_t>(stored.size())),
                 Le32(static_cast<std::int64_t>(name.size())), Bytes(name), stored});
}

// Names are written exactly as given, so unsafe self or entry names reach the reader unchanged.
std::vector<std::uint8_t> RawPayload(std::string_view selfName,
                                     const std::vector<std::vector<std::uint8_t>>& entries) {
  std::vector<std::uint8_t> file =
      Concat({kImage, Le32(static_cast<std::int64_t>(selfName.size())), Bytes(selfName)});
  for (const auto& entry : entries) file = Concat({file, entry});
  // The trailer holds the offset where the payload begins, which equals the image length, followed
  // by the ready marker.
  return Concat({file, Le32(static_cast<std::int64_t>(kImage.size())), Bytes("INSREADY")});
}

std::vector<std::uint8_t> StoredOf(const std::vector<std::uint8_t>& payload,
                                   const PayloadEntryInfo& entry) {
  // Slices one entry's stored bytes using the offset and length the index reports. The caller must
  // pass values that lie inside payload.
  return {payload.begin() + static_cast<long>(entry.offset),
          payload.begin() + static_cast<long>(entry.offset + entry.storedLength)};
}

std::size_t FileCount(const fs::path& folder) {
  // Counts only the entries directly inside folder, not those in subfolders.
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Names that could reach outside the destination folder.
std::vector<std::string_view> UnsafeNames() {
  // The last name needs its explicit length of 3, because building it from the C string would stop
  // at the NUL and leave just x.
  return {"../x", "a/b", "C:x", "a\\b", "", "..", ".", "C:", "/abs", std::string_view("x\0y", 3)};
}

TEST(PayloadTest, BareFileNames) {
  // Dots inside or at the start of a name, and a lone high byte, are all allowed as bare names.
  for (std::string_view name : std::initializer_list<std::string_view>{
           "Setup", "Autorun Corvale Help.html", "a..b", ".hidden", "\xFC"}) {
    EXPECT_TRUE(IsBareFileName(name)) << name;
  }
  for (std::string_view name : UnsafeNames()) {
    EXPECT_FALSE(IsBareFileName(name)) << name;
  }
}

// Build, extract, compare byte for byte; the installed copy ends in "INSTSTAT".
TEST(PayloadTest, RoundTripReproducesEveryFile) {
  ScratchFolder folder;
  const auto payload = BuildPayload(kImage, kSelfName, ShippedFiles());
  ASSERT_TRUE(payload.has_value());
  const fs::path setup = folder.path() / "setup";
  const fs::path destination = folder.path() / "installed";
  fs::create_directories(destination);
  PutFileBytes(setup, *payload);
  // The built file carries the ready marker at its end before anything is extracted.
  EXPECT_EQ(ReadTrailerMarker(setup.string()), "INSREADY");

  const auto index = ReadPayloadIndex(*payload);
  ASSERT_TRUE(index.has_value());
  EXPECT_EQ(index->imageLength, kImage.size());
  EXPECT_EQ(index->selfName, kSelfName);
  ASSERT_EQ(index->entries.size(), ShippedFiles().size());
  for (const auto& entry : index->entries) {
    // Stored bytes open with the four-byte unpacked length, so the zlib header sits at indices 4
    // and 5.
    const auto stored = StoredOf(*payload, entry);
    EXPECT_EQ(stored[4], 0x78);  // zlib at the best level
    EXPECT_EQ(stored[5], 0xDA);
  }

  // The first pass extracts into an empty folder. The second meets the spoiled copies and the link
  // planted at the end of the first pass.
  for (int pass = 0; pass < 2; ++pass) {  // the second pass replaces every file
    SCOPED_TRACE(pass);
    std::vector<std::string> created;
    std::string error;
    // The callback sees the setup copy first, then each entry in payload order, and each file
    // already exists at size zero when it fires.
    ASSERT_TRUE(ExtractPayload(
        setup.string(), destination.string(),
        [&](const std::string& path) {
          EXPECT_EQ(fs::file_size(path), 0u);  // before its content
          created.push_back(fs::path(path).filename().string());
        },
        &error))
        << error;
    // The last name is the UTF-8 form of the single Windows-1252 byte stored in the payload, so
    // names are converted on the way out.
    const std::vector<std::string> expectedNames = {kSelfName, "Autorun Corvale Menu Editor",
                                                    "Autorun Corvale Help.html", "Empty.txt",
                                                    "Men\xC3\xBC.txt"};
    EXPECT_EQ(created, expectedNames);
    // The installed setup copy is the image alone plus INSTSTAT: the entries and the INSREADY
    // trailer are not copied.
    EXPECT_EQ(FileBytes(destination / kSelfName), Concat({kImage, Bytes("INSTSTAT")}));
    EXPECT_EQ(ReadTrailerMarker((destination / kSelfName).string()), "INSTSTAT");
    const auto files = ShippedFiles();
    for (std::size_t i = 0; i < files.size(); ++i) {
      EXPECT_EQ(FileBytes(destination / expectedNames[i + 1]), files[i].content);
    }
    // Both the setup copy and the first shipped file, whose bytes open like the image, must come
    // out executable for their owner.
    EXPECT_NE(fs::status(destination / kSelfName).permissions() & fs::perms::owner_exec,
              fs::perms::none);
    EXPECT_NE(fs::status(destination / expectedNames[1]).permissions() & fs::perms::owner_exec,
              fs::perms::none);
    // Exactly five files are present, so extraction leaves nothing extra behind.
    EXPECT_EQ(FileCount(destination), 5u);
    // Spoil the copies, and put a link where one file goes: it is replaced, not followed.
    PutFileBytes(destination / "Empty.txt", Bytes("stale"));
    // outside sits beside the destination. It must still hold keep after the second pass, which
    // shows the link was removed rather than written through.
    PutFileBytes(folder.path() / "outside", Bytes("keep"));
    fs::remove(destination / "Autorun Corvale Help.html");
    fs::create_symlink(folder.path() / "outside", destination / "Autorun Corvale Help.html");
  }
  EXPECT_EQ(FileBytes(folder.path() / "outside"), Bytes("keep"));
}

// Names that would reach outside the destination stop the extraction before anything exists.
TEST(PayloadTest, CraftedNamesAreRefusedBeforeAnythingIsWritten) {
  // The valid first entry means a check made only after writing would leave good.txt behind, which
  // the counts below would catch.
  const auto good = RawEntry("good.txt", Stored(Bytes("fine")));
  for (std::string_view name : UnsafeNames()) {
    SCOPED_TRACE(std::string(name));
    std::vector<PayloadFile> files = {{"good.txt", Bytes("fine")}, {std::string(name), {}}};
    EXPECT_FALSE(BuildPayload(kImage, kSelfName, files).has_value());

    // The unsafe name is tried in two places: as an entry after the good one, and as the setup's
    // own name.
    const auto asEntry = RawPayload(kSelfName, {good, RawEntry(name, Stored({}))});
    const auto asSelf = RawPayload(name, {good});
    for (const auto& payload : {asEntry, asSelf}) {
      ScratchFolder folder;
      // Nesting the destination two deep lets the counts show nothing escaped upward. inner stays
      // empty, dest holds only inner, and the scratch folder holds only dest and setup.
      const fs::path destination = folder.path() / "dest" / "inner";
      fs::create_directories(destination);
      PutFileBytes(folder.path() / "setup", payload);
      std::string error;
      EXPECT_FALSE(ExtractPayload((folder.path() / "setup").string(), destination.string(), nullptr,
                                  &error));
      EXPECT_FALSE(error.empty());
      EXPECT_EQ(FileCount(destination), 0u);
      EXPECT_EQ(FileCount(folder.path() / "dest"), 1u);
      EXPECT_EQ(FileCount(folder.path()), 2u);
    }
  }
}

TEST(PayloadTest, InflateEntryGivesExactlyTheNamedLength) {
  const auto content = Pattern(5000, 9);
  const auto good = Stored(content);
  auto withLength = [&](std::int64_t length) {
    auto stored = good;
    const auto word = Le32(length);
    // Only the leading unpacked-length word is overwritten and the zlib stream stays intact, so a
    // length mismatch alone must cause failure.
    std::copy(word.begin(), word.end(), stored.begin());
    return stored;
  };
  auto damaged = good;
  // Flipping bits halfway through the stream must make inflating fail somewhere, whether in the
  // data or at its end.
  damaged[good.size() / 2] ^= 0x55;
  // Dropping the last six bytes leaves a stream that never completes.
  const auto cut = std::vector<std::uint8_t>(good.begin(), good.end() - 6);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> stored;
    bool ok;
  };
  // The length word must equal the inflated size exactly, neither one short nor one over. A bare
  // length word with no stream, or fewer than four bytes, is not an entry.
  const std::vector<Case> cases = {
      {"as built", good, true},
      {"empty content", Stored({}), true},
      {"other zlib level", Stored(content, 1), true},
      {"length one short", withLength(4999), false},
      {"length one more", withLength(5001), false},
      {"length no stream could reach", withLength(0xFFFFFFFF), false},
      {"damaged stream", damaged, false},
      {"cut short", cut, false},
      {"length word only", Le32(0), false},
      {"three bytes", {1, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto inflated = InflateEntry(c.stored);
    EXPECT_EQ(inflated.has_value(), c.ok);
  }
  EXPECT_EQ(*InflateEntry(good), content);
  EXPECT_TRUE(InflateEntry(Stored({}))->empty());
}

TEST(PayloadTest, DamagedEntryStopsWithItsName) {
  ScratchFolder folder;
  auto broken = Stored(Pattern(4000, 5));
  // Byte 20 lies inside the zlib stream, past the length word and header, so the damage is found
  // only while inflating.
  broken[20] ^= 0xFF;
  PutFileBytes(folder.path() / "setup",
               RawPayload(kSelfName, {RawEntry("first.txt", Stored(Bytes("one"))),
                                      RawEntry("broken.bin", broken),
                                      RawEntry("third.txt", Stored(Bytes("three")))}));
  fs::create_directories(folder.path() / "dest");
  std::string error;
  // Extraction stops at the broken entry. The earlier file stays whole, the broken one is not left
  // half-written, and the later one is never created.
  EXPECT_FALSE(ExtractPayload((folder.path() / "setup").string(), (folder.path() / "dest").string(),
                              nullptr, &error));
  EXPECT_NE(error.find("broken.bin"), std::string::npos) << error;
  EXPECT_EQ(FileBytes(folder.path() / "dest" / "first.txt"), Bytes("one"));
  EXPECT_FALSE(fs::exists(folder.path() / "dest" / "broken.bin"));
  EXPECT_FALSE(fs::exists(folder.path() / "dest" / "third.txt"));
}

TEST(PayloadTest, FilesWithoutAPayloadAreRefused) {
  ScratchFolder folder;
  const auto payload = *BuildPayload(kImage, kSelfName, ShippedFiles());
  const fs::path destination = folder.path() / "dest";
  fs::create_directories(destination);
  const fs::path installedCopy = folder.path() / "copy";
  PutFileBytes(installedCopy, Concat({kImage, Bytes("INSTSTAT")}));
  // None of these has a usable trailer: an installed copy ending in INSTSTAT, nothing at all, the
  // marker with no offset word, four text bytes as the offset, or an offset far past the start of
  // the file.
  const std::vector<std::vector<std::uint8_t>> files = {
      Concat({kImage, Bytes("INSTSTAT")}),
      {},
      Bytes("INSREADY"),
      Bytes("xxxxINSREADY"),
      Concat({Le32(0xFFFFFFF0), Bytes("INSREADY")})};
  for (const auto& bytes : files) {
    PutFileBytes(installedCopy, bytes);
    std::string error;
    EXPECT_FALSE(ExtractPayload(installedCopy.string(), destination.string(), nullptr, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(FileCount(destination), 0u);
  }
  // A missing file and one too short to hold a marker both give an empty string rather than an
  // error.
  EXPECT_EQ(ReadTrailerMarker((folder.path() / "absent").string()), "");
  PutFileBytes(installedCopy, Bytes("short"));
  EXPECT_EQ(ReadTrailerMarker(installedCopy.string()), "");
  // The error argument may be omitted.
  EXPECT_FALSE(ExtractPayload((folder.path() / "absent").string(), destination.string(), nullptr));
}

// Every cut of the payload (trailer kept) and every trailer offset: a clean error, or entries
// that are a prefix of the real ones and inflate to their contents.
TEST(PayloadTest, TruncatedPayloadsAndStrayTrailersFailCleanly) {
  const auto files = ShippedFiles();
  const auto payload = *BuildPayload(kImage, kSelfName, files);
  // The trailer starts at payloadEnd. Each cut below keeps the trailer but drops payload bytes
  // before it.
  const std::size_t payloadEnd = payload.size() - kPayloadTrailerBytes;
  const auto trailer =
      std::vector<std::uint8_t>(payload.begin() + static_cast<long>(payloadEnd), payload.end());
  // Whatever is read stays inside the file, and a refusal says why.
  auto read = [](const std::vector<std::uint8_t>& bytes) {
    std::string error;
    auto index = ReadPayloadIndex(bytes, &error);
    // An index always comes with an empty error, and a missing index always comes with a reason.
    EXPECT_EQ(index.has_value(), error.empty());
    for (const auto& entry : index ? index->entries : std::vector<PayloadEntryInfo>{}) {
      // No entry may reach into the trailer, however the bytes were cut.
      EXPECT_LE(entry.offset + entry.storedLength, bytes.size() - kPayloadTrailerBytes);
    }
    return index;
  };
  for (std::size_t cut = 0; cut < payloadEnd; ++cut) {
    SCOPED_TRACE(cut);
    const auto bytes = Concat(
        {std::vector<std::uint8_t>(payload.begin(), payload.begin() + static_cast<long>(cut)),
         trailer});
    const auto index = read(bytes);
    if (!index) continue;
    // Cut right after an entry: the entries before it are whole.
    ASSERT_LT(index->entries.size(), files.size());
    for (std::size_t i = 0; i < index->entries.size(); ++i) {
      EXPECT_EQ(InflateEntry(StoredOf(bytes, index->entries[i])), files[i].content);
    }
  }
  // The offsets tried point at the file's start, one byte in, far past the end, at the trailer
  // itself and three bytes before it. Each must be refused.
  for (std::int64_t offset :
       {std::int64_t{0}, std::int64_t{1}, std::int64_t{0xFFFFFFFF},
        static_cast<std::int64_t>(payloadEnd), static_cast<std::int64_t>(payloadEnd) - 3}) {
    SCOPED_TRACE(offset);
    auto bytes = payload;
    const auto word = Le32(offset);
    std::copy(word.begin(), word.end(), bytes.begin() + static_cast<long>(payloadEnd));
    EXPECT_FALSE(read(bytes).has_value());
  }
}

}  // namespace
}  // namespace corvale::core
