// The build step that packs the distributable installer.
#include <gtest/gtest.h>

#include "setup_fixture.h"

namespace corvale::setup {
namespace {

using namespace corvale::testing;

// The packer takes the output path, the program image, the name the installer calls itself, then
// one pair of source file and payload name per product file. The result is read back through the
// core payload reader and extractor, so both sides must agree on the layout.
TEST(PackerTest, PacksFilesUnderTheirNamesAndRefusesOthers) {
  ScratchFolder folder;
  const fs::path program = folder.path() / "program";
  PutFileBytes(program, TextBytes("\x7F"
                                  "ELF program image"));
  std::vector<QString> arguments{QString::fromStdString((folder.path() / "installer").string()),
                                 QString::fromStdString(program.string()),
                                 "Autorun Corvale Software Setup"};
  for (const auto& file : ProductFiles()) {
    // Each source file is named after the argument count so far, giving 3, 5, 7 and 9, so no two
    // files share a name.
    const fs::path source = folder.path() / ("source-" + std::to_string(arguments.size()));
    PutFileBytes(source, file.content);
    arguments.push_back(QString::fromStdString(source.string()));
    arguments.push_back(QString::fromStdString(file.name));
  }
  const auto env = QProcessEnvironment::systemEnvironment();
  const ProgramRun packed =
      RunTool(CORVALE_PACK_SETUP, QStringList(arguments.begin(), arguments.end()), env);
  ASSERT_EQ(packed.exitCode, 0) << packed.errors;
  EXPECT_EQ(fs::status(folder.path() / "installer").permissions() & fs::perms::owner_exec,
            fs::perms::owner_exec);

  const auto bytes = FileBytes(folder.path() / "installer");
  std::string error;
  const auto index = core::ReadPayloadIndex(bytes, &error);
  ASSERT_TRUE(index.has_value()) << error;
  // The image length in the index must equal the program file's size; that is where the image ends
  // and the payload begins.
  EXPECT_EQ(index->imageLength, FileBytes(program).size());
  EXPECT_EQ(index->selfName, "Autorun Corvale Software Setup");
  const fs::path out = folder.path() / "out";
  fs::create_directory(out);
  ASSERT_TRUE(
      core::ExtractPayload((folder.path() / "installer").string(), out.string(), nullptr, &error))
      << error;
  for (const auto& file : ProductFiles()) EXPECT_EQ(FileBytes(out / file.name), file.content);

  // A name with a folder in it is refused and nothing is written.
  arguments[0] = QString::fromStdString((folder.path() / "refused").string());
  // Only the last payload name changes; every source still exists, so the exit code 1 can come
  // only from the name check.
  arguments.back() = "../escape";
  const ProgramRun refused =
      RunTool(CORVALE_PACK_SETUP, QStringList(arguments.begin(), arguments.end()), env);
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.errors.find("bare file name"), std::string::npos);
  // The packer checks names before it writes, so no partial installer is left behind.
  EXPECT_FALSE(fs::exists(folder.path() / "refused"));
}

}  // namespace
}  // namespace corvale::setup
