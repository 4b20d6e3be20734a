// corvale build: the autorun application, Autorun.inf and autorun.sh, and every refusal.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <functional>
#include <map>
#include <optional>

#include "cli/crafted_files.h"
#include "cli/tool_runner.h"
#include "core/formats/templateframe.h"
#include "core/foundation/bytes.h"
#include "support/menu_fixtures.h"

namespace corvale::testing::cli {
namespace {

namespace fs = std::filesystem;
using menus::FileBytes;
using menus::PutFileBytes;

// Only the owner's execute bit is tested; the group and other bits are ignored.
bool IsExecutable(const fs::path& path) {
  return (fs::status(path).permissions() & fs::perms::owner_exec) != fs::perms::none;
}

class BuildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(menuFolder_);
    fs::create_directories(disc_);
    for (int n = 1; n <= 3; ++n) {
      core::TZVMenu menu = menus::MakeButtonMenu(n);
      menu.title = "Menu " + std::to_string(n);
      // Messages: buttons that need nothing on the disc, so no build here warns.
      for (int i = 1; i <= n; ++i) menu.Object(i).command = "$Button " + std::to_string(i);
      // Menu n holds n message buttons, and index n + 1 is made room for the exit button, so menu
      // 1 has two objects.
      menu.SetObjectCount(n + 1);
      menu.Object(n + 1) = menus::MakeExitButton(n + 1);
      PutFileBytes(Menu(n), menus::SaveMenuBytes(menu));
    }
    // The template is written under the scratch folder, so the build looks for autorun-runtime
    // beside this copy.
    PutFileBytes(template_, playerTemplate_);
    // A stand-in runtime beside the template: the build copies whatever lies there.
    fs::create_directories(runtime_ / "platforms");
    PutFileBytes(runtime_ / "libQt6Core.so.6", Bytes("core"));
    PutFileBytes(runtime_ / "platforms" / "libqxcb.so", Bytes("xcb"));
  }

  // a.mnu, b.mnu, c.mnu
  fs::path Menu(int n) const {
    // Menu names come from character arithmetic, 'a' + n - 1, so n = 3 gives "c.mnu".
    return menuFolder_ / (std::string(1, static_cast<char>('a' + n - 1)) + ".mnu");
  }
  QStringList BuildArguments(const QStringList& more) const {
    // Every build writes to target_ with template_; the tests add flags and menus after these.
    return QStringList{"build", "-o", Arg(target_), "--template", Arg(template_)} + more;
  }

  // Members are initialised in declaration order, so folder_ must stay first: every path below it
  // calls folder_.path().
  menus::ScratchFolder folder_;
  fs::path menuFolder_ = folder_.path() / "menus";
  fs::path disc_ = folder_.path() / "disc";
  fs::path target_ = disc_ / "Start";
  fs::path template_ = folder_.path() / "player.bin";
  fs::path runtime_ = folder_.path() / "autorun-runtime";
  // Read once per test and compared against the start of each built application.
  std::vector<std::uint8_t> playerTemplate_ = FileBytes(CORVALE_PLAYER_TEMPLATE);
};

// The files under folder, relative to it, with their contents.
std::map<std::string, std::string> FolderContents(const fs::path& folder) {
  std::map<std::string, std::string> contents;
  // Directories themselves are skipped, so an empty folder adds nothing, and the sorted map makes
  // comparison independent of iteration order.
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::vector<std::uint8_t> bytes = FileBytes(entry.path());
    contents[fs::relative(entry.path(), folder).string()] = std::string(bytes.begin(), bytes.end());
  }
  return contents;
}

TEST_F(BuildTest, PacksTheDefaultMenuFirstAndWritesTheAutorunFiles) {
  // An older Autorun.inf is present; the build must overwrite it, as the expectation further down
  // shows.
  PutFileBytes(disc_ / "Autorun.inf", Bytes("[autorun]\r\nopen=Old.exe\r\n"));
  const RunResult run =
      RunTool(BuildArguments({"--default", "B.MNU", Arg(Menu(1)), Arg(Menu(2)), Arg(Menu(3))}));
  ASSERT_FALSE(run.crashed);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // Standard output names each written file, and the runtime folder with a trailing slash.
  EXPECT_EQ(run.out, target_.string() + "\n" + (disc_ / "Autorun.inf").string() + "\n" +
                         (disc_ / "autorun.sh").string() + "\n" +
                         (disc_ / "autorun-runtime").string() + "/\n");
  EXPECT_EQ(FolderContents(disc_ / "autorun-runtime"), FolderContents(runtime_));

  const std::vector<std::uint8_t> built = FileBytes(target_);
  ASSERT_GT(built.size(), playerTemplate_.size() + 4);
  EXPECT_TRUE(std::equal(playerTemplate_.begin(), playerTemplate_.end(), built.begin()));
  // The built file is the template, then the package, then a 4-byte trailer holding the template
  // size + 1; a 1000-byte template gives 1001.
  EXPECT_EQ(core::LoadU32(built.data() + built.size() - 4), playerTemplate_.size() + 1);
  EXPECT_TRUE(IsExecutable(target_));

  // The new Autorun.inf uses CRLF line ends and names the target's file name for both open and
  // icon.
  EXPECT_EQ(FileBytes(disc_ / "Autorun.inf"), Bytes("[autorun]\r\nopen=Start\r\nicon=Start\r\n"));
  const std::vector<std::uint8_t> script = FileBytes(disc_ / "autorun.sh");
  // rfind starting at position 0 returns 0 only when the script begins with the shell line.
  EXPECT_EQ(std::string(script.begin(), script.end()).rfind("#!/bin/sh\n", 0), 0u);
  EXPECT_TRUE(IsExecutable(disc_ / "autorun.sh"));

  // The table: b first, then a and c in the order given; contents back to back after it.
  const RunResult list = RunTool({"list", Arg(target_)});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  // The contents start after the template plus 19 bytes plus 260 bytes per menu: with three menus
  // that is the template size + 799.
  const qint64 contents = static_cast<qint64>(playerTemplate_.size()) + 19 + 3 * 260;
  const qint64 sizeA = static_cast<qint64>(fs::file_size(Menu(1)));
  const qint64 sizeB = static_cast<qint64>(fs::file_size(Menu(2)));
  // Offsets follow table order: b at contents, a after b's size, and c after both.
  EXPECT_EQ(ParseJson(list.out).array(),
            (QJsonArray{QJsonObject{{"name", "b.mnu"}, {"offset", contents}},
                        QJsonObject{{"name", "a.mnu"}, {"offset", contents + sizeB}},
                        QJsonObject{{"name", "c.mnu"}, {"offset", contents + sizeB + sizeA}}}));

  // Extracting gives back the very files that went in.
  const fs::path out = folder_.path() / "extracted";
  const RunResult extract = RunTool({"extract", Arg(target_), "-o", Arg(out)});
  ASSERT_EQ(extract.exitCode, 0) << extract.err;
  // Extraction writes the menus in package order and prints each path.
  EXPECT_EQ(extract.out, (out / "b.mnu").string() + "\n" + (out / "a.mnu").string() + "\n" +
                             (out / "c.mnu").string() + "\n");
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(FileBytes(out / Menu(n).filename()), FileBytes(Menu(n))) << Menu(n);
  }
}

TEST_F(BuildTest, ForceReplacesAnExistingApplication) {
  PutFileBytes(target_, Bytes("an older build"));
  // --force lets the build replace a target that already exists.
  const RunResult run = RunTool(BuildArguments({"--force", Arg(Menu(1))}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::uint8_t> built = FileBytes(target_);
  EXPECT_TRUE(std::equal(playerTemplate_.begin(), playerTemplate_.end(), built.begin()));
  const RunResult list = RunTool({"list", Arg(target_)});
  // The replaced build packs just one menu, so none of the older file's content remains.
  EXPECT_EQ(ParseJson(list.out).array().size(), 1);
}

// A rebuild replaces the runtime as a whole; --system-qt writes none and keeps the output small.
TEST_F(BuildTest, RuntimeIsReplacedOnRebuildAndLeftOutForTheSystemQt) {
  ASSERT_EQ(RunTool(BuildArguments({Arg(Menu(1))})).exitCode, 0);
  ASSERT_TRUE(fs::is_directory(disc_ / "autorun-runtime"));
  // A stale library in the disc runtime, and one library missing from the source, together prove
  // the copy is replaced as a whole, not merged.
  PutFileBytes(disc_ / "autorun-runtime" / "libstale.so.1", Bytes("from an older build"));
  fs::remove(runtime_ / "libQt6Core.so.6");
  const RunResult again = RunTool(BuildArguments({"--force", Arg(Menu(1))}));
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(FolderContents(disc_ / "autorun-runtime"), FolderContents(runtime_));

  const fs::path other = folder_.path() / "small";
  // --system-qt leaves the runtime line out of standard output and writes no runtime folder.
  const RunResult small = RunTool({"build", "--system-qt", "-o", Arg(other / "Start"), "--template",
                                   Arg(template_), Arg(Menu(1))});
  ASSERT_EQ(small.exitCode, 0) << small.err;
  EXPECT_EQ(small.out, (other / "Start").string() + "\n" + (other / "Autorun.inf").string() + "\n" +
                           (other / "autorun.sh").string() + "\n");
  EXPECT_FALSE(fs::exists(other / "autorun-runtime"));
}

TEST_F(BuildTest, WithoutTemplateCarriesThePlayerFramedIntoTheTool) {
  const std::vector<std::uint8_t> player = FileBytes(CORVALE_PLAYER_TEMPLATE);
  ASSERT_FALSE(player.empty());
  // The tool must carry a framed copy byte-identical to the player template file.
  const std::optional<std::vector<std::uint8_t>> framed = core::ReadFramedTemplate(CORVALE_TOOL);
  ASSERT_TRUE(framed.has_value());
  EXPECT_TRUE(*framed == player);

  // No --template: the build takes the player framed into the tool.
  const RunResult run = RunTool({"build", "-o", Arg(target_), Arg(Menu(1)), Arg(Menu(2))});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::uint8_t> built = FileBytes(target_);
  ASSERT_GT(built.size(), player.size() + 4);
  EXPECT_TRUE(std::equal(player.begin(), player.end(), built.begin()));
  EXPECT_EQ(core::LoadU32(built.data() + built.size() - 4), player.size() + 1);
  EXPECT_TRUE(IsExecutable(target_));
  // The tool's own runtime beside it: Qt and the platform plugin the player starts with.
  EXPECT_TRUE(fs::is_regular_file(disc_ / "autorun-runtime" / "libQt6Core.so.6"));
  EXPECT_TRUE(fs::is_regular_file(disc_ / "autorun-runtime" / "platforms" / "libqxcb.so"));

  const RunResult list = RunTool({"list", Arg(target_)});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  // Two menus: the contents start at the player size + 19 + 520.
  const qint64 contents = static_cast<qint64>(player.size()) + 19 + 2 * 260;
  EXPECT_EQ(ParseJson(list.out).array(),
            (QJsonArray{
                QJsonObject{{"name", "a.mnu"}, {"offset", contents}},
                QJsonObject{{"name", "b.mnu"},
                            {"offset", contents + static_cast<qint64>(fs::file_size(Menu(1)))}}}));
}

TEST_F(BuildTest, MakesAMissingTargetFolder) {
  // Reassigned before BuildArguments reads target_, so the build gets the deeper path.
  target_ = disc_ / "new" / "deeper" / "Start";
  const RunResult run = RunTool(BuildArguments({Arg(Menu(1))}));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(IsExecutable(target_));
  // Autorun.inf and autorun.sh go into the target's own folder, not into disc_.
  EXPECT_TRUE(fs::is_regular_file(target_.parent_path() / "Autorun.inf"));
  EXPECT_TRUE(fs::is_regular_file(target_.parent_path() / "autorun.sh"));
}

// Buttons whose menu is not packed or whose file is not beside the application are named on
// standard error; the build still succeeds and its output is as usual.
TEST_F(BuildTest, WarnsAboutButtonsThatMissAMenuOrAFileAndStillBuilds) {
  core::TZVMenu menu = menus::MakeButtonMenu(6);
  // Button 1 finds README.TXT although it asks for readme.txt; button 4 names a packed menu and
  // button 6 a web address, so only buttons 2, 3 and 5 warn.
  const char* commands[] = {"%readme.txt", "%gone.txt", "docs/manual.pdf",
                            "b.mnu",       "Z.mnu",     "http://www.example.com/"};
  for (int i = 1; i <= 6; ++i) menu.Object(i).command = commands[i - 1];
  PutFileBytes(menuFolder_ / "main.mnu", menus::SaveMenuBytes(menu));
  PutFileBytes(disc_ / "README.TXT", Bytes("read me"));

  const RunResult run = RunTool(BuildArguments({Arg(menuFolder_ / "main.mnu"), Arg(Menu(2))}));
  ASSERT_FALSE(run.crashed);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, target_.string() + "\n" + (disc_ / "Autorun.inf").string() + "\n" +
                         (disc_ / "autorun.sh").string() + "\n" +
                         (disc_ / "autorun-runtime").string() + "/\n");
  // The file names appear without their leading '%', and the unpacked menu is reported in lower
  // case.
  EXPECT_EQ(run.err,
            "corvale: warning: main.mnu, button 2 (%gone.txt): the file gone.txt is not beside "
            "the application\n"
            "corvale: warning: main.mnu, button 3 (docs/manual.pdf): the file docs/manual.pdf is "
            "not beside the application\n"
            "corvale: warning: main.mnu, button 5 (Z.mnu): the menu z.mnu is not in the "
            "package\n");
  EXPECT_TRUE(IsExecutable(target_));
}

// autorun.sh starts the application from its own folder, with or without the executable bit.
struct ScriptCase {
  const char* name;
  bool keepExecutableBit;
};
// Gives the parameterised test readable names in gtest output.
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

class AutorunScriptTest : public BuildTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(AutorunScriptTest, StartsTheApplicationBesideIt) {
  const char* loader = "/lib64/ld-linux-x86-64.so.2";
  // Only the NotExecutable case needs the x86-64 loader, so only that case is skipped without it.
  if (!GetParam().keepExecutableBit && !fs::exists(loader)) GTEST_SKIP() << "no " << loader;
  ASSERT_EQ(RunTool(BuildArguments({Arg(Menu(1))})).exitCode, 0);
  // The built application stands in for a program that shows what it was started with; the
  // loader only starts ELF programs.
  if (GetParam().keepExecutableBit) {
    // A shell script that echoes its arguments and working folder shows that "hello" is passed
    // through and that the script changed to the disc folder.
    PutFileBytes(target_, Bytes("#!/bin/sh\necho \"started $* in $(pwd)\"\nexit 0\n"));
  } else {
    PutFileBytes(target_, FileBytes("/bin/echo"));
    // With mode 0644 there is no execute bit, so autorun.sh has to start the ELF echo through the
    // loader.
    fs::permissions(target_, fs::perms(0644));
  }

  // Started from the scratch folder, not disc_, so the printed folder proves the script moved into
  // its own folder.
  const RunResult run = RunProgram("/bin/sh", {Arg(disc_ / "autorun.sh"), "hello"}, folder_.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  if (GetParam().keepExecutableBit) {
    // The canonical path is compared, so a symbolic link in the scratch path cannot make the two
    // differ.
    EXPECT_EQ(run.out, "started hello in " + fs::canonical(disc_).string() + "\n");
  } else {
    EXPECT_EQ(run.out, "hello\n");
  }
}

INSTANTIATE_TEST_SUITE_P(Bits, AutorunScriptTest,
                         ::testing::Values(ScriptCase{"Executable", true},
                                           ScriptCase{"NotExecutable", false}),
                         [](const auto& tc) { return std::string(tc.param.name); });

// Each refusal: exit 1, a message naming the problem, no output and nothing written.
struct RefusalCase {
  const char* name;
  // Prepares files in the scratch folder and returns the arguments after "build".
  std::function<QStringList(const fs::path& folder)> setUp;
  const char* message;    // %f stands for the scratch folder
  bool unframed = false;  // run the program before the player was framed into it
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class BuildRefusalTest : public BuildTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(BuildRefusalTest, FailsWithAClearMessageAndWritesNothing) {
  // setUp runs before existence is checked, so ExistingTarget's file counts as one that must
  // survive unchanged.
  const QStringList arguments = GetParam().setUp(folder_.path());
  const bool existed = fs::exists(target_);
  const std::vector<std::uint8_t> before = existed ? FileBytes(target_) : Bytes("");

  // unframed cases run a tool that has no player built in.
  const RunResult run = RunProgram(GetParam().unframed ? CORVALE_UNFRAMED_TOOL : CORVALE_TOOL,
                                   QStringList{"build"} + arguments);
  ASSERT_FALSE(run.crashed);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  std::string message = GetParam().message;
  // Only the first %f is replaced; each message holds at most one.
  if (auto at = message.find("%f"); at != std::string::npos) {
    message.replace(at, 2, folder_.path().string());
  }
  // A substring match, so a message such as SameNameTwice's can give only its distinctive end.
  EXPECT_NE(run.err.find(message), std::string::npos) << run.err;

  if (existed) {
    EXPECT_EQ(FileBytes(target_), before);
  } else {
    EXPECT_FALSE(fs::exists(target_));
  }
  // Nothing else appears beside the target: no Autorun.inf, no autorun.sh, no partial file.
  std::vector<fs::path> left;
  for (const auto& entry : fs::directory_iterator(disc_)) left.push_back(entry.path());
  // Only the target that existed before may remain in disc_; any Autorun.inf, autorun.sh or
  // partial file makes this count wrong.
  EXPECT_EQ(left.size(), existed ? 1u : 0u);
}

// build -o disc/Start --template player.bin, then more.
QStringList Usual(const fs::path& f, const QStringList& more) {
  // Every call names the same target and template, so only the trailing arguments differ between
  // cases.
  return QStringList{"-o", Arg(f / "disc/Start"), "--template", Arg(f / "player.bin")} + more;
}

// The template as built, followed by extra bytes.
QStringList TemplateWith(const fs::path& f, const std::string& name,
                         const std::vector<std::uint8_t>& bytes) {
  // Writes the given bytes as the template and always packs a.mnu.
  PutFileBytes(f / name, bytes);
  return QStringList{"-o", Arg(f / "disc/Start"), "--template", Arg(f / name),
                     Arg(f / "menus/a.mnu")};
}

std::vector<std::uint8_t> PlayerWithPackage() {
  std::vector<std::uint8_t> bytes = FileBytes(CORVALE_PLAYER_TEMPLATE);
  // fpak is the offset where the appended marker begins.
  const auto fpak = static_cast<std::uint32_t>(bytes.size());
  for (char c : std::string("FPAK\2\0\0")) bytes.push_back(static_cast<std::uint8_t>(c));
  bytes.resize(bytes.size() + 12);
  std::uint8_t trailer[4];
  // The trailer follows the built file's rule of package offset + 1, so the file looks as if it
  // already carries a package.
  core::StoreU32(trailer, fpak + 1);
  bytes.insert(bytes.end(), trailer, trailer + 4);
  return bytes;
}

const RefusalCase kRefusals[] = {
    {"MissingMenu",
     [](const fs::path& f) {
       // The first menu exists; the second does not, and the message carries the system's error
       // text.
       return Usual(f, {Arg(f / "menus/a.mnu"), Arg(f / "menus/nothere.mnu")});
     },
     "corvale: cannot open '%f/menus/nothere.mnu': No such file or directory\n"},
    {"NotAMenu",
     [](const fs::path& f) {
       PutFileBytes(f / "menus/notes.mnu", Bytes("just some notes\n"));
       return Usual(f, {Arg(f / "menus/a.mnu"), Arg(f / "menus/notes.mnu")});
     },
     "corvale: '%f/menus/notes.mnu' is not a menu file\n"},
    {"Version6Menu",
     [](const fs::path& f) {
       PutFileBytes(f / "menus/old.mnu", Version6MenuBytes("Old"));
       return Usual(f, {Arg(f / "menus/a.mnu"), Arg(f / "menus/old.mnu")});
     },
     "corvale: '%f/menus/old.mnu' is a version 6 menu; the player shows only version 8 and "
     "later"},
    {"DamagedMenu",
     [](const fs::path& f) {
       std::vector<std::uint8_t> bytes = FileBytes(f / "menus/c.mnu");
       // Half of a valid menu, so it is recognised as a menu but cannot be loaded.
       bytes.resize(bytes.size() / 2);
       PutFileBytes(f / "menus/cut.mnu", bytes);
       return Usual(f, {Arg(f / "menus/a.mnu"), Arg(f / "menus/cut.mnu")});
     },
     "corvale: '%f/menus/cut.mnu' is damaged: Error loading binary menu data."},
    {"ExistingTarget",
     [](const fs::path& f) {
       // Without --force the existing target must be refused and left byte for byte as it was.
       PutFileBytes(f / "disc/Start", Bytes("a build to keep"));
       return Usual(f, {Arg(f / "menus/a.mnu")});
     },
     "corvale: '%f/disc/Start' exists; give --force to replace it\n"},
    {"UnknownDefault",
     [](const fs::path& f) {
       // z.mnu is not among the menus given, so --default cannot pick it.
       return Usual(f, {"--default", "z.mnu", Arg(f / "menus/a.mnu")});
     },
     "corvale: --default 'z.mnu' names none of the menus\n"},
    {"SameNameTwice",
     [](const fs::path& f) {
       fs::create_directories(f / "menus/sub");
       // A copy of b.mnu named A.MNU clashes with a.mnu only by name, ignoring case, since their
       // contents differ.
       fs::copy_file(f / "menus/b.mnu", f / "menus/sub/A.MNU");
       return Usual(f, {Arg(f / "menus/a.mnu"), Arg(f / "menus/sub/A.MNU")});
     },
     "have the same name 'A.MNU'; the player would only find the first\n"},
    {"HundredMenus",
     [](const fs::path& f) {
       QStringList given;
       // 100 copies of the same menu; the count refusal is expected, not the same-name one.
       for (int i = 0; i < 100; ++i) given << Arg(f / "menus/a.mnu");
       return Usual(f, given);
     },
     "corvale: 100 menus given; a package holds at most 99\n"},
    {"MissingTemplate",
     [](const fs::path& f) {
       return QStringList{"-o", Arg(f / "disc/Start"), "--template", Arg(f / "none.bin"),
                          Arg(f / "menus/a.mnu")};
     },
     "corvale: cannot read the template '%f/none.bin': No such file or directory\n"},
    {"EmptyTemplate",
     [](const fs::path& f) {
       // A template of zero bytes.
       PutFileBytes(f / "empty.bin", {});
       return QStringList{"-o", Arg(f / "disc/Start"), "--template", Arg(f / "empty.bin"),
                          Arg(f / "menus/a.mnu")};
     },
     "corvale: the template '%f/empty.bin' is empty\n"},
    {"PictureAsTemplate",
     [](const fs::path& f) {
       std::vector<std::uint8_t> png = Bytes("\x89PNG\r\n\x1a\n");
       // A PNG signature padded with zeros to 600 bytes.
       png.resize(600, 0);
       return TemplateWith(f, "picture.png", png);
     },
     "corvale: the template '%f/picture.png' is not a Corvale player template\n"},
    {"OtherProgramAsTemplate",
     [](const fs::path& f) { return TemplateWith(f, "echo", FileBytes("/bin/echo")); },
     "corvale: the template '%f/echo' is not a Corvale player template\n"},
    {"TruncatedPlayer",
     [](const fs::path& f) {
       std::vector<std::uint8_t> bytes = FileBytes(CORVALE_PLAYER_TEMPLATE);
       // Cutting 100 bytes off the end and cutting half the file both give the same truncation
       // message.
       bytes.resize(bytes.size() - 100);
       return TemplateWith(f, "cut", bytes);
     },
     "corvale: the template '%f/cut' is truncated: it is shorter than its own headers say\n"},
    {"PlayerCutInTheMiddle",
     [](const fs::path& f) {
       std::vector<std::uint8_t> bytes = FileBytes(CORVALE_PLAYER_TEMPLATE);
       bytes.resize(bytes.size() / 2);
       return TemplateWith(f, "half", bytes);
     },
     "corvale: the template '%f/half' is truncated: it is shorter than its own headers say\n"},
    {"PlayerWithAPackage",
     [](const fs::path& f) { return TemplateWith(f, "Autorun", PlayerWithPackage()); },
     "corvale: the template '%f/Autorun' already carries a package of menus; give the player "
     "without one\n"},
    {"PlayerWithBytesAppended",
     [](const fs::path& f) {
       std::vector<std::uint8_t> bytes = FileBytes(CORVALE_PLAYER_TEMPLATE);
       // 64 bytes of 0x5a appended after an intact player.
       bytes.resize(bytes.size() + 64, 0x5a);
       return TemplateWith(f, "patched", bytes);
     },
     "corvale: the template '%f/patched' has data appended after the program; give the player "
     "as it was built\n"},
    {"NoRuntimeBesideTheTemplate",
     [](const fs::path& f) {
       fs::create_directories(f / "elsewhere");
       // The template is copied to a folder that has no autorun-runtime beside it.
       fs::copy_file(f / "player.bin", f / "elsewhere/player.bin");
       return QStringList{"-o", Arg(f / "disc/Start"), "--template",
                          Arg(f / "elsewhere/player.bin"), Arg(f / "menus/a.mnu")};
     },
     "corvale: there is no autorun-runtime folder beside '%f/elsewhere/player.bin'; give "
     "--system-qt to build for machines that have Qt 6\n"},
    {"TargetFolderUnderAFile",
     [](const fs::path& f) {
       // A plain file where a folder is needed, so making blocker/disc fails with "Not a
       // directory".
       PutFileBytes(f / "blocker", Bytes("a file, not a folder"));
       return QStringList{"-o", Arg(f / "blocker/disc/Start"), "--template", Arg(f / "player.bin"),
                          Arg(f / "menus/a.mnu")};
     },
     "corvale: cannot make the folder '%f/blocker/disc': Not a directory\n"},
    {"NoTemplateBuiltIn",
     [](const fs::path& f) {
       // No --template, run with the unframed tool, as the last field says.
       return QStringList{"-o", Arg(f / "disc/Start"), Arg(f / "menus/a.mnu")};
     },
     "corvale: no player template is built into corvale; give one with --template FILE\n", true},
};

INSTANTIATE_TEST_SUITE_P(Cases, BuildRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace corvale::testing::cli
