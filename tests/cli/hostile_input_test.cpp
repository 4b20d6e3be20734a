// The tool on input that is hostile or unlucky: frames as large as a frame may be, more objects
// than the editor keeps, names that are terminal escapes, FIFOs and devices, interrupted saves.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <chrono>
#include <string>
#include <vector>

#include "cli/crafted_files.h"
#include "cli/large_frames.h"
#include "cli/tool_runner.h"
#include "core/formats/menufile.h"
#include "support/menu_fixtures.h"

namespace corvale::testing::cli {
namespace {

namespace fs = std::filesystem;
using menus::FileBytes;
using menus::PutFileBytes;
using menus::ScratchFolder;

// corvale with the arguments, its address space limited to limitMb megabytes.
RunResult RunToolWithin(int limitMb, const QStringList& arguments) {
  return RunProgram("prlimit", QStringList{QString("--as=%1").arg(qint64{limitMb} << 20), "--",
                                           QStringLiteral(CORVALE_TOOL)} +
                                   arguments);
}

// Text printed for a terminal holds no control character but its line breaks.
void ExpectNoControls(const std::string& text) {
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte != 0x7F))
        << "byte " << int(byte) << " in " << text;
  }
  EXPECT_EQ(text.find("\xC2\x9B"), std::string::npos) << text;  // the C1 escape
}

class HostileInputTest : public ::testing::Test {
 protected:
  fs::path Put(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const fs::path path = folder_.path() / name;
    fs::create_directories(path.parent_path());
    PutFileBytes(path, bytes);
    return path;
  }
  // A copy of the real player template, without the runtime beside it: builds say --system-qt.
  fs::path PutTemplate() { return Put("player.bin", FileBytes(CORVALE_PLAYER_TEMPLATE)); }

  ScratchFolder folder_;
};

// Five frames of 8192 x 8192, 1.25 GB decoded, in a file of about 1.3 MB.
TEST_F(HostileInputTest, CommandsThatNeedOnlySizesNeverInflateTheFrames) {
  const fs::path menu = Put("large.mnu", LargeFrameMenuBytes(5));
  ASSERT_LT(fs::file_size(menu), std::uintmax_t{2} << 20);
  // Far less room than one of the frames would need besides the program itself.
  constexpr int kLimitMb = 900;

  const RunResult info = RunToolWithin(kLimitMb, {"info", Arg(menu)});
  ASSERT_FALSE(info.crashed) << info.err;
  ASSERT_EQ(info.exitCode, 0) << info.err;
  const QJsonArray images = ParseJson(info.out).object()["images"].toArray();
  ASSERT_EQ(images.size(), 5);
  for (const QJsonValue& image : images) {
    EXPECT_EQ(image.toObject()["width"].toInt(), kLargestSide);
    EXPECT_EQ(image.toObject()["height"].toInt(), kLargestSide);
  }

  const fs::path target = folder_.path() / "disc" / "Start";
  const RunResult build = RunToolWithin(kLimitMb, {"build", "--system-qt", "-o", Arg(target),
                                                   "--template", Arg(PutTemplate()), Arg(menu)});
  ASSERT_FALSE(build.crashed) << build.err;
  ASSERT_EQ(build.exitCode, 0) << build.err;

  const RunResult extract =
      RunToolWithin(kLimitMb, {"extract", Arg(target), "-o", Arg(folder_.path() / "out")});
  ASSERT_FALSE(extract.crashed) << extract.err;
  ASSERT_EQ(extract.exitCode, 0) << extract.err;
  EXPECT_EQ(FileBytes(folder_.path() / "out" / "large.mnu"), FileBytes(menu));
}

// A menu of three frames of the largest size (near the picture budget): render inflates the frame
// it shows and holds it about twice, never the others.
TEST_F(HostileInputTest, RenderInflatesOnlyTheFrameItShows) {
  const fs::path menu = Put("large.mnu", LargeFrameMenuBytes(3));
  // Room for the program and two frames, far from what the three frames would take.
  constexpr int kLimitMb = 700;
  const fs::path preview = folder_.path() / "preview.png";
  const RunResult render = RunToolWithin(kLimitMb, {"render", Arg(menu), "-o", Arg(preview)});
  ASSERT_FALSE(render.crashed) << render.err;
  ASSERT_EQ(render.exitCode, 0) << render.err;
  // The picture's size from its header.
  const std::vector<std::uint8_t> png = FileBytes(preview);
  ASSERT_GT(png.size(), 24u);
  const auto bigEndian = [&png](std::size_t at) {
    return std::uint32_t{png[at]} << 24 | std::uint32_t{png[at + 1]} << 16 |
           std::uint32_t{png[at + 2]} << 8 | std::uint32_t{png[at + 3]};
  };
  EXPECT_EQ(bigEndian(16), std::uint32_t{kLargestSide});
  EXPECT_EQ(bigEndian(20), std::uint32_t{kLargestSide});
}

// A byte changed inside a frame's deflated pixels: the commands that read only sizes still
// find it, without holding the frame.
TEST_F(HostileInputTest, DamagedPixelDataIsFoundByCommandsThatReadOnlySizes) {
  std::vector<std::uint8_t> bytes = LargeFrameMenuBytes(2);
  const auto records = menus::ImageRecords(bytes, false, false);
  ASSERT_EQ(records.size(), 2u);
  // Past the head (16), the block's sizes (8) and into the middle of its zlib stream.
  const auto middle = static_cast<std::size_t>(records[1].position) + 24 +
                      (bytes.size() - static_cast<std::size_t>(records[1].position) - 25) / 2;
  bytes[middle] ^= 0x5A;
  const fs::path menu = Put("spoilt.mnu", bytes);
  constexpr int kLimitMb = 900;

  const RunResult info = RunToolWithin(kLimitMb, {"info", Arg(menu)});
  ASSERT_FALSE(info.crashed) << info.err;
  EXPECT_EQ(info.exitCode, 1);
  EXPECT_NE(info.err.find("is damaged: Error loading binary menu data. Only 1 of 2 images loaded."),
            std::string::npos)
      << info.err;

  const fs::path target = folder_.path() / "disc" / "Start";
  const RunResult build = RunToolWithin(kLimitMb, {"build", "--system-qt", "-o", Arg(target),
                                                   "--template", Arg(PutTemplate()), Arg(menu)});
  ASSERT_FALSE(build.crashed) << build.err;
  EXPECT_EQ(build.exitCode, 1);
  EXPECT_NE(build.err.find("is damaged: Error loading binary menu data."), std::string::npos)
      << build.err;
  EXPECT_FALSE(fs::exists(target));

  // Render shows only the first frame, and still finds the damage in the second.
  const fs::path preview = folder_.path() / "preview.png";
  const RunResult render = RunToolWithin(kLimitMb, {"render", Arg(menu), "-o", Arg(preview)});
  ASSERT_FALSE(render.crashed) << render.err;
  EXPECT_EQ(render.exitCode, 1);
  EXPECT_NE(render.err.find("is damaged: Error loading binary menu data."), std::string::npos)
      << render.err;
  EXPECT_FALSE(fs::exists(preview));
}

TEST_F(HostileInputTest, MenusWhosePicturesExceedTheBudgetAreRefusedNamingIt) {
  const fs::path menu = Put("large.mnu", LargeFrameMenuBytes(5));
  const std::vector<std::uint8_t> before = FileBytes(menu);
  const fs::path preview = folder_.path() / "preview.png";
  for (const QStringList& arguments :
       {QStringList{"render", Arg(menu), "-o", Arg(preview)}, QStringList{"rerender", Arg(menu)}}) {
    SCOPED_TRACE(arguments.first().toStdString());
    // Refused before anything is allocated: a limit below one frame does not matter.
    const RunResult run = RunToolWithin(900, arguments);
    ASSERT_FALSE(run.crashed) << run.err;
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("1024 MB"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("1281 MB"), std::string::npos) << run.err;  // frames and default picture
    EXPECT_EQ(run.out, "");
  }
  EXPECT_FALSE(fs::exists(preview));
  EXPECT_EQ(FileBytes(menu), before);
}

// The bytes of a menu with count identical Windows buttons, whatever the writer admits.
std::vector<std::uint8_t> ManyObjectMenuBytes(int count) {
  core::TZVMenu one = menus::MakeMenu();
  one.SetObjectCount(1);
  one.Object(1) = menus::MakeExitButton(1);
  core::TZVMenu two = one;
  two.SetObjectCount(2);
  two.Object(2) = two.Object(1);
  const std::vector<std::uint8_t> a = menus::SaveMenuBytes(one);
  const std::vector<std::uint8_t> b = menus::SaveMenuBytes(two);
  const auto start = static_cast<std::size_t>(menus::ImageRecordsStart(a, false));
  const std::size_t record = b.size() - a.size();
  std::vector<std::uint8_t> bytes(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(start));
  for (int n = 1; n < count; ++n) {
    bytes.insert(bytes.end(), a.begin() + static_cast<std::ptrdiff_t>(start - record),
                 a.begin() + static_cast<std::ptrdiff_t>(start));
  }
  bytes.insert(bytes.end(), a.begin() + static_cast<std::ptrdiff_t>(start), a.end());
  bytes[8] = static_cast<std::uint8_t>(count);
  return bytes;
}

TEST_F(HostileInputTest, AMenuWithMoreObjectsThanTheEditorKeepsIsNeitherCutNorMiscounted) {
  const fs::path menu = Put("many.mnu", ManyObjectMenuBytes(255));
  const RunResult info = RunTool({"info", Arg(menu)});
  ASSERT_EQ(info.exitCode, 0) << info.err;  // the fixture itself is an intact menu
  EXPECT_EQ(ParseJson(info.out).object()["objectCount"].toInt(), 255);

  const std::vector<std::uint8_t> before = FileBytes(menu);
  const fs::path output = folder_.path() / "out.mnu";
  for (const QStringList& arguments : {QStringList{"rerender", Arg(menu)},
                                       QStringList{"rerender", Arg(menu), "-o", Arg(output)}}) {
    const RunResult rerender = RunTool(arguments);
    ASSERT_FALSE(rerender.crashed);
    EXPECT_EQ(rerender.exitCode, 1);
    EXPECT_NE(rerender.err.find("has 255 objects"), std::string::npos) << rerender.err;
    EXPECT_EQ(rerender.out, "");
  }
  EXPECT_EQ(FileBytes(menu), before);
  EXPECT_FALSE(fs::exists(output));

  const RunResult build = RunTool({"build", "--system-qt", "-o", Arg(folder_.path() / "Start"),
                                   "--template", Arg(PutTemplate()), Arg(menu)});
  EXPECT_EQ(build.exitCode, 1);
  EXPECT_NE(build.err.find("has 255 objects; the player shows menus of at most 100"),
            std::string::npos)
      << build.err;
}

TEST_F(HostileInputTest, NamesAndCommandsFromFilesReachTheTerminalEscaped) {
  const std::vector<std::uint8_t> menuBytes = menus::SaveMenuBytes(menus::MakeMenu());
  const std::string retitle = "\x1b]0;owned\x07.mnu";
  const std::string erase = "\r\x1b[2Kerased.mnu";
  const std::string undefined =
      "x\x81y.mnu";  // Windows-1252 leaves 0x81 free: U+0081, a C1 control
  const fs::path package =
      Put("Start", CraftPackage(TemplateBytes(2000, 3), {{retitle, menuBytes},
                                                         {erase, menuBytes},
                                                         {undefined, menuBytes},
                                                         {retitle, menuBytes}}));
  const fs::path out = folder_.path() / "out";
  const RunResult extract = RunTool({"extract", Arg(package), "-o", Arg(out)});
  ASSERT_FALSE(extract.crashed);
  EXPECT_EQ(extract.exitCode, 1);  // the fourth repeats the first name
  ExpectNoControls(extract.out);
  ExpectNoControls(extract.err);
  EXPECT_NE(extract.out.find("\\x1b]0;owned\\x07.mnu\n"), std::string::npos) << extract.out;
  EXPECT_NE(extract.out.find("\\x0d\\x1b[2K"), std::string::npos) << extract.out;
  EXPECT_NE(extract.out.find("x\\u0081y.mnu"), std::string::npos) << extract.out;
  EXPECT_NE(extract.err.find("entry 4 '\\x1b]0;owned\\x07.mnu'"), std::string::npos) << extract.err;
  // The files themselves keep their names.
  EXPECT_TRUE(fs::exists(out / retitle));

  // A name asked for is echoed escaped too.
  const RunResult missing = RunTool({"extract", Arg(package), "no\x1b[2Jne", "-o", Arg(out)});
  EXPECT_EQ(missing.exitCode, 1);
  ExpectNoControls(missing.err);

  // Build warnings quote the buttons' commands.
  core::TZVMenu menu = menus::MakeMenu();
  menu.SetObjectCount(2);
  menu.Object(1) = menus::MakeObject(core::ObjectKind::WindowsButton, 1);
  menu.Object(1).command = "%read\x1b]0;owned\x07me.txt";
  menu.Object(2) = menus::MakeExitButton(2);
  const fs::path source = Put("src/main.mnu", menus::SaveMenuBytes(menu));
  const RunResult build =
      RunTool({"build", "--system-qt", "-o", Arg(folder_.path() / "disc" / "Start"), "--template",
               Arg(PutTemplate()), Arg(source)});
  EXPECT_EQ(build.exitCode, 0) << build.err;
  ExpectNoControls(build.err);
  EXPECT_NE(build.err.find("%read\\x1b]0;owned\\x07me.txt"), std::string::npos) << build.err;
}

class SaveTest : public HostileInputTest {
 protected:
  fs::path menu_ = Put("menu.mnu", menus::SaveMenuBytes(menus::MakeEveryKindMenu()));
};

// What a save killed before its rename leaves is cleared away at the next start, and only that.
TEST_F(SaveTest, RerenderRemovesOnlyItsOwnStaleTemporaryFiles) {
  struct Leftover {
    const char* name;
    bool old;
    bool removed;
  };
  const Leftover leftovers[] = {
      {".menu.mnu.0123456789abcdef.tmp", true, true},
      {".menu.mnu.fedcba9876543210.tmp", false, false},  // a save that may still run
      {".menu.mnu.0123456789ABCDEF.tmp", true, false},   // not the form saves use
      {".menu.mnu.0123456789abcde.tmp", true, false},
      {".menu.mnu.0123456789abcdef.tmp~", true, false},
      {"menu.mnu.0123456789abcdef.tmp", true, false},
      {".other.mnu.0123456789abcdef.tmp", true, false},
  };
  const auto twoMinutesAgo = fs::file_time_type::clock::now() - std::chrono::minutes(2);
  for (const Leftover& leftover : leftovers) {
    const fs::path path = Put(leftover.name, {1, 2, 3});
    if (leftover.old) fs::last_write_time(path, twoMinutesAgo);
  }
  const RunResult run = RunTool({"rerender", Arg(menu_)});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const Leftover& leftover : leftovers) {
    EXPECT_EQ(fs::exists(folder_.path() / leftover.name), !leftover.removed) << leftover.name;
  }
}

// A save that the system stops says why, and leaves neither a partial file nor its temporary.
TEST_F(SaveTest, AFailedWriteNamesItsCause) {
  const fs::path output = folder_.path() / "out.mnu";
  ASSERT_GT(fs::file_size(menu_), 8192u);
  // Beyond the file-size limit a write fails with EFBIG once the signal it sends is ignored.
  const RunResult run =
      RunProgram("bash", {"-c", "trap '' XFSZ; exec prlimit --fsize=8192 -- \"$@\"", "bash",
                          QStringLiteral(CORVALE_TOOL), "rerender", Arg(menu_), "-o", Arg(output)});
  ASSERT_FALSE(run.crashed) << run.err;
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("could not be written: File too large"), std::string::npos) << run.err;
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder_.path())) ++files;
  EXPECT_EQ(files, 1);  // only the menu
}

// The new file's bytes reach the disk before it takes the old name, and the rename after it.
TEST_F(SaveTest, SavesAreSyncedBeforeAndAfterTheRename) {
  const fs::path trace = folder_.path() / "trace.txt";
  const QStringList tracing{"-f",
                            "-y",
                            "-e",
                            "trace=fsync,rename,renameat,renameat2",
                            "-o",
                            Arg(trace),
                            QStringLiteral(CORVALE_TOOL)};
  struct Save {
    QStringList arguments;
    std::string temporary;  // part of the temporary file's name
  };
  const Save saves[] = {
      {{"rerender", Arg(menu_)}, "/.menu.mnu."},
      {{"render", Arg(menu_), "-o", Arg(folder_.path() / "preview.png")}, "/.preview.png."},
  };
  for (const Save& save : saves) {
    SCOPED_TRACE(save.arguments.first().toStdString());
    const RunResult run = RunProgram("strace", tracing + save.arguments);
    if (run.exitCode != 0 && !fs::exists(trace)) GTEST_SKIP() << "strace cannot trace: " << run.err;
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::uint8_t> bytes = FileBytes(trace);
    const std::string log(bytes.begin(), bytes.end());
    const std::size_t syncFile = log.find("fsync(");
    const std::size_t rename = log.find("rename");
    const std::size_t syncFolder = log.find("fsync(", rename);
    ASSERT_NE(syncFile, std::string::npos) << log;
    ASSERT_NE(rename, std::string::npos) << log;
    ASSERT_NE(syncFolder, std::string::npos) << log;
    EXPECT_LT(syncFile, rename) << log;
    EXPECT_NE(log.substr(syncFile, rename - syncFile).find(save.temporary), std::string::npos)
        << log;
    EXPECT_NE(log.find("<" + folder_.path().string() + ">", syncFolder), std::string::npos) << log;
  }
}

struct SpecialFileCase {
  const char* name;
  // The arguments; %in is the special file, %dir a scratch folder, %template a template and
  // %menu a menu in it.
  std::vector<const char*> arguments;
};
void PrintTo(const SpecialFileCase& c, std::ostream* os) { *os << c.name; }

class SpecialFileTest : public HostileInputTest,
                        public ::testing::WithParamInterface<SpecialFileCase> {};

// A FIFO nobody writes to and a device that never ends are refused before they are read from.
TEST_P(SpecialFileTest, IsRefusedAtOnceAsNotARegularFile) {
  const fs::path fifo = folder_.path() / "pipe.mnu";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const fs::path templatePath = PutTemplate();
  const fs::path menu = Put("menu.mnu", menus::SaveMenuBytes(menus::MakeMenu()));
  for (const fs::path& special : {fifo, fs::path("/dev/zero")}) {
    SCOPED_TRACE(special.string());
    QStringList arguments;
    for (const char* argument : GetParam().arguments) {
      QString text = argument;
      text.replace("%in", Arg(special)).replace("%dir", Arg(folder_.path()));
      text.replace("%template", Arg(templatePath)).replace("%menu", Arg(menu));
      arguments << text;
    }
    QProcess process;
    process.start(QStringLiteral(CORVALE_TOOL), arguments);
    ASSERT_TRUE(process.waitForStarted(30000));
    const bool finished = process.waitForFinished(20000);
    if (!finished) process.kill();
    process.waitForFinished(5000);
    ASSERT_TRUE(finished) << "still waiting on " << special << " after 20 s";
    EXPECT_EQ(process.exitCode(), 1);
    const std::string err = process.readAllStandardError().toStdString();
    EXPECT_NE(err.find("'" + special.string() + "': not a regular file"), std::string::npos) << err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, SpecialFileTest,
    ::testing::Values(SpecialFileCase{"info", {"info", "%in"}},
                      SpecialFileCase{"list", {"list", "%in"}},
                      SpecialFileCase{"extract", {"extract", "%in", "-o", "%dir/out"}},
                      SpecialFileCase{"build", {"build", "-o", "%dir/Start", "%in"}},
                      SpecialFileCase{"build template",
                                      {"build", "-o", "%dir/Start", "--template", "%in", "%menu"}},
                      SpecialFileCase{"render", {"render", "%in", "-o", "%dir/p.png"}},
                      SpecialFileCase{"rerender", {"rerender", "%in", "-o", "%dir/o.mnu"}}),
    CaseName<SpecialFileCase>);

}  // namespace
}  // namespace corvale::testing::cli
