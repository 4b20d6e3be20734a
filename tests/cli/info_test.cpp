// corvale info: the menu file as JSON, and the failures around it.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <tuple>
#include <vector>

#include "cli/crafted_files.h"
#include "cli/tool_runner.h"
#include "core/formats/menufile.h"
#include "core/foundation/cp1252.h"
#include "support/menu_fixtures.h"

namespace corvale::testing::cli {
namespace {

using menus::ScratchFolder;

// Menus hold their texts in Windows-1252, so the UTF-8 literals of these tests are converted
// before they go into a menu, and info is then expected to print them back as UTF-8.
std::string Cp1252(const char* utf8) { return core::Utf8ToCp1252(utf8).value(); }

// The menu of every object kind, with Windows-1252 texts beyond ASCII.
core::TZVMenu AccentedMenu() {
  // The euro sign lies outside Latin-1, so these texts only come back right if info decodes them
  // as Windows-1252 and not byte for byte as Latin-1.
  core::TZVMenu menu = menus::MakeEveryKindMenu();
  menu.title = Cp1252("Café à 5 €");
  menu.Object(1).command = Cp1252("Démo\\intro.exe");
  menu.Object(3).arguments = Cp1252("/prix=10€");
  return menu;
}

// Each test gets its own scratch folder, and Write puts the bytes there under the given name.
class InfoTest : public ::testing::Test {
 protected:
  std::filesystem::path Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const auto path = folder_.path() / name;
    menus::PutFileBytes(path, bytes);
    return path;
  }
  ScratchFolder folder_;
};

TEST_F(InfoTest, ShowsHeadSettingsObjectsAndFramesAsStored) {
  const core::TZVMenu menu = AccentedMenu();
  const auto path = Write("every.mnu", menus::SaveMenuBytes(menu));
  const RunResult run = RunTool({"info", Arg(path)});
  ASSERT_FALSE(run.crashed);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const QJsonObject json = ParseJson(run.out).object();

  // Format 1 and version 8.0.0 are what the core writer stores. The seven objects and ten frames
  // come from the every-kind fixture.
  EXPECT_EQ(json["format"].toInt(), 1);
  EXPECT_EQ(json["version"].toArray(), (QJsonArray{8, 0, 0}));
  EXPECT_EQ(json["objectCount"].toInt(), 7);
  EXPECT_EQ(json["imageCount"].toInt(), 10);
  // With true as the default, an absent key also fails, so the key must be present and false.
  EXPECT_FALSE(json["loadError"].toBool(true));

  const QJsonObject settings = json["menu"].toObject();
  EXPECT_EQ(settings["title"].toString(), QString::fromUtf8("Café à 5 €"));
  EXPECT_EQ(settings["screenPosition"].toInt(), 6);
  EXPECT_EQ(settings["accessoryArea"].toArray(), (QJsonArray{300, 20, 120, 80}));
  // The byte count is taken from the menu itself, so the test follows whatever size the stored
  // picture has.
  EXPECT_EQ(settings["defaultMenuImage"].toObject(),
            (QJsonObject{{"width", 12},
                         {"height", 8},
                         {"bytes", static_cast<qint64>(menu.defaultMenuImage.data.size())}}));
  EXPECT_EQ(settings["clockColour"].toArray(), (QJsonArray{255, 128, 7}));
  EXPECT_EQ(settings["timeLabelPos"].toArray(), (QJsonArray{11, 12}));
  EXPECT_EQ(settings["accessoryAnimationPos"].toArray(), (QJsonArray{15, 16}));
  EXPECT_EQ(settings["transparentColour"].toInt(), 10);
  EXPECT_EQ(settings["animateCaption"].toInt(), 1);
  EXPECT_EQ(settings["timeFont"].toObject(),
            (QJsonObject{
                {"name", "Tahoma"}, {"size", 9}, {"bold", -1}, {"italic", 0}, {"underline", 0}}));
  EXPECT_EQ(settings["dateFont"].toObject()["underline"].toInt(), -1);
  EXPECT_EQ(settings["accessoryBackColour"].toArray(), (QJsonArray{1, 2, 3}));
  EXPECT_EQ(settings["expiryYear"].toString(), "2030");
  EXPECT_EQ(settings["expiryMessage"].toString(), "This disc has expired.");
  // The region string is derived from the background and transparent colour 10, the same value
  // checked as transparentColour above.
  const std::string region = core::BuildRegionString(*menu.Background(), 10);
  EXPECT_EQ(settings["regionString"].toString().toStdString(), region);
}

TEST_F(InfoTest, ShowsEachObjectKindWithItsOwnFields) {
  const core::TZVMenu menu = AccentedMenu();
  const auto path = Write("every.mnu", menus::SaveMenuBytes(menu));
  const RunResult run = RunTool({"info", Arg(path)});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const QJsonArray objects = ParseJson(run.out).object()["objects"].toArray();
  ASSERT_EQ(objects.size(), 7);

  // One row per object, in file order: its kind and whether info shows an accessory image and an
  // object image for it.
  struct Expected {
    int kind;
    bool accessoryImage;
    bool objectImage;
  };
  const Expected expected[] = {{0, true, false},  {1, true, false}, {2, true, true},
                               {3, false, false}, {4, false, true}, {5, false, true},
                               {1, true, false}};
  // JSON objects are counted from 0 and menu objects from 1, hence i + 1 on the menu side.
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE("object " + std::to_string(i + 1));
    const QJsonObject object = objects[i].toObject();
    const core::TZVButton& stored = menu.Object(i + 1);
    EXPECT_EQ(object["index"].toInt(), i + 1);
    EXPECT_EQ(object["kind"].toInt(), expected[i].kind);
    // Only the command is converted from Windows-1252 here. The other texts of this fixture are
    // compared as stored.
    EXPECT_EQ(object["command"].toString().toStdString(), core::Cp1252ToUtf8(stored.command));
    EXPECT_EQ(object["caption"].toString().toStdString(), stored.caption);
    EXPECT_EQ(object["left"].toInt(), stored.left);
    EXPECT_EQ(object["top"].toInt(), stored.top);
    EXPECT_EQ(object["width"].toInt(), stored.width);
    EXPECT_EQ(object["height"].toInt(), stored.height);
    EXPECT_EQ(object["exitOnClick"].toInt(), stored.exitOnClick);
    EXPECT_EQ(object["minimizeOnClick"].toInt(), stored.minimizeOnClick);
    EXPECT_EQ(object["shortcutKey"].toString().toStdString(), stored.shortcutKey);
    EXPECT_EQ(object["viewerName"].toString().toStdString(), stored.viewerName);
    EXPECT_EQ(object["accessoryImage"].isObject(), expected[i].accessoryImage);
    EXPECT_EQ(object["objectImage"].isObject(), expected[i].objectImage);
    if (expected[i].objectImage) {
      EXPECT_EQ(object["objectImage"].toObject()["width"].toInt(), stored.objectImage.width);
      // toInteger reads the full 64-bit byte count, which the qint64 it was written as needs.
      EXPECT_EQ(object["objectImage"].toObject()["bytes"].toInteger(),
                static_cast<qint64>(stored.objectImage.data.size()));
    }
    // Only kind 5 carries shape parameters. For every other kind the key must hold JSON null.
    if (expected[i].kind == 5) {
      EXPECT_EQ(object["shapeParams"].toArray(),
                (QJsonArray{3, 2, 0x0000FF, 2, 0x00FF00, 0xFF0000, 25}));
    } else {
      EXPECT_TRUE(object["shapeParams"].isNull());
    }
  }
  // These compare against literals, not through the converter used in the loop, so a fault in that
  // converter cannot hide itself.
  EXPECT_EQ(objects[0].toObject()["command"].toString(), QString::fromUtf8("Démo\\intro.exe"));
  EXPECT_EQ(objects[2].toObject()["arguments"].toString(), QString::fromUtf8("/prix=10€"));
  EXPECT_EQ(objects[6].toObject()["exitOnClick"].toInt(), -1);
}

TEST_F(InfoTest, ListsStoredFramesByObjectStateAndFrame) {
  const auto path = Write("every.mnu", menus::SaveMenuBytes(AccentedMenu()));
  const RunResult run = RunTool({"info", Arg(path)});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Each tuple is (object, state, frame, width, height). Object 0 is the menu's own picture.
  std::vector<std::tuple<int, int, int, int, int>> frames;
  for (const QJsonValue& image : ParseJson(run.out).object()["images"].toArray()) {
    const QJsonObject i = image.toObject();
    frames.emplace_back(i["object"].toInt(), i["state"].toInt(), i["frame"].toInt(),
                        i["width"].toInt(), i["height"].toInt());
  }
  // The placed image's picture (frame 1) also stands in frame 0 once read.
  const std::vector<std::tuple<int, int, int, int, int>> expected = {
      {0, 0, 0, 64, 48}, {1, 0, 0, 41, 21}, {1, 0, 1, 41, 21}, {1, 0, 2, 41, 21},
      {1, 1, 0, 41, 21}, {1, 2, 0, 41, 21}, {1, 3, 0, 30, 30}, {1, 3, 1, 30, 30},
      {4, 0, 0, 44, 24}, {4, 0, 1, 44, 24}};
  // Comparing whole vectors checks the order of the frames as well as their values.
  EXPECT_EQ(frames, expected);
}

TEST_F(InfoTest, ShowsWhatTheReaderMadeOfAVersion6Menu) {
  const auto path = Write("old.mnu", Version6MenuBytes(Cp1252("Ancien menu é")));
  const RunResult run = RunTool({"info", Arg(path)});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const QJsonObject json = ParseJson(run.out).object();
  // The version is reported as stored, not as the version the tool writes.
  EXPECT_EQ(json["version"].toArray(), (QJsonArray{6, 0, 0}));
  const QJsonObject settings = json["menu"].toObject();
  EXPECT_EQ(settings["title"].toString(), QString::fromUtf8("Ancien menu é"));
  EXPECT_EQ(settings["builtInSounds"].toInt(), 1);  // always on before version 8
  EXPECT_EQ(settings["animationRate"].toInt(), 150);
  // Version 6 has no expiry fields, so the year comes back empty.
  EXPECT_EQ(settings["expiryYear"].toString(), "");
  // The version-6 file holds plain default text, and the reader hands it back as RTF.
  EXPECT_TRUE(settings["defaultMenuText"].toString().startsWith("{\\rtf1"));
  const QJsonObject object = json["objects"].toArray()[0].toObject();
  EXPECT_EQ(object["caption"].toString(), "E&xit");
  EXPECT_EQ(object["exitOnClick"].toInt(), -1);
  EXPECT_TRUE(object["accessoryText"].toString().startsWith("{\\rtf1"));
  // The one image record of the crafted file, the 16 x 12 background, shows as frame 0 of state 0
  // of object 0.
  EXPECT_EQ(json["images"].toArray(),
            (QJsonArray{QJsonObject{
                {"object", 0}, {"state", 0}, {"frame", 0}, {"width", 16}, {"height", 12}}}));
}

TEST_F(InfoTest, DamagedMenuShowsWhatWasReadAndFails) {
  std::vector<std::uint8_t> bytes = menus::SaveMenuBytes(AccentedMenu());
  // The last bytes belong to the final frame, so the head, the settings and all seven objects stay
  // readable.
  bytes.resize(bytes.size() - 20);  // cuts into the last image record
  const auto path = Write("cut.mnu", bytes);
  const RunResult run = RunTool({"info", Arg(path)});
  ASSERT_FALSE(run.crashed);
  // Info still prints what it read on standard output, but it exits with 1 and marks loadError.
  EXPECT_EQ(run.exitCode, 1);
  const QJsonObject json = ParseJson(run.out).object();
  EXPECT_TRUE(json["loadError"].toBool(false));
  EXPECT_EQ(json["objects"].toArray().size(), 7);
  // Of ten frames, the nine before the cut are listed.
  EXPECT_EQ(json["images"].toArray().size(), 9);
  EXPECT_EQ(json["menu"].toObject()["title"].toString(), QString::fromUtf8("Café à 5 €"));
  EXPECT_NE(run.err.find("'" + path.string() +
                         "' is damaged: Error loading binary menu data. "
                         "Only 9 of 10 images loaded."),
            std::string::npos)
      << run.err;
}

// A file that info must refuse. When create is false, no file is made, which tests a path that
// does not exist.
struct RefusedFile {
  const char* name;
  std::vector<std::uint8_t> bytes;
  bool create;
  const char* message;  // after "corvale: ", with %s for the path
};
// Lets gtest name a failing case by its file name instead of dumping the struct's bytes.
void PrintTo(const RefusedFile& c, std::ostream* os) { *os << c.name; }

class InfoRefusalTest : public InfoTest, public ::testing::WithParamInterface<RefusedFile> {};

// The error output must be exactly the one message line, and nothing may be printed on standard
// output.
TEST_P(InfoRefusalTest, FailsWithAMessageAndNoOutput) {
  const RefusedFile& c = GetParam();
  const auto path = folder_.path() / c.name;
  if (c.create) menus::PutFileBytes(path, c.bytes);
  const RunResult run = RunTool({"info", Arg(path)});
  ASSERT_FALSE(run.crashed);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  std::string expected = std::string("corvale: ") + c.message + "\n";
  // Every message holds exactly one %s. Its first occurrence becomes the full path.
  expected.replace(expected.find("%s"), 2, path.string());
  EXPECT_EQ(run.err, expected);
}

std::vector<std::uint8_t> Text(const std::string& s) { return {s.begin(), s.end()}; }

// The cases follow the head layout used by Version6MenuBytes: "MENU", a format byte, three version
// bytes, then the object count. "short.mnu" ends after the major version. "format2.mnu" has format
// byte 2, and "version5.mnu" has major version 5, older than the version-6 menus the reader
// accepts.
INSTANTIATE_TEST_SUITE_P(
    Files, InfoRefusalTest,
    ::testing::Values(
        RefusedFile{"missing.mnu", {}, false, "cannot open '%s': No such file or directory"},
        RefusedFile{"empty.mnu", {}, true, "'%s' is not a menu file"},
        RefusedFile{"notes.txt", Text("Shopping list: bread, milk\n"), true,
                    "'%s' is not a menu file"},
        RefusedFile{"short.mnu", Text("MENU\x01\x08"), true, "'%s' is not a menu file"},
        RefusedFile{"format2.mnu", Text(std::string("MENU\x02\x08\x00\x00\x00\x00\x00", 11)), true,
                    "'%s' is not a menu file"},
        RefusedFile{"version5.mnu", Text(std::string("MENU\x01\x05\x00\x00\x00\xff\xff", 11)), true,
                    "'%s' is not a menu file"}),
    [](const auto& tc) {
      // gtest names allow only letters, digits and underscores, so the name is cut at its first
      // dot: "missing.mnu" becomes "missing".
      std::string name = tc.param.name;
      return name.substr(0, name.find('.'));
    });

}  // namespace
}  // namespace corvale::testing::cli
