// corvale list and corvale extract on packages made by the core writer or laid out by hand.
#include "core/formats/package.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <set>

#include "cli/crafted_files.h"
#include "cli/tool_runner.h"
#include "core/foundation/bytes.h"
#include "core/foundation/cp1252.h"
#include "support/menu_fixtures.h"

namespace corvale::testing::cli {
namespace {

namespace fs = std::filesystem;
using menus::FileBytes;
using menus::PutFileBytes;

// Every file below folder, as paths relative to it.
std::set<std::string> FilesBelow(const fs::path& folder) {
  // Collects only regular files, so folders made on the way, such as an empty "deep", do not
  // appear in the set; entries are relative paths with the platform's separator.
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), folder).string());
  }
  return files;
}

// Each test gets a fresh scratch folder and three distinct saved menus, so a byte comparison tells
// which menu landed in which file.
class PackageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Menus are numbered 1 to 3 and titled after their number, so no two of the saved byte vectors
    // are equal.
    for (int n = 1; n <= 3; ++n) {
      core::TZVMenu menu = menus::MakeButtonMenu(n);
      menu.title = "Menu " + std::to_string(n);
      menuBytes_.push_back(menus::SaveMenuBytes(menu));
    }
  }

  // A package made by the core writer from the named menu files (menus 1, 2, 3 in turn).
  fs::path WritePackage(const std::vector<std::string>& names) {
    std::vector<std::string> sources;
    for (std::size_t i = 0; i < names.size(); ++i) {
      const fs::path source = folder_.path() / "src" / names[i];
      fs::create_directories(source.parent_path());
      // Names take menus in turn by position: with names b, a, c, b gets menu 1, a menu 2 and c
      // menu 3; a fourth name would reuse menu 1.
      PutFileBytes(source, menuBytes_[i % menuBytes_.size()]);
      sources.push_back(source.string());
    }
    core::SilentPrompter prompter;
    core::MenuStream stream(prompter, "Test");
    // The package is written into the scratch folder under the name "Start" behind a template,
    // from the source files in the order given, which becomes the package order.
    core::WritePackageFromTemplate(stream, TemplateBytes(2000, 3), sources, folder_.Folder(),
                                   "Start");
    // A load error or a failed close would leave "Start" incomplete, so both are checked before
    // its path is handed to the test.
    EXPECT_FALSE(stream.LoadError());
    EXPECT_TRUE(stream.CloseMenuStream());
    return folder_.path() / "Start";
  }

  // Unlike WritePackage, the rows are laid out by hand after a 1000-byte template, so names and
  // contents the core writer would not make can be stored.
  fs::path WriteCrafted(const std::vector<CraftedRow>& rows) {
    const fs::path path = folder_.path() / "Crafted";
    PutFileBytes(path, CraftPackage(TemplateBytes(1000, 5), rows));
    return path;
  }

  menus::ScratchFolder folder_;
  std::vector<std::vector<std::uint8_t>> menuBytes_;
};

TEST_F(PackageTest, ListDecodesStoredNamesAndGivesTrueOffsets) {
  // The stored name is the CP-1252 form of the UTF-8 text; list has to decode it back, so the JSON
  // holds the UTF-8 string.
  const std::string accented = core::Utf8ToCp1252("Menü €.mnu").value();
  const fs::path package =
      WriteCrafted({{accented, menuBytes_[0]}, {" Second.MNU", menuBytes_[1]}});
  const RunResult run = RunTool({"list", Arg(package)});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // A menu's offset counts from the start of the file: 1000 template bytes, a 19-byte head and two
  // 260-byte rows give 1539 for the first menu; the second follows right after the first menu's
  // bytes.
  const qint64 first = 1000 + 19 + 2 * 260;
  EXPECT_EQ(ParseJson(run.out).array(),
            (QJsonArray{QJsonObject{{"name", QString::fromUtf8("Menü €.mnu")}, {"offset", first}},
                        QJsonObject{{"name", " Second.MNU"},
                                    {"offset", first + qint64(menuBytes_[0].size())}}}));
}

TEST_F(PackageTest, ExtractWritesTheNamedMenusInPackageOrder) {
  const fs::path package = WritePackage({"b.mnu", "a.mnu", "c.mnu"});
  const fs::path out = folder_.path() / "out";
  // "C.MNU" differs from the stored "c.mnu" only in case and still matches; output follows package
  // order (b, a, c), not argument order, so a.mnu is printed before c.mnu and b.mnu is skipped.
  const RunResult run = RunTool({"extract", Arg(package), "C.MNU", "a.mnu", "-o", Arg(out)});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, (out / "a.mnu").string() + "\n" + (out / "c.mnu").string() + "\n");
  EXPECT_EQ(FilesBelow(out), (std::set<std::string>{"a.mnu", "c.mnu"}));
  // a.mnu was the second source name, so it holds menu 2, at index 1; c.mnu was third and holds
  // index 2.
  EXPECT_EQ(FileBytes(out / "a.mnu"), menuBytes_[1]);
  EXPECT_EQ(FileBytes(out / "c.mnu"), menuBytes_[2]);
}

TEST_F(PackageTest, ExtractKeepsTheUtf8FormOfAStoredName) {
  const std::string accented = core::Utf8ToCp1252("Menü €.mnu").value();
  const fs::path package = WriteCrafted({{accented, menuBytes_[2]}});
  const fs::path out = folder_.path() / "out";
  const RunResult run =
      RunTool({"extract", Arg(package), QString::fromUtf8("MENÜ €.MNU"), "-o", Arg(out)});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(FileBytes(out / "Menü €.mnu"), menuBytes_[2]);
}

TEST_F(PackageTest, ExtractOfAnUnknownNameWritesNothing) {
  const fs::path package = WritePackage({"a.mnu"});
  const fs::path out = folder_.path() / "out";
  // One known name and one unknown: the whole run fails before writing, so even a.mnu is not
  // extracted and the output folder is never created.
  const RunResult run = RunTool({"extract", Arg(package), "a.mnu", "z.mnu", "-o", Arg(out)});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "corvale: no menu named 'z.mnu' in '" + package.string() + "'\n");
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(PackageTest, ExtractReplacesExistingFilesOnlyWithForce) {
  const fs::path package = WritePackage({"a.mnu"});
  const fs::path out = folder_.path() / "out";
  fs::create_directories(out);
  PutFileBytes(out / "a.mnu", Bytes("the author's own copy"));

  // Without names every entry is extracted; an existing target stops the run with exit code 1 and
  // its bytes stay as they were.
  const RunResult refused = RunTool({"extract", Arg(package), "-o", Arg(out)});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.err,
            "corvale: '" + (out / "a.mnu").string() + "' exists; give --force to replace it\n");
  EXPECT_EQ(FileBytes(out / "a.mnu"), Bytes("the author's own copy"));

  // With --force the same run succeeds and the file is overwritten with the package's menu 1.
  const RunResult forced = RunTool({"extract", Arg(package), "--force", "-o", Arg(out)});
  EXPECT_EQ(forced.exitCode, 0) << forced.err;
  EXPECT_EQ(FileBytes(out / "a.mnu"), menuBytes_[0]);
}

TEST_F(PackageTest, ExtractWritesARepeatedNameOnlyFromTheEntryThePlayerFinds) {
  // Both rows carry "x.mnu"; only the first row's menu is written, the second is reported by its
  // 1-based entry number and the run exits with 1.
  const fs::path package = WriteCrafted({{"x.mnu", menuBytes_[0]}, {"x.mnu", menuBytes_[1]}});
  const fs::path out = folder_.path() / "out";
  const RunResult run = RunTool({"extract", Arg(package), "-o", Arg(out)});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, (out / "x.mnu").string() + "\n");
  EXPECT_EQ(run.err, "corvale: entry 2 'x.mnu' of '" + package.string() +
                         "' has the name of an earlier entry, which the player finds first; "
                         "not extracted\n");
  EXPECT_EQ(FileBytes(out / "x.mnu"), menuBytes_[0]);
}

// A stored name that is not a bare file name would write outside the folder or nowhere.
class UnsafeNameTest : public PackageTest, public ::testing::WithParamInterface<const char*> {};

// Each listed name must be refused while the good entry beside it is still written.
TEST_P(UnsafeNameTest, ExtractRefusesTheEntryAndWritesTheOthers) {
  const std::string unsafe = GetParam();
  const fs::path package = WriteCrafted({{"good.mnu", menuBytes_[0]}, {unsafe, menuBytes_[1]}});
  // The output folder is two levels down, so "../evil.mnu" and "../../evil.mnu" would land inside
  // the scratch folder, where the check of all its files would catch them.
  const fs::path out = folder_.path() / "deep" / "out";
  const RunResult run = RunTool({"extract", Arg(package), "-o", Arg(out)});
  ASSERT_FALSE(run.crashed);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, (out / "good.mnu").string() + "\n");
  // The message quotes the name with trailing spaces cut off: "../evil.mnu" stays whole, while for
  // "   " find_last_not_of gives npos, npos + 1 wraps to 0, and the quoted name is empty.
  EXPECT_NE(
      run.err.find("entry 2 '" + unsafe.substr(0, unsafe.find_last_not_of(' ') + 1) + "' of '" +
                   package.string() + "' is not named by a plain file name; not extracted"),
      std::string::npos)
      << run.err;
  // Only the crafted package and the one good file may exist below the scratch folder; any escape
  // upward or into a subfolder adds a path here.
  EXPECT_EQ(FilesBelow(folder_.path()), (std::set<std::string>{"Crafted", "deep/out/good.mnu"}));
  EXPECT_EQ(FileBytes(out / "good.mnu"), menuBytes_[0]);
}

INSTANTIATE_TEST_SUITE_P(Names, UnsafeNameTest,
                         ::testing::Values("../evil.mnu", "../../evil.mnu", "sub/evil.mnu",
                                           "/tmp/evil.mnu", "sub\\evil.mnu", "c:evil.mnu", "..",
                                           ".", "   "));

// An entry whose menu cannot be read completely is reported and not written.
struct DamagedEntry {
  // Used as the test name by the name generator and by PrintTo.
  const char* name;
  // Damages the second entry of a crafted two-entry package.
  void (*damage)(std::vector<std::uint8_t>& package, std::size_t secondOffsetField,
                 std::size_t secondMenuSize);
  // The start of the error text expected after "is damaged, not extracted: ".
  const char* why;
};
void PrintTo(const DamagedEntry& c, std::ostream* os) { *os << c.name; }

class DamagedEntryTest : public PackageTest, public ::testing::WithParamInterface<DamagedEntry> {};

// Each kind damages only the second entry of a two-entry package; the first must still be written
// and the run exit with 1.
TEST_P(DamagedEntryTest, ExtractReportsItAndWritesTheOthers) {
  std::vector<std::uint8_t> bytes = CraftPackage(
      TemplateBytes(1000, 5), {{"good.mnu", menuBytes_[0]}, {"bad.mnu", menuBytes_[1]}});
  // Rows follow the 1000-byte template and the 19-byte head, 260 bytes each, a 256-byte name then
  // a 4-byte offset: the second row starts at 1279 and its offset field at 1535.
  const std::size_t secondOffsetField = 1000 + 19 + 260 + 256;
  GetParam().damage(bytes, secondOffsetField, menuBytes_[1].size());
  const fs::path package = folder_.path() / "Damaged";
  PutFileBytes(package, bytes);
  const fs::path out = folder_.path() / "out";

  const RunResult run = RunTool({"extract", Arg(package), "-o", Arg(out)});
  ASSERT_FALSE(run.crashed);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(FilesBelow(out), (std::set<std::string>{"good.mnu"}));
  const std::string expected = "corvale: entry 2 'bad.mnu' of '" + package.string() +
                               "' is damaged, not extracted: " + GetParam().why;
  // Only the start of the error text is compared, since a message such as the cut-short one goes
  // on with details.
  EXPECT_EQ(run.err.substr(0, expected.size()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedEntryTest,
    ::testing::Values(
        DamagedEntry{"CutShort",
                     [](std::vector<std::uint8_t>& p, std::size_t, std::size_t size) {
                       // Keep the head and settings, drop the rest of the menu.
                       p.erase(p.end() - 4 - static_cast<std::ptrdiff_t>(size / 2), p.end() - 4);
                     },
                     "Error loading binary menu data. Only "},
        DamagedEntry{"OffsetBeyondTheFile",
                     [](std::vector<std::uint8_t>& p, std::size_t field, std::size_t) {
                       // An offset 50 bytes past the end of the file, where no menu can be read.
                       core::StoreU32(p.data() + field, static_cast<std::uint32_t>(p.size() + 50));
                     },
                     "no menu starts at its offset\n"},
        DamagedEntry{"OffsetIntoTheTemplate",
                     [](std::vector<std::uint8_t>& p, std::size_t field, std::size_t) {
                       // Offset 11 points into the 1000-byte template, before the table, where no
                       // menu begins.
                       core::StoreU32(p.data() + field, 11);
                     },
                     "no menu starts at its offset\n"}),
    [](const auto& tc) { return std::string(tc.param.name); });

// list on files that carry no intact package: the player's message, nothing on stdout.
struct NoPackageCase {
  const char* name;
  // A function, so each case builds its bytes only when the test runs.
  std::vector<std::uint8_t> (*bytes)();
  const char* message;  // after "corvale: '<path>': "
};
void PrintTo(const NoPackageCase& c, std::ostream* os) { *os << c.name; }

class NoPackageTest : public PackageTest, public ::testing::WithParamInterface<NoPackageCase> {};

TEST_P(NoPackageTest, ListFailsWithTheReadersMessage) {
  const fs::path path = folder_.path() / "Player";
  PutFileBytes(path, GetParam().bytes());
  const RunResult run = RunTool({"list", Arg(path)});
  ASSERT_FALSE(run.crashed);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "corvale: '" + path.string() + "': " + GetParam().message + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Files, NoPackageTest,
    ::testing::Values(
        // A bare template: its last four bytes are no package address.
        NoPackageCase{"BareTemplate", [] { return std::vector<std::uint8_t>(4096, 0x90); },
                      "Invalid menu address."},
        NoPackageCase{"TooShort", [] { return Bytes("ab"); }, "Invalid menu address."},
        NoPackageCase{"NoMagicAtTheAddress",
                      [] {
                        std::vector<std::uint8_t> b(600, 0);
                        // The last four bytes say the package starts at byte 101, but the 600-byte
                        // file holds only zeros there.
                        core::StoreU32(b.data() + b.size() - 4, 101);
                        return b;
                      },
                      "Could not retrieve packed files"},
        NoPackageCase{"TableCutShort",
                      [] {
                        auto b = CraftPackage(TemplateBytes(100, 1), {{"a.mnu", Bytes("MENU")}});
                        // The head begins right after the 100-byte template, and its byte 18 holds
                        // the row count.
                        b[100 + 18] = 3;  // three rows claimed, one there
                        return b;
                      },
                      "the package table is damaged"}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(PackageTest, ListOfAMissingFileSaysSo) {
  // "Nothing" is never created; the message carries the system's own text for a missing file.
  const RunResult run = RunTool({"list", Arg(folder_.path() / "Nothing")});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "corvale: cannot open '" + (folder_.path() / "Nothing").string() +
                         "': No such file or directory\n");
}

}  // namespace
}  // namespace corvale::testing::cli
