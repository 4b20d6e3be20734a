/*
 * Exercises MenuStream, which writes tagged fields to a file and reads them back from a file or
 * from an in-memory image. The tests pin the exact bytes of each field kind. A read of the wrong
 * tag, or a read past the end, must give a neutral value and raise LoadError. Untrusted string
 * lengths and seek-back patches must be handled. The file tests cover the overwrite and read-only
 * questions, the file appearing only on close, failed writes and renames leaving what stood there,
 * links, scratch mode, and paths that are not regular files.
 */
#include "core/foundation/fieldio.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/foundation/bytes.h"
#include "core/foundation/stream_helpers.h"
#include "support/scripted_prompter.h"

namespace corvale::core {
namespace {

namespace fs = std::filesystem;
using namespace corvale::testing;
using Bytes = std::vector<std::uint8_t>;
using Answer = MessageAnswer;

// One expected encoding: a name, a call that writes through the stream, and the exact bytes that
// call must produce.
struct LayoutCase {
  const char* name;
  std::function<void(MenuStream&)> write;
  Bytes bytes;
};

// Names the case in test names, listings and failure messages.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class FieldLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(FieldLayout, WritesTheExactBytes) {
  EXPECT_EQ(WrittenBytes(GetParam().write), GetParam().bytes);
}

// Each field is a tag byte, a 32-bit little-endian word and a payload. The word is 1, 2 and 4 for
// tags 1, 2 and 3, while their payloads are 1, 4 and 4 bytes. For tag 4 the word is the byte
// count, and the bytes go out unconverted, so 0xE9 stays one byte. A bool keeps only the low byte,
// so 0x1FF gives 0xFF. The number argument does not appear for tag 4, and tag 9 writes its tag
// alone.
INSTANTIATE_TEST_SUITE_P(
    Fields, FieldLayout,
    ::testing::Values(
        LayoutCase{"Bool", [](MenuStream& s) { s.WriteField(1, 0x1FF); }, {1, 1, 0, 0, 0, 0xFF}},
        LayoutCase{"IntMinusOne",
                   [](MenuStream& s) { s.WriteField(2, -1); },
                   {2, 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
        LayoutCase{"Long",
                   [](MenuStream& s) { s.WriteField(3, 0x01020304); },
                   {3, 4, 0, 0, 0, 4, 3, 2, 1}},
        LayoutCase{"EmptyString", [](MenuStream& s) { s.WriteField(4, 0, ""); }, {4, 0, 0, 0, 0}},
        LayoutCase{"String",
                   [](MenuStream& s) { s.WriteField(4, 99, "Hi\xE9"); },
                   {4, 3, 0, 0, 0, 'H', 'i', 0xE9}},
        LayoutCase{"OtherTagAlone", [](MenuStream& s) { s.WriteField(9, 5, "x"); }, {9}},
        LayoutCase{"EndByte", [](MenuStream& s) { s.WriteEndByte(); }, {0}}),
    ::testing::PrintToStringParamName());

// Writes each field kind, closes, then reopens the same stream object for reading and expects the
// values back in write order.
TEST(FieldIo, RoundTripThroughAFile) {
  ScratchFolder folder;
  ScriptedPrompter prompter;
  MenuStream stream(prompter, "Autorun Corvale");
  // Asking before overwriting is allowed here, but nothing stands under the name yet, so no prompt
  // may appear.
  ASSERT_TRUE(stream.OpenMenuStream("menu.mnu", folder.Folder(), StreamMode::Write, true));
  stream.WriteField(1, 1);
  stream.WriteField(2, -1);
  stream.WriteField(2, INT32_MIN);
  stream.WriteField(3, INT32_MAX);
  // Byte 0x80 is stored as it is and comes back unchanged when read.
  stream.WriteField(4, 0, "Menu \x80 one");
  stream.WriteField(4, 0, "");
  stream.WriteEndByte();
  ASSERT_TRUE(stream.CloseMenuStream());
  EXPECT_TRUE(prompter.shown.empty());

  ASSERT_TRUE(stream.OpenMenuStream("menu.mnu", folder.Folder(), StreamMode::Read, false));
  EXPECT_EQ(stream.ReadBool(), 1);
  EXPECT_EQ(stream.ReadInt(), -1);
  EXPECT_EQ(stream.ReadInt(), INT32_MIN);
  // INT32_MAX written under tag 3 reads back through ReadLong.
  EXPECT_EQ(stream.ReadLong(), INT32_MAX);
  EXPECT_EQ(stream.ReadString(), "Menu \x80 one");
  EXPECT_EQ(stream.ReadString(), "");
  EXPECT_FALSE(stream.LoadError());
  // Only the end byte is left, because the readers took every field before it.
  EXPECT_EQ(stream.Remaining(), 1);
  stream.CloseMenuStream();
}

// Chooses which typed read ExpectNeutralValue performs.
enum class Reader { Bool, Int, Long, String };

// Reads one field with the reader and checks that it gives the neutral value of a refused read.
void ExpectNeutralValue(MenuStream& stream, Reader reader) {
  switch (reader) {
    case Reader::Bool:
      EXPECT_EQ(stream.ReadBool(), 0);
      break;
    case Reader::Int:
      EXPECT_EQ(stream.ReadInt(), 0);
      break;
    case Reader::Long:
      EXPECT_EQ(stream.ReadLong(), 0);
      break;
    case Reader::String:
      EXPECT_EQ(stream.ReadString(), "");
      break;
  }
}

// A field image paired with a reader whose tag differs from the image's first byte.
struct WrongTagCase {
  const char* name;
  Bytes bytes;
  Reader reader;
};

// Names the case in test names, listings and failure messages.
void PrintTo(const WrongTagCase& c, std::ostream* os) { *os << c.name; }

class WrongTag : public ::testing::TestWithParam<WrongTagCase> {};

// Only the tag is consumed, so the caller's next read sees the field's own length word.
TEST_P(WrongTag, FlagsNeutralValueAndConsumesOnlyTheTag) {
  const WrongTagCase& c = GetParam();
  SilentPrompter prompter;
  MenuStream stream(prompter, "Test");
  stream.OpenMemory(c.bytes);
  ExpectNeutralValue(stream, c.reader);
  EXPECT_TRUE(stream.LoadError());
  // Position 1 means the tag byte was taken and nothing more.
  EXPECT_EQ(stream.Position(), 1);
  // The next word equals bytes 1 to 4 of the image, the field's own word; for IntOverString that
  // is 3.
  EXPECT_EQ(stream.ReadI32(), LoadI32(c.bytes.data() + 1));
}

// Tag 5 in the last case is the tag that opens a bitmap block.
INSTANTIATE_TEST_SUITE_P(
    Fields, WrongTag,
    ::testing::Values(WrongTagCase{"IntOverString", {4, 3, 0, 0, 0, 'a', 'b', 'c'}, Reader::Int},
                      WrongTagCase{"LongOverInt", {2, 2, 0, 0, 0, 7, 0, 0, 0}, Reader::Long},
                      WrongTagCase{"IntOverLong", {3, 4, 0, 0, 0, 7, 0, 0, 0}, Reader::Int},
                      WrongTagCase{"BoolOverInt", {2, 2, 0, 0, 0, 1, 0, 0, 0}, Reader::Bool},
                      WrongTagCase{"StringOverBitmap", {5, 1, 0, 0, 0, 0, 0, 0}, Reader::String}),
    ::testing::PrintToStringParamName());

// Writes gather in memory and large blocks go straight to the file: patches written after
// seeking back land in the right place whether their bytes were already out or still gathered.
TEST(FieldIo, SeekBackPatchesSurviveGatheredAndDirectWrites) {
  ScratchFolder folder;
  ScriptedPrompter prompter;
  MenuStream stream(prompter, "Autorun Corvale");
  ASSERT_TRUE(stream.OpenMenuStream("big.bin", folder.Folder(), StreamMode::Write, true));
  Bytes expected;
  // A fixed seed keeps block contents and patch spots the same on every run.
  std::uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  // Small fields, blocks just under and over the direct-write size, and one over the gather size.
  const std::size_t sizes[] = {5, 70'000, 9, 65'535, 65'536, 300'000, 1, 40'000, 131'072, 17};
  // Three rounds let later patches land in blocks written rounds earlier, whose bytes may already
  // be out in the file.
  for (int round = 0; round < 3; ++round) {
    for (std::size_t size : sizes) {
      Bytes block(size);
      // Takes the top byte of each generator step.
      for (auto& b : block) b = static_cast<std::uint8_t>(next() >> 24);
      stream.WriteBytes(block.data(), block.size());
      expected.insert(expected.end(), block.begin(), block.end());
      // Patch a spot in what was written so far, then carry on at the end.
      const std::size_t at = next() % (expected.size() - 3);  // a whole patch fits
      const std::uint32_t patch = next();
      ASSERT_TRUE(stream.Seek(static_cast<std::int64_t>(at)));
      stream.WriteU32(patch);
      // The expected bytes take the patch in host byte order, so the final comparison holds only
      // where WriteU32 lays it down in that order too.
      std::memcpy(expected.data() + at, &patch, 4);
      // Returns to the end so the next block appends instead of overwriting.
      ASSERT_TRUE(stream.Seek(static_cast<std::int64_t>(expected.size())));
    }
  }
  ASSERT_TRUE(stream.CloseMenuStream());
  EXPECT_EQ(FileBytes(folder.path() / "big.bin"), expected);
}

TEST(FieldIo, StringLengthsAreDistrusted) {
  SilentPrompter prompter;
  MenuStream stream(prompter, "Test");

  // The word 0xFFFFFFFF is -1 as a signed length. Position 5 shows that the tag and word were read
  // and 'a' was left.
  stream.OpenMemory({4, 0xFF, 0xFF, 0xFF, 0xFF, 'a'});  // negative: empty, as designed
  EXPECT_EQ(stream.ReadString(), "");
  EXPECT_FALSE(stream.LoadError());
  EXPECT_EQ(stream.Position(), 5);

  // Length 0x7FFFFFFF asks for far more than the 2 bytes left, so the read is refused and the
  // stream moves to the end.
  stream.OpenMemory({4, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b'});  // beyond the file
  EXPECT_EQ(stream.ReadString(), "");
  EXPECT_TRUE(stream.LoadError());
  EXPECT_EQ(stream.Remaining(), 0);

  // Cleared so that the next check reflects only the next read.
  stream.ClearLoadError();
  // A length equal to the bytes left is the boundary that must still be accepted.
  stream.OpenMemory({4, 2, 0, 0, 0, 'a', 'b'});  // exactly what is left
  EXPECT_EQ(stream.ReadString(), "ab");
  EXPECT_FALSE(stream.LoadError());
}

TEST(FieldIo, ReadPastTheEndGivesZerosAndStaysAtTheEnd) {
  // Each image stops inside its field: no bytes at all, a bool's word cut after one byte, an int's
  // payload cut after one byte, a long tag with no word, and a string of length 1 with no byte.
  const std::vector<std::pair<Bytes, Reader>> cases = {{{}, Reader::Bool},
                                                       {{1, 1, 0}, Reader::Bool},
                                                       {{2, 2, 0, 0, 0, 9}, Reader::Int},
                                                       {{3}, Reader::Long},
                                                       {{4, 1, 0}, Reader::String}};
  SilentPrompter prompter;
  MenuStream stream(prompter, "Test");
  for (const auto& [bytes, reader] : cases) {
    SCOPED_TRACE(bytes.size());
    // Clears the flag left by the previous case, so each case's error comes from its own read.
    stream.ClearLoadError();
    stream.OpenMemory(bytes);
    ExpectNeutralValue(stream, reader);
    EXPECT_TRUE(stream.LoadError());
    EXPECT_EQ(stream.Remaining(), 0);
  }
  // Only 2 bytes remain where 4 are asked. out starts as 9s to show that the refused read zeroes
  // the whole buffer, not only the missing part.
  stream.OpenMemory({1, 2});
  std::uint8_t out[4] = {9, 9, 9, 9};
  EXPECT_FALSE(stream.ReadBytes(out, 4));
  EXPECT_EQ(Bytes(out, out + 4), Bytes(4, 0));
}

// One overwrite scenario. It gives whether OpenMenuStream asks before overwriting, whether the old
// file is read-only, the scripted answers in order, the question texts expected in order, and
// whether the save goes ahead.
struct OverwriteCase {
  const char* name;
  bool askOverwrite;
  bool readOnly;
  std::vector<Answer> answers;
  std::vector<std::string> questions;
  bool saved;
};

// Names the case in test names, listings and failure messages.
void PrintTo(const OverwriteCase& c, std::ostream* os) { *os << c.name; }

class Overwrite : public ::testing::TestWithParam<OverwriteCase> {};

TEST_P(Overwrite, AsksAndKeepsTheOldFileWhenDeclined) {
  const OverwriteCase& c = GetParam();
  ScratchFolder folder;
  const fs::path target = folder.path() / "menu.mnu";
  PutFileBytes(target, {'o', 'l', 'd'});
  // Mode 0444 leaves the old file readable by all and writable by none.
  if (c.readOnly) fs::permissions(target, fs::perms(0444));
  ScriptedPrompter prompter({c.answers.begin(), c.answers.end()});
  MenuStream stream(prompter, "Autorun Corvale Menu Editor");

  const bool opened =
      stream.OpenMenuStream("menu.mnu", folder.Folder(), StreamMode::Write, c.askOverwrite);
  // A refused save shows both in the false return and in LoadError.
  EXPECT_EQ(opened, c.saved);
  EXPECT_EQ(stream.LoadError(), !c.saved);
  EXPECT_EQ(prompter.Texts(), c.questions);
  for (const auto& shown : prompter.shown) {
    EXPECT_EQ(shown.kind, MessageKind::Confirmation);
    EXPECT_EQ(shown.buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(shown.caption, "Autorun Corvale Menu Editor");
  }
  if (opened) {
    stream.WriteField(2, 8);
    EXPECT_TRUE(stream.CloseMenuStream());
    EXPECT_EQ(FileBytes(target), (Bytes{2, 2, 0, 0, 0, 8, 0, 0, 0}));
    // After replacing a read-only file, the new file has its owner write bit, so it is no longer
    // read-only.
    EXPECT_NE(fs::status(target).permissions() & fs::perms::owner_write, fs::perms::none);
  } else {
    EXPECT_EQ(FileBytes(target), (Bytes{'o', 'l', 'd'}));
  }
  // Exactly one entry remains, so nothing extra is left beside the target.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

// Cancel is handled like No. The read-only question comes even when the overwrite question is not
// asked.
INSTANTIATE_TEST_SUITE_P(
    Files, Overwrite,
    ::testing::Values(
        OverwriteCase{"NotAsked", false, false, {}, {}, true},
        OverwriteCase{"Accepted", true, false, {Answer::Yes}, {kOverwriteQuestion}, true},
        OverwriteCase{"Declined", true, false, {Answer::No}, {kOverwriteQuestion}, false},
        OverwriteCase{"Cancelled", true, false, {Answer::Cancel}, {kOverwriteQuestion}, false},
        OverwriteCase{"ReadOnlyAsksTwice",
                      true,
                      true,
                      {Answer::Yes, Answer::Yes},
                      {kOverwriteQuestion, kReadOnlyQuestion},
                      true},
        OverwriteCase{"ReadOnlyDeclined",
                      true,
                      true,
                      {Answer::Yes, Answer::No},
                      {kOverwriteQuestion, kReadOnlyQuestion},
                      false},
        OverwriteCase{"ReadOnlyAloneWithoutOverwriteQuestion",
                      false,
                      true,
                      {Answer::Yes},
                      {kReadOnlyQuestion},
                      true}),
    ::testing::PrintToStringParamName());

TEST(FieldIo, FileAppearsOnlyWhenClosed) {
  ScratchFolder folder;
  SilentPrompter prompter;
  MenuStream stream(prompter, "Test");
  ASSERT_TRUE(stream.OpenMenuStream("new.mnu", folder.Folder(), StreamMode::Write, true));
  stream.WriteField(4, 0, "menu");
  // Until close nothing stands under the name, so no half-written menu appears there.
  EXPECT_FALSE(fs::exists(folder.path() / "new.mnu"));
  EXPECT_TRUE(stream.CloseMenuStream());
  EXPECT_EQ(FileBytes(folder.path() / "new.mnu"), (Bytes{4, 4, 0, 0, 0, 'm', 'e', 'n', 'u'}));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

// Writes 64 KB under a file size limit of 4 KB, which stands in for a full disc, and closes.
bool CloseBeyondTheFileSizeLimit(MenuStream& stream) {
  rlimit saved{};
  if (getrlimit(RLIMIT_FSIZE, &saved) != 0) return true;
  // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the process.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 4096;
  const bool limited = setrlimit(RLIMIT_FSIZE, &small) == 0;
  // 65,536 bytes against a 4,096-byte limit, so the data cannot all reach the file.
  const Bytes big(1 << 16, 0x5A);
  stream.WriteBytes(big.data(), big.size());
  const bool closed = stream.CloseMenuStream();
  // The old limit and signal handler are restored before returning, so later tests can write
  // freely.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  // Reports success unless the lower limit was in force and the close failed.
  return closed || !limited;
}

// A write that the file system refuses part way: a saved menu's old file stays as it was; a
// scratch file (whose old file went first) is not left half written under its name.
TEST(FieldIo, FailedWriteLeavesNoPartialFile) {
  for (const StreamMode mode : {StreamMode::Write, StreamMode::Scratch}) {
    SCOPED_TRACE(mode == StreamMode::Write ? "save" : "scratch");
    ScratchFolder folder;
    const fs::path target = folder.path() / "menu.mnu";
    PutFileBytes(target, {'o', 'l', 'd'});
    SilentPrompter prompter;
    MenuStream stream(prompter, "Test");
    ASSERT_TRUE(stream.OpenMenuStream("menu.mnu", folder.Folder(), mode, false));
    EXPECT_FALSE(CloseBeyondTheFileSizeLimit(stream));
    // LastError carries the system's text for EFBIG.
    EXPECT_EQ(stream.LastError(), std::strerror(EFBIG));  // the cause, for the user's message
    if (mode == StreamMode::Write) {
      EXPECT_EQ(FileBytes(target), (Bytes{'o', 'l', 'd'}));
      EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
    } else {
      // In scratch mode the old file is removed before writing, and the failed file is not left
      // behind, so the folder ends empty.
      EXPECT_TRUE(fs::is_empty(folder.path()));
    }
  }
}

TEST(FieldIo, FailedReplaceLeavesWhatStoodThere) {
  ScratchFolder folder;
  // A folder stands where the file should go, with a file inside so it is not empty.
  fs::create_directory(folder.path() / "menu.mnu");
  PutFileBytes(folder.path() / "menu.mnu" / "inside", {1});
  SilentPrompter prompter;
  MenuStream stream(prompter, "Test");
  ASSERT_TRUE(stream.OpenMenuStream("menu.mnu", folder.Folder(), StreamMode::Write, false));
  stream.WriteField(2, 1);
  // The close fails at the replacing step; the folder survives and nothing else is left in the
  // directory.
  EXPECT_FALSE(stream.CloseMenuStream());
  EXPECT_FALSE(stream.LastError().empty());
  EXPECT_TRUE(fs::is_directory(folder.path() / "menu.mnu"));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

TEST(FieldIo, SavingThroughALinkKeepsTheLink) {
  ScratchFolder folder;
  PutFileBytes(folder.path() / "real.mnu", {'o', 'l', 'd'});
  // The link is relative and points at real.mnu in the same folder.
  fs::create_symlink("real.mnu", folder.path() / "link.mnu");
  SilentPrompter prompter;
  MenuStream stream(prompter, "Test");
  ASSERT_TRUE(stream.OpenMenuStream("link.mnu", folder.Folder(), StreamMode::Write, false));
  stream.WriteEndByte();
  ASSERT_TRUE(stream.CloseMenuStream());
  // The name is still a link, and the new bytes reached its target.
  EXPECT_TRUE(fs::is_symlink(folder.path() / "link.mnu"));
  EXPECT_EQ(FileBytes(folder.path() / "real.mnu"), Bytes{0});
}

// A scratch file goes straight under its name, whatever stood there: an old file or a link is
// removed (the link's target untouched), a folder refuses it; nothing else is left beside it.
TEST(FieldIo, ScratchFileReplacesWhatStoodThere) {
  // Each case gives what to put under the scratch name and whether the open should succeed.
  const struct {
    const char* what;
    std::function<void(const fs::path& name, const fs::path& other)> make;
    bool opens;
  } cases[] = {
      {"nothing", [](const fs::path&, const fs::path&) {}, true},
      {"an old file", [](const fs::path& name, const fs::path&) { PutFileBytes(name, {7, 7}); },
       true},
      {"a link", [](const fs::path& name, const fs::path& other) {
         fs::create_symlink(other, name);
       },
       true},
      {"a folder", [](const fs::path& name, const fs::path&) {
         fs::create_directory(name);
         // The file inside keeps the folder from being removed the way an empty folder could be.
         PutFileBytes(name / "inside", {1});
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    const fs::path name = folder.path() / "UD001001.und";
    // A separate file that serves as the link target and must come through unchanged.
    const fs::path other = folder.path() / "other";
    PutFileBytes(other, {'o', 't', 'h', 'e', 'r'});
    c.make(name, other);
    SilentPrompter prompter;
    MenuStream stream(prompter, "Test");
    // A folder at the name makes the open itself fail, before anything is written.
    ASSERT_EQ(stream.OpenMenuStream("UD001001.und", folder.Folder(), StreamMode::Scratch, true),
              c.opens);
    EXPECT_EQ(FileBytes(other), (Bytes{'o', 't', 'h', 'e', 'r'}));
    if (!c.opens) {
      EXPECT_FALSE(stream.LastError().empty());
      EXPECT_TRUE(fs::is_directory(name));
      continue;
    }
    stream.WriteField(4, 0, "menu");
    ASSERT_TRUE(stream.CloseMenuStream());
    // symlink_status looks at the name itself, so a link left in place would fail here.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(name)));
    EXPECT_EQ(FileBytes(name), (Bytes{4, 4, 0, 0, 0, 'm', 'e', 'n', 'u'}));
    // Two entries: the scratch file and the other file.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);
  }
}

TEST(FieldIo, ReadingWhatIsNoFileFails) {
  ScratchFolder folder;
  fs::create_directory(folder.path() / "folder.mnu");
  // A FIFO nobody writes to would block the open; a device would never end.
  ASSERT_EQ(mkfifo((folder.path() / "pipe.mnu").c_str(), 0600), 0);
  SilentPrompter prompter;
  MenuStream stream(prompter, "Test");
  // Each path with the LastError text expected. The missing file and the folder give the system's
  // messages, while the FIFO and the device give kNotARegularFile.
  const struct {
    std::string path;
    std::string error;
  } cases[] = {
      {folder.Folder() + "none.mnu", std::strerror(ENOENT)},
      {folder.Folder() + "folder.mnu", std::strerror(EISDIR)},
      {folder.Folder() + "pipe.mnu", kNotARegularFile},
      {"/dev/zero", kNotARegularFile},
  };
  for (const auto& c : cases) {
    // The folder argument is empty because each path is already complete.
    EXPECT_FALSE(stream.OpenMenuStream(c.path, "", StreamMode::Read, false)) << c.path;
    EXPECT_EQ(stream.LastError(), c.error) << c.path;
    // A failed open leaves the stream closed.
    EXPECT_FALSE(stream.IsOpen()) << c.path;
  }
}

}  // namespace
}  // namespace corvale::core
