// corvale sample: the sample menu set, read back with corvale info and packed with corvale build.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <memory>
#include <set>

#include "cli/tool_runner.h"
#include "core/formats/regionstring.h"
#include "support/menu_fixtures.h"

namespace corvale::testing::cli {
namespace {

namespace fs = std::filesystem;
using menus::FileBytes;

// The sample is drawn once for the whole suite; each test reads it.
class SampleTest : public ::testing::Test {
 protected:
  // The sample is written once into Folder() for the whole suite. Tests that write files of their
  // own use other folders under the scratch root, so every test sees the same sample.
  static void SetUpTestSuite() {
    scratch_ = std::make_unique<menus::ScratchFolder>();
    run_ = RunTool({"sample", "-o", Arg(Folder())});
  }
  // Releasing the scratch folder here keeps it alive for every test of the suite.
  static void TearDownTestSuite() { scratch_.reset(); }

  // A subfolder, so that the copies, builds and second samples other tests write sit beside the
  // sample, not in it.
  static fs::path Folder() { return scratch_->path() / "sample"; }

  // corvale info of a menu of the sample.
  static QJsonObject Info(const char* name) {
    // A failed run is recorded but not fatal. The output is still parsed, and output that is not
    // JSON yields an empty object.
    const RunResult info = RunTool({"info", Arg(Folder() / name)});
    EXPECT_EQ(info.exitCode, 0) << info.err;
    return ParseJson(info.out).object();
  }

  // Returns the first object whose command matches exactly. An object with no command also matches
  // "". With no match it returns an empty object, which tests check with isEmpty or which gives 0
  // for every field.
  static QJsonObject ObjectWithCommand(const QJsonObject& info, const QString& command) {
    for (const QJsonValue& object : info["objects"].toArray()) {
      if (object["command"].toString() == command) return object.toObject();
    }
    return {};
  }

  // Static inline so the suite-wide state needs no definition outside the class.
  static inline std::unique_ptr<menus::ScratchFolder> scratch_;
  static inline RunResult run_;
};

TEST_F(SampleTest, WritesBothMenusAndTheReadme) {
  // Checked first, because the exit code means nothing after a crash or a timed-out run.
  ASSERT_FALSE(run_.crashed);
  ASSERT_EQ(run_.exitCode, 0) << run_.err;
  EXPECT_EQ(run_.err, "");
  // The sample prints each path it wrote on its own line, in the order main, sub, readme.
  EXPECT_EQ(run_.out, (Folder() / "main.mnu").string() + "\n" + (Folder() / "sub.mnu").string() +
                          "\n" + (Folder() / "readme.txt").string() + "\n");
  EXPECT_FALSE(FileBytes(Folder() / "readme.txt").empty());
}

TEST_F(SampleTest, MenusReadWithoutErrorAndHaveASeeThroughShape) {
  for (const char* name : {"main.mnu", "sub.mnu"}) {
    SCOPED_TRACE(name);
    const QJsonObject info = Info(name);
    EXPECT_FALSE(info["loadError"].toBool());
    EXPECT_EQ(info["version"].toArray().first().toInt(), 8);
    const QJsonObject menu = info["menu"].toObject();
    // The transparent colour must lie in 1..15, which rules out index 0.
    EXPECT_GE(menu["transparentColour"].toInt(), 1);
    EXPECT_LE(menu["transparentColour"].toInt(), 15);

    // The panel is the window; the corners around it are see-through.
    const core::RegionShape shape =
        core::ParseRegionString(menu["regionString"].toString().toStdString());
    ASSERT_TRUE(shape.valid) << menu["regionString"].toString().toStdString();
    const std::vector<std::uint8_t> mask = core::RegionMask(shape);
    // The mask has one byte per pixel. The centre index is half the size plus half a row: for a
    // 4x4 mask, 8 + 2 = 10, which is row 2, column 2.
    ASSERT_EQ(mask.size(), static_cast<std::size_t>(shape.width) * shape.height);
    EXPECT_EQ(mask[0], 0) << "top-left corner";
    EXPECT_EQ(mask.back(), 0) << "bottom-right corner";
    EXPECT_EQ(mask[mask.size() / 2 + static_cast<std::size_t>(shape.width) / 2], 1) << "centre";

    // Every menu can be closed, and every object that reacts describes itself.
    const QJsonObject exit = ObjectWithCommand(info, "");
    // With no empty-command object, ObjectWithCommand returns {}, whose exitOnClick reads 0, so
    // this check fails.
    EXPECT_NE(exit["exitOnClick"].toInt(), 0);
    const QJsonArray area = menu["accessoryArea"].toArray();
    // Elements 2 and 3 of accessoryArea are compared with picture widths and heights. The default
    // menu picture fills that area's width.
    EXPECT_EQ(menu["defaultMenuImage"].toObject()["width"].toInt(), area[2].toInt());
    for (const QJsonValue& object : info["objects"].toArray()) {
      // Kinds 0 to 2 are the button kinds; placed objects have no accessory picture to check.
      if (object["kind"].toInt() > 2) continue;
      const QJsonObject accessory = object["accessoryImage"].toObject();
      EXPECT_EQ(accessory["width"].toInt(), area[2].toInt()) << object["index"].toInt();
      EXPECT_EQ(accessory["height"].toInt(), area[3].toInt()) << object["index"].toInt();
      // "{\rtf1" opens an RTF document, so each button's accessory text must be RTF.
      EXPECT_TRUE(object["accessoryText"].toString().startsWith("{\\rtf1"));
    }
  }
}

TEST_F(SampleTest, MainMenuShowsEveryKindOfObjectAndCommand) {
  const QJsonObject info = Info("main.mnu");
  std::set<int> kinds;
  for (const QJsonValue& object : info["objects"].toArray()) {
    const int kind = object["kind"].toInt();
    kinds.insert(kind);
    // Text buttons, placed texts and placed shapes show a picture of their own size.
    if (kind == 2 || kind == 4 || kind == 5) {
      const QJsonObject picture = object["objectImage"].toObject();
      EXPECT_EQ(picture["width"].toInt(), object["width"].toInt()) << kind;
      EXPECT_EQ(picture["height"].toInt(), object["height"].toInt()) << kind;
      EXPECT_GT(picture["bytes"].toInt(), 0) << kind;
    }
  }
  // The set must hold exactly 0..5, one or more objects of each kind.
  EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3, 4, 5}));

  EXPECT_FALSE(ObjectWithCommand(info, "sub.mnu").isEmpty());
  // A '%' command names a file to look up, here the readme the sample writes beside the menus.
  EXPECT_FALSE(ObjectWithCommand(info, "%readme.txt").isEmpty());
  bool message = false;
  bool web = false;
  for (const QJsonValue& object : info["objects"].toArray()) {
    // Each flag stays set once any object matches, so one object of each form is enough.
    message = message || object["command"].toString().startsWith("$");
    web = web || object["command"].toString().startsWith("http://");
  }
  EXPECT_TRUE(message);
  EXPECT_TRUE(web);

  const QJsonObject menu = info["menu"].toObject();
  EXPECT_NE(menu["showTime"].toInt(), 0);
  EXPECT_NE(menu["showDate"].toInt(), 0);
  EXPECT_EQ(menu["timeFont"].toObject()["name"].toString(), "Arial");

  // An animated button: several Up frames, Active and Down pictures.
  int animated = 0;
  for (const QJsonValue& object : info["objects"].toArray()) {
    // The last animated object wins. Index 0 is the menu itself, so 0 means none was found.
    if (object["animationMode"].toInt() != 0) animated = object["index"].toInt();
  }
  ASSERT_NE(animated, 0);
  std::set<std::pair<int, int>> frames;  // (state, frame) of that object
  for (const QJsonValue& image : info["images"].toArray()) {
    if (image["object"].toInt() == animated) {
      frames.insert({image["state"].toInt(), image["frame"].toInt()});
    }
  }
  // A frame 2 in state 0 stands for at least three Up frames. States 1 and 2 need only their first
  // frame.
  EXPECT_TRUE(frames.count({0, 2}) == 1 && frames.count({1, 0}) == 1 && frames.count({2, 0}) == 1);
}

// The sample's texts and shapes are what the editor makes of them: drawing them again as the
// editor does changes no byte.
TEST_F(SampleTest, PicturesAreWhatTheEditorWouldDraw) {
  for (const char* name : {"main.mnu", "sub.mnu"}) {
    SCOPED_TRACE(name);
    // The copies go to the scratch root, so the sample folder itself never changes.
    const fs::path copy = scratch_->path() / (std::string("again-") + name);
    const RunResult run = RunTool({"rerender", Arg(Folder() / name), "-o", Arg(copy)});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Equal bytes mean drawing the texts and shapes again reproduces every stored picture exactly.
    EXPECT_EQ(FileBytes(copy), FileBytes(Folder() / name));
  }
}

TEST_F(SampleTest, SubMenuLeadsBackToTheMainMenu) {
  const QJsonObject info = Info("sub.mnu");
  EXPECT_FALSE(ObjectWithCommand(info, "main.mnu").isEmpty());
}

// Built beside its menus, as the editor's wizard builds it by default, the sample finds its
// readme.txt on the disc; built elsewhere, the build says that "Read me" will not.
TEST_F(SampleTest, BuildsIntoAnAutorunWithBothMenusBesideItsReadme) {
  // The same two menus are built to two places. Only the second is away from readme.txt, so only
  // it warns about main.mnu's button 4, its "%readme.txt" button.
  const struct {
    const char* label;
    fs::path autorun;
    std::string warnings;
  } cases[] = {
      {"beside the menus", Folder() / "Autorun", ""},
      {"elsewhere", scratch_->path() / "disc" / "Autorun",
       "corvale: warning: main.mnu, button 4 (%readme.txt): the file readme.txt is not beside "
       "the application\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const RunResult build = RunTool(
        {"build", "-o", Arg(c.autorun), Arg(Folder() / "main.mnu"), Arg(Folder() / "sub.mnu")});
    ASSERT_EQ(build.exitCode, 0) << build.err;
    // A missing readme is only a warning: the build still exits 0, and stderr must hold exactly
    // the expected lines.
    EXPECT_EQ(build.err, c.warnings);
    const RunResult list = RunTool({"list", Arg(c.autorun)});
    ASSERT_EQ(list.exitCode, 0) << list.err;
    const QJsonArray rows = ParseJson(list.out).array();
    // The autorun lists the packed menus in the order they were given to build.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]["name"].toString(), "main.mnu");
    EXPECT_EQ(rows[1]["name"].toString(), "sub.mnu");
  }
}

TEST_F(SampleTest, KeepsExistingFilesUnlessForced) {
  const std::vector<std::uint8_t> before = FileBytes(Folder() / "main.mnu");
  // Folder() already holds the sample, so this second run must stop with exit 1 and leave main.mnu
  // as it was.
  const RunResult refused = RunTool({"sample", "-o", Arg(Folder())});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("exists; give --force to replace it"), std::string::npos)
      << refused.err;
  EXPECT_EQ(FileBytes(Folder() / "main.mnu"), before);

  const fs::path other = scratch_->path() / "again";
  // A fresh folder is written first, so the forced run really replaces existing files.
  ASSERT_EQ(RunTool({"sample", "-o", Arg(other)}).exitCode, 0);
  const RunResult forced = RunTool({"sample", "--force", "-o", Arg(other)});
  EXPECT_EQ(forced.exitCode, 0) << forced.err;
  // The forced output matches the suite's first sample byte for byte, so the sample comes out the
  // same on each run.
  EXPECT_EQ(FileBytes(other / "main.mnu"), before);
}

TEST_F(SampleTest, TheInstalledSampleStartsTheEditorAndOpensTheHelpAndHomePage) {
  const fs::path folder = scratch_->path() / "installed";
  // The installed form writes only main.mnu; the other tests' sub.mnu and readme are absent.
  const RunResult run = RunTool({"sample", "--installed", "-o", Arg(folder)});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, (folder / "main.mnu").string() + "\n");
  EXPECT_FALSE(fs::exists(folder / "sub.mnu"));
  EXPECT_FALSE(fs::exists(folder / "readme.txt"));

  const RunResult read = RunTool({"info", Arg(folder / "main.mnu")});
  ASSERT_EQ(read.exitCode, 0) << read.err;
  const QJsonObject info = ParseJson(read.out).object();
  EXPECT_FALSE(info["loadError"].toBool());
  // The files the installer puts beside the sample, by those names, and the home page.
  for (const char* command :
       {"Autorun Corvale Menu Editor", "Autorun Corvale Help.html", "https://corvale.org/"}) {
    const QJsonObject button = ObjectWithCommand(info, command);
    EXPECT_FALSE(button.isEmpty()) << command;
    EXPECT_FALSE(button["accessoryText"].toString().isEmpty()) << command;
  }
  // The installed menu must also have a closing button.
  EXPECT_NE(ObjectWithCommand(info, "")["exitOnClick"].toInt(), 0);
}

}  // namespace
}  // namespace corvale::testing::cli
