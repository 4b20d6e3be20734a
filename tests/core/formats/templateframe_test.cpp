/*
 * Checks the framing that appends a player template to a program. AppendFramedTemplate writes the
 * program, the ApEX marker, the template and the marker's offset, and ReadFramedTemplate finds the
 * template again from that trailing word. Cases cover empty and large parts, files whose trailing
 * word does not land on an exact marker, and paths that cannot be read or written.
 */
#include "core/formats/templateframe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_files.h"

namespace corvale::core {
namespace {

namespace fs = std::filesystem;
using namespace corvale::testing;

std::vector<std::uint8_t> Pattern(std::size_t size, std::uint8_t seed) {
  std::vector<std::uint8_t> bytes(size);
  // Byte i is i * 13 + seed modulo 256, so with seed 2, byte 1 is 15.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 13 + seed);
  return bytes;
}

std::vector<std::uint8_t> Marker() { return {'A', 'p', 'E', 'X'}; }

// program + "ApEX" + template + the marker's exact offset (no plus one), for any sizes.
TEST(TemplateFrameTest, FramesAndReadsBackTheTemplate) {
  struct Case {
    std::size_t programSize;
    std::size_t templateSize;
  };
  // Empty programs and templates put the offset word at 0 or leave nothing between marker and
  // word, and the program just past one mebibyte needs a multi-byte offset.
  const std::vector<Case> cases = {{3000, 2500}, {0, 10}, {10, 0}, {0, 0}, {(1 << 20) + 5, 70000}};
  ScratchFolder folder;
  const fs::path program = folder.path() / "program";
  const fs::path player = folder.path() / "player";
  const fs::path editor = folder.path() / "editor";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.programSize);
    const auto programBytes = Pattern(c.programSize, 1);
    const auto templateBytes = Pattern(c.templateSize, 2);
    PutFileBytes(program, programBytes);
    PutFileBytes(player, templateBytes);
    std::string error;
    ASSERT_TRUE(AppendFramedTemplate(program.string(), player.string(), editor.string(), &error))
        << error;
    // The trailing word is the program size, which is exactly where the marker starts.
    EXPECT_EQ(FileBytes(editor), Concat({programBytes, Marker(), templateBytes,
                                         Le32(static_cast<std::int64_t>(c.programSize))}));
    EXPECT_NE(fs::status(editor).permissions() & fs::perms::owner_exec, fs::perms::none);

    // why starts at a failure value, so the test can see the reader set None on success.
    FrameError why = FrameError::NoFrame;
    const auto read = ReadFramedTemplate(editor.string(), &why);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, templateBytes);
    EXPECT_EQ(why, FrameError::None);
  }
  // Only the three named files remain, so appending leaves nothing temporary behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 3);
}

TEST(TemplateFrameTest, FilesWithoutAFrameAreRefused) {
  const auto program = Pattern(100, 3);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> file;
  };
  // Seven bytes cannot hold a marker and a word, a bare program ends in pattern bytes, and the
  // other cases point the word past the end, one byte past the marker, or at a marker with a
  // capital P.
  const std::vector<Case> cases = {
      {"shorter than 8 bytes", {'A', 'p', 'E', 'X', 0, 0, 0}},
      {"bare program", program},
      {"trailer beyond the file", Concat({program, Marker(), Le32(100000)})},
      {"marker too close to the end", Concat({program, Marker(), Le32(101)})},
      {"marker offset plus one", Concat({program, Marker(), {9, 9}, Le32(101)})},
      {"wrong marker", Concat({program, {'A', 'P', 'E', 'X'}, Le32(100)})},
  };
  ScratchFolder folder;
  const fs::path file = folder.path() / "editor";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PutFileBytes(file, c.file);
    FrameError why = FrameError::None;
    EXPECT_FALSE(ReadFramedTemplate(file.string(), &why).has_value());
    EXPECT_EQ(why, FrameError::NoFrame);
  }
  FrameError why = FrameError::None;
  EXPECT_FALSE(ReadFramedTemplate((folder.path() / "absent").string(), &why).has_value());
  // A missing file is reported as CannotRead, distinct from a file that has no frame.
  EXPECT_EQ(why, FrameError::CannotRead);
}

TEST(TemplateFrameTest, AppendReportsFilesItCannotUse) {
  ScratchFolder folder;
  const fs::path present = folder.path() / "present";
  PutFileBytes(present, Pattern(10, 4));
  const std::string absent = (folder.path() / "absent").string();
  struct Case {
    std::string program;
    std::string playerTemplate;
    std::string output;
    std::string named;
  };
  // The error must name whichever path failed, which for the output is its missing parent folder,
  // and no output file may appear.
  const std::vector<Case> cases = {
      {absent, present.string(), (folder.path() / "out").string(), absent},
      {present.string(), absent, (folder.path() / "out").string(), absent},
      {present.string(), present.string(), (folder.path() / "no/such/out").string(), "no/such"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    std::string error;
    EXPECT_FALSE(AppendFramedTemplate(c.program, c.playerTemplate, c.output, &error));
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(c.output));
  }
  // Only present remains, so a failed append leaves no partial output behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace corvale::core
