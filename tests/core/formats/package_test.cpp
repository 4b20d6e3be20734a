/*
 * Tests the menu package: a player template, an 18-byte head starting "FPAK" with the entry count
 * in its last byte, 260-byte rows (a 256-byte space-padded name and a 32-bit offset), the menus'
 * contents, and a 4-byte trailer. Stored offsets and the trailer are one larger than the true
 * offsets. The fixture builds out/Menu through WritePackageFromTemplate and checks that the target
 * keeps its old bytes until CloseMenuStream puts the new file in place. PackageIndex then reads
 * the table back. The tests cover lookups, refusals, damaged files, overwrite prompts, failed
 * source reads and building from the editor's frame.
 */
#include "core/formats/package.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/formats/templateframe.h"
#include "support/scripted_prompter.h"
#include "support/temp_files.h"

namespace corvale::core {
namespace {

namespace fs = std::filesystem;
using namespace corvale::testing;

// The caption every message in these tests must carry.
constexpr const char* kCaption = "Autorun Corvale";

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Deterministic filler, the low byte of i*7+3: byte 0 is 3, byte 1 is 10, byte 37 is 262, giving
// 6. Template bytes can then be told apart from zeros.
std::vector<std::uint8_t> PlayerTemplate(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return bytes;
}

// Little-endian 32-bit read; offset + 3 must lie inside the vector.
std::uint32_t U32At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  return static_cast<std::uint32_t>(bytes[offset] | bytes[offset + 1] << 8 |
                                    bytes[offset + 2] << 16 | bytes[offset + 3] << 24);
}

// A package put together byte by byte, for tables the writer would never make.
std::vector<std::uint8_t> HandPackage(const std::vector<std::uint8_t>& playerTemplate,
                                      std::uint8_t countByte,
                                      const std::vector<std::pair<std::string, std::int64_t>>& rows,
                                      const std::vector<std::uint8_t>& contents = {}) {
  // The count byte is written as given, whatever the number of rows, so tests can make tables
  // whose count and rows disagree.
  std::vector<std::uint8_t> file = Concat(
      {playerTemplate, Bytes("FPAK"), {2, 0, 0}, {4, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0}, {countByte}});
  for (const auto& [name, stored] : rows) {
    std::string row = name;
    // Longer names are cut to kPackageNameBytes and shorter ones padded with spaces, as the writer
    // lays rows out.
    row.resize(kPackageNameBytes, ' ');
    // Stored offsets are written raw, without the +1 the writer adds.
    file = Concat({file, Bytes(row), Le32(stored)});
  }
  // The trailer is the template size plus one, the value a true package would hold.
  return Concat({file, contents, Le32(static_cast<std::int64_t>(playerTemplate.size()) + 1)});
}

class PackageTest : public ::testing::Test {
 protected:
  // out must exist before a build so that OutFileCount can list it, even when nothing is written.
  PackageTest() { fs::create_directories(folder_.path() / "out"); }

  // Writes content to src/relative, creating any subfolders, and returns the path as a string for
  // the sources list.
  std::string Source(const std::string& relative, std::string_view content) {
    const fs::path path = folder_.path() / "src" / relative;
    fs::create_directories(path.parent_path());
    PutFileBytes(path, Bytes(content));
    return path.string();
  }

  std::string Out() const { return (folder_.path() / "out").string(); }
  fs::path Target() const { return folder_.path() / "out" / "Menu"; }
  // nullopt stands for a missing target, so Build can compare "absent before" with "absent after".
  std::optional<std::vector<std::uint8_t>> TargetBytes() const {
    if (!fs::exists(Target())) return std::nullopt;
    return FileBytes(Target());
  }
  std::size_t OutFileCount() const {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(folder_.path() / "out"), fs::directory_iterator()));
  }

  // Builds out/Menu; true when the package was written and put in place.
  bool Build(const std::vector<std::uint8_t>& playerTemplate,
             const std::vector<std::string>& sources) {
    // Taken before writing, so the check below can prove the target is not touched until the
    // stream is closed.
    const auto before = TargetBytes();
    MenuStream stream(prompter_, kCaption);
    WritePackageFromTemplate(stream, playerTemplate, sources, Out(), "Menu");
    // Whatever happens, the target is the old one until the caller closes the stream.
    EXPECT_EQ(TargetBytes(), before);
    // On an error the stream must already be closed, and the build counts as failed. Otherwise
    // CloseMenuStream decides success by putting the file in place.
    if (stream.LoadError()) {
      EXPECT_FALSE(stream.IsOpen());
      return false;
    }
    return stream.CloseMenuStream();
  }

  // Reading the index must succeed and must close the stream it opened.
  PackageIndex ReadIndex(MenuStream& stream) {
    PackageIndex index;
    EXPECT_TRUE(index.ReadPackageIndex(stream, Target().string()));
    EXPECT_FALSE(stream.IsOpen());
    return index;
  }

  ScratchFolder folder_;
  ScriptedPrompter prompter_;
};

// The layout for 0, 1 and 3 menus: head at L, table at L + 19, contents after the 260-byte rows,
// every stored offset and the trailer one larger than the true offsets.
TEST_F(PackageTest, LayoutAndOffsetsForSeveralCounts) {
  // The cases hold 0, 1 and 3 menus. The empty second menu in the last case makes a zero-length
  // entry that shares its offset with the next one.
  const std::vector<std::vector<std::string>> contentsPerCase = {
      {}, {"menu one"}, {"first menu", "", "third, a little longer"}};
  const auto playerTemplate = PlayerTemplate(1000);
  const std::size_t L = playerTemplate.size();
  for (const auto& contents : contentsPerCase) {
    SCOPED_TRACE(contents.size());
    std::vector<std::string> sources;
    for (std::size_t i = 0; i < contents.size(); ++i) {
      sources.push_back(Source("Menu" + std::to_string(i) + ".mnu", contents[i]));
    }
    // From the second case on, out/Menu exists, so the overwrite question must be answered Yes.
    if (fs::exists(Target())) prompter_.Answer(MessageAnswer::Yes);  // the previous case's
    ASSERT_TRUE(Build(playerTemplate, sources));
    const auto file = FileBytes(Target());

    // The head is 18 bytes, so the count byte sits at L + 18 and the table at L + 19.
    const auto head = Concat({Bytes("FPAK"), {2, 0, 0, 4, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0}});
    ASSERT_TRUE(std::equal(playerTemplate.begin(), playerTemplate.end(), file.begin()));
    ASSERT_TRUE(std::equal(head.begin(), head.end(), file.begin() + L));
    EXPECT_EQ(file[L + 18], contents.size());

    // With L = 1000 and three menus, contents start at 1000 + 19 + 780 = 1799 (stored 1800). The
    // 10-byte "first menu" moves the next entry to 1809 (stored 1810), the empty one leaves it
    // there, and the 22-byte third ends at 1831. The file is then 1835 bytes, with trailer 1001.
    std::size_t contentAt = L + 19 + 260 * contents.size();
    for (std::size_t i = 0; i < contents.size(); ++i) {
      const std::size_t row = L + 19 + 260 * i;
      std::string name = "Menu" + std::to_string(i) + ".mnu";
      name.resize(256, ' ');
      EXPECT_EQ(std::string(file.begin() + row, file.begin() + row + 256), name);
      EXPECT_EQ(U32At(file, row + 256), contentAt + 1);
      EXPECT_EQ(
          std::string(file.begin() + contentAt, file.begin() + contentAt + contents[i].size()),
          contents[i]);
      contentAt += contents[i].size();
    }
    EXPECT_EQ(file.size(), contentAt + 4);
    EXPECT_EQ(U32At(file, file.size() - 4), L + 1);
    // The built package must be executable by its owner.
    EXPECT_NE(fs::status(Target()).permissions() & fs::perms::owner_exec, fs::perms::none);
  }
}

TEST_F(PackageTest, OneMenuMatchesTheDocumentedOffsets) {
  const auto playerTemplate = PlayerTemplate(4096);
  // The empty string in the sources adds no row, as the count of 1 below shows.
  ASSERT_TRUE(Build(playerTemplate, {Source("Start.mnu", "MENU"), ""}));
  const auto file = FileBytes(Target());
  const std::size_t L = 4096;
  // The offset field is at L + 19 + 256. It holds L + 280, one past the true start L + 279 = L +
  // 19 + 260.
  EXPECT_EQ(U32At(file, L + 19 + 256), L + 280);
  EXPECT_EQ(std::string(file.begin() + L + 279, file.begin() + L + 283), "MENU");
  EXPECT_EQ(U32At(file, file.size() - 4), L + 1);

  MenuStream stream(prompter_, kCaption);
  const PackageIndex index = ReadIndex(stream);
  ASSERT_EQ(index.Count(), 1);
  // Base is the trailer less one, and Offset is the stored value less one.
  EXPECT_EQ(index.Base(), static_cast<std::int64_t>(L));
  EXPECT_EQ(index.Offset(0), static_cast<std::int64_t>(L + 279));
  // Name is the lower-cased form used for look-ups, while StoredName keeps the row as written.
  EXPECT_EQ(index.Name(0), "start.mnu");
  EXPECT_EQ(index.StoredName(0), "Start.mnu");
}

// Names are stored without folders, so equal names address the first of them; the request is
// lower-cased, the stored names trimmed and lower-cased.
TEST_F(PackageTest, LookupFindsFirstMatchWithoutRegardToCase) {
  // Two sources share a file name in different folders. The third has a UTF-8 name that the table
  // must store as single bytes.
  ASSERT_TRUE(Build(PlayerTemplate(300),
                    {Source("a/Sub.MNU", "first sub"), Source("b/sub.mnu", "second sub"),
                     Source("\xC3\x89t\xC3\xA9.mnu", "summer")}));
  MenuStream stream(prompter_, kCaption);
  const PackageIndex index = ReadIndex(stream);
  ASSERT_EQ(index.Count(), 3);
  EXPECT_EQ(index.StoredName(2), "\xC9t\xE9.mnu");  // Windows-1252 in the table

  struct Case {
    std::string request;
    std::string content;
  };
  // Both case forms of "sub.mnu" reach the first stored entry. The last two requests are the third
  // name in Windows-1252, in upper and lower case.
  const std::vector<Case> cases = {{"SUB.mnu", "first sub"},
                                   {"sub.mnu", "first sub"},
                                   {"\xC9T\xC9.MNU", "summer"},
                                   {"\xE9t\xE9.mnu", "summer"}};
  // FindPackageEntry moves an open stream, so the file is opened once for every look-up.
  ASSERT_TRUE(stream.OpenMenuStream(Target().string(), "", StreamMode::Read, false));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    EXPECT_TRUE(index.PackageHasEntry(c.request));
    ASSERT_TRUE(index.FindPackageEntry(stream, c.request));
    std::string read(c.content.size(), '\0');
    // Reads from the entry's start the bytes that were packed for it.
    stream.ReadBytes(read.data(), read.size());
    EXPECT_EQ(read, c.content);
  }
  EXPECT_FALSE(stream.LoadError());
  EXPECT_TRUE(prompter_.shown.empty());
}

// The stored name is 10 characters plus 246 spaces, filling the 256-byte field.
TEST_F(PackageTest, PaddedNameIsFoundAndUntrimmedRequestIsNot) {
  const auto playerTemplate = PlayerTemplate(64);
  // 64 + 19 + 260 = 343, the true start of the only entry; its row stores 344.
  const std::int64_t contentAt = 64 + 19 + 260;
  PutFileBytes(Target(), HandPackage(playerTemplate, 1,
                                     {{"Sample.mnu" + std::string(246, ' '), contentAt + 1}},
                                     Bytes("sample")));
  MenuStream stream(prompter_, kCaption);
  const PackageIndex index = ReadIndex(stream);
  EXPECT_TRUE(index.PackageHasEntry("SAMPLE.MNU"));
  // Requests are not trimmed, so a trailing space prevents a match.
  EXPECT_FALSE(index.PackageHasEntry("Sample.mnu "));
  EXPECT_FALSE(index.PackageHasEntry(""));

  ASSERT_TRUE(stream.OpenMenuStream(Target().string(), "", StreamMode::Read, false));
  ASSERT_TRUE(index.FindPackageEntry(stream, "SAMPLE.MNU"));
  // A found entry leaves the stream at the stored offset less one.
  EXPECT_EQ(stream.Position(), contentAt);

  // Not found: a warning naming the request (shown as UTF-8), flag set, stream unmoved.
  stream.Seek(10);
  // A miss shows a warning, sets the load flag, and puts the stream back at 10.
  EXPECT_FALSE(index.FindPackageEntry(stream, "Caf\xE9.mnu"));
  EXPECT_TRUE(stream.LoadError());
  EXPECT_EQ(stream.Position(), 10);
  ASSERT_EQ(prompter_.shown.size(), 1u);
  EXPECT_EQ(prompter_.shown[0].text,
            std::string("Could not locate specified package:\r\rCaf\xC3\xA9.mnu"));
  EXPECT_EQ(prompter_.shown[0].kind, MessageKind::Warning);
  EXPECT_EQ(prompter_.shown[0].buttons, MessageButtons::Ok);
  EXPECT_EQ(prompter_.shown[0].caption, kCaption);
}

// A player without a package, and trailers that point anywhere.
TEST_F(PackageTest, FilesWithoutAPackageAreRefusedWithThePlayersMessages) {
  // Each file ends in a trailer. The bare template is 200 bytes, so size - 4 is 200.
  const auto bare = PlayerTemplate(200);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> file;
    const char* message;
  };
  // A trailer of 0 or 1 gives an offset below 1. A trailer of 202 gives offset 201, past size - 4.
  // Both count as invalid addresses. Trailer 51 (offset 50, inside the template) and trailer 201
  // (offset 200, the trailer itself) point inside the file but find no package there.
  const std::vector<Case> cases = {
      {"shorter than a trailer", {1, 2, 3}, kInvalidMenuAddress},
      {"trailer 0", Concat({bare, Le32(0)}), kInvalidMenuAddress},
      {"trailer 1 (offset 0)", Concat({bare, Le32(1)}), kInvalidMenuAddress},
      {"beyond size - 4", Concat({bare, Le32(202)}), kInvalidMenuAddress},
      {"far beyond", Concat({bare, Le32(0xFFFFFFFF)}), kInvalidMenuAddress},
      {"inside the template", Concat({bare, Le32(51)}), kNoPackedFiles},
      {"at size - 4", Concat({bare, Le32(201)}), kNoPackedFiles},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PutFileBytes(Target(), c.file);
    prompter_.shown.clear();
    MenuStream stream(prompter_, kCaption);
    PackageIndex index;
    // Every refusal leaves the index empty, sets the flag, closes the stream and shows one Error.
    EXPECT_FALSE(index.ReadPackageIndex(stream, Target().string()));
    EXPECT_TRUE(stream.LoadError());
    EXPECT_FALSE(stream.IsOpen());
    EXPECT_EQ(index.Count(), 0);
    ASSERT_EQ(prompter_.shown.size(), 1u);
    EXPECT_EQ(prompter_.shown[0].text, c.message);
    EXPECT_EQ(prompter_.shown[0].kind, MessageKind::Error);
    EXPECT_EQ(prompter_.shown[0].caption, kCaption);
  }
}

TEST_F(PackageTest, DamagedTablesKeepWhatCanBeReadAndNeverSeekOutside) {
  const auto playerTemplate = PlayerTemplate(32);
  // Count byte 5 but two rows: the rows that exist are kept, the flag is set.
  PutFileBytes(Target(), HandPackage(playerTemplate, 5, {{"a.mnu", 40}, {"b.mnu", 41}}));
  {
    MenuStream stream(prompter_, kCaption);
    PackageIndex index;
    EXPECT_FALSE(index.ReadPackageIndex(stream, Target().string()));
    EXPECT_TRUE(stream.LoadError());
    EXPECT_EQ(index.Count(), 2);
    EXPECT_TRUE(prompter_.shown.empty());
  }

  // 120 rows and a count of 120: the table stops at 100 entries.
  std::vector<std::pair<std::string, std::int64_t>> rows;
  for (int i = 0; i < 120; ++i) rows.push_back({"m" + std::to_string(i), 40});
  // The table holds 120 valid rows, but the index keeps only the first 100 entries.
  PutFileBytes(Target(), HandPackage(playerTemplate, 120, rows));
  {
    MenuStream stream(prompter_, kCaption);
    const PackageIndex index = ReadIndex(stream);
    EXPECT_EQ(index.Count(), 100);
    // Entry 99 is found without regard to case; entry 100 is beyond the kept entries.
    EXPECT_TRUE(index.PackageHasEntry("M99"));
    EXPECT_FALSE(index.PackageHasEntry("m100"));
  }

  // Stored offsets 0 and beyond the file: the table is kept, the look-up fails safely.
  PutFileBytes(Target(), HandPackage(playerTemplate, 2, {{"zero", 0}, {"far", 0x7FFFFFFF}}));
  MenuStream stream(prompter_, kCaption);
  const PackageIndex index = ReadIndex(stream);
  ASSERT_TRUE(stream.OpenMenuStream(Target().string(), "", StreamMode::Read, false));
  for (const char* name : {"zero", "far"}) {
    // Cleared before each look-up so that each failure sets the flag on its own.
    stream.ClearLoadError();
    EXPECT_TRUE(index.PackageHasEntry(name));
    EXPECT_FALSE(index.FindPackageEntry(stream, name));
    EXPECT_TRUE(stream.LoadError());
    // A failed look-up leaves the stream where opening put it.
    EXPECT_EQ(stream.Position(), 0);
  }
}

TEST_F(PackageTest, WriterRefusalsWriteNothing) {
  const std::string menu = Source("Start.mnu", "menu");
  // A hundred copies of the same source, one more than a package may hold.
  std::vector<std::string> hundred(100, menu);
  struct Case {
    const char* what;
    std::vector<std::string> sources;
    std::string message;
  };
  // The cases are a missing file, a folder, 100 sources, and a name with no Windows-1252 form;
  // that error text names the file.
  const std::vector<Case> cases = {
      {"missing source",
       {menu, (folder_.path() / "src/Gone.mnu").string()},
       kMissingSourcesMessage},
      {"folder as source", {menu, (folder_.path() / "src").string()}, kMissingSourcesMessage},
      {"100 sources", hundred, kTooManyPackageFiles},
      {"name outside Windows-1252", {Source("\xE6\x97\xA5.mnu", "x")}, "\xE6\x97\xA5.mnu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prompter_.shown.clear();
    // Each refusal writes nothing to out and shows exactly one Error.
    EXPECT_FALSE(Build(PlayerTemplate(10), c.sources));
    EXPECT_EQ(OutFileCount(), 0u);
    ASSERT_EQ(prompter_.shown.size(), 1u);
    EXPECT_NE(prompter_.shown[0].text.find(c.message), std::string::npos);
    EXPECT_EQ(prompter_.shown[0].kind, MessageKind::Error);
  }
  // 99 sources are the most a package holds.
  hundred.pop_back();
  EXPECT_TRUE(Build(PlayerTemplate(10), hundred));
}

TEST_F(PackageTest, DeclinedOverwriteLeavesTheTargetUntouched) {
  const std::string menu = Source("Start.mnu", "menu");
  PutFileBytes(Target(), Bytes("old player"));
  // No and Cancel both decline; the old target stays and is the only file in out.
  for (MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Cancel}) {
    prompter_.shown.clear();
    prompter_.Answer(answer);
    EXPECT_FALSE(Build(PlayerTemplate(10), {menu}));
    EXPECT_EQ(FileBytes(Target()), Bytes("old player"));
    EXPECT_EQ(OutFileCount(), 1u);
    ASSERT_EQ(prompter_.shown.size(), 1u);
    EXPECT_EQ(prompter_.shown[0].text, kOverwriteQuestion);
    EXPECT_EQ(prompter_.shown[0].kind, MessageKind::Confirmation);
    EXPECT_EQ(prompter_.shown[0].buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(prompter_.shown[0].caption, kCaption);
  }
  prompter_.Answer(MessageAnswer::Yes);
  EXPECT_TRUE(Build(PlayerTemplate(10), {menu}));
  // 10 template bytes + 19 head + 260 for one row + 4 for "menu" + 4 trailer = 297.
  EXPECT_EQ(FileBytes(Target()).size(), 10u + 19 + 260 + 4 + 4);
}

// A source whose reading fails after the target was opened: the half-built file is thrown away
// and the old target stays.
TEST_F(PackageTest, FailedSourceReadNeverLeavesAHalfWrittenTarget) {
  const std::string unreadable = "/proc/self/mem";  // a regular file whose start cannot be read
  // The test is skipped where this file is missing.
  if (!fs::is_regular_file(unreadable)) GTEST_SKIP() << "no " << unreadable;
  PutFileBytes(Target(), Bytes("old player"));
  prompter_.Answer(MessageAnswer::Yes);
  // The target exists, so the Yes above answers an overwrite question and two messages are
  // expected; the second names the unreadable source.
  EXPECT_FALSE(Build(PlayerTemplate(5000), {Source("Start.mnu", "menu"), unreadable}));
  EXPECT_EQ(FileBytes(Target()), Bytes("old player"));
  EXPECT_EQ(OutFileCount(), 1u);
  ASSERT_EQ(prompter_.shown.size(), 2u);
  EXPECT_NE(prompter_.shown[1].text.find(unreadable), std::string::npos);
}

// The editor's build: the template comes out of the editor's own frame.
TEST_F(PackageTest, WritePackageTakesTheTemplateFromTheEditorFrame) {
  // The editor file is a program with the player template framed onto its end by
  // AppendFramedTemplate.
  const fs::path program = folder_.path() / "program";
  const fs::path playerFile = folder_.path() / "player";
  const fs::path editor = folder_.path() / "Autorun Corvale Menu Editor";
  const auto playerTemplate = PlayerTemplate(777);
  PutFileBytes(program, PlayerTemplate(1234));
  PutFileBytes(playerFile, playerTemplate);
  ASSERT_TRUE(AppendFramedTemplate(program.string(), playerFile.string(), editor.string()));
  const std::vector<std::string> sources = {Source("Start.mnu", "menu")};

  MenuStream stream(prompter_, kCaption);
  // WritePackage takes the template out of the editor file, so its output must equal a build from
  // the template given directly.
  WritePackage(stream, editor.string(), sources, Out(), "Menu");
  ASSERT_FALSE(stream.LoadError());
  ASSERT_TRUE(stream.CloseMenuStream());
  const auto built = FileBytes(Target());
  // Removing the target lets the second build run without an overwrite question.
  fs::remove(Target());
  ASSERT_TRUE(Build(playerTemplate, sources));
  EXPECT_EQ(built, FileBytes(Target()));

  struct Case {
    const char* what;
    fs::path editorFile;
    const char* message;
  };
  // A missing editor and an editor file without a frame each fail with their own message and write
  // no "Other" package.
  const std::vector<Case> cases = {{"no editor", folder_.path() / "absent", kEditorNotFoundMessage},
                                   {"editor without frame", program, kNoTemplateMessage}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prompter_.shown.clear();
    MenuStream failing(prompter_, kCaption);
    WritePackage(failing, c.editorFile.string(), sources, Out(), "Other");
    EXPECT_TRUE(failing.LoadError());
    EXPECT_FALSE(fs::exists(folder_.path() / "out" / "Other"));
    ASSERT_EQ(prompter_.shown.size(), 1u);
    EXPECT_EQ(prompter_.shown[0].text, c.message);
    EXPECT_EQ(prompter_.shown[0].kind, MessageKind::Error);
  }
}

}  // namespace
}  // namespace corvale::core
