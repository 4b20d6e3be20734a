// corvale info --pictures and corvale compose: a menu as a JSON file with PNG pictures and back,
// the values a description leaves out, and the descriptions that are refused.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <string>
#include <vector>

#include "cli/tool_runner.h"
#include "core/formats/menufile.h"
#include "core/formats/newmenu.h"
#include "core/formats/plainrtf.h"
#include "core/foundation/cp1252.h"
#include "core/foundation/pngcodec.h"
#include "core/graphics/scaling.h"
#include "core/graphics/shaperender.h"
#include "support/menu_fixtures.h"

namespace corvale::testing::cli {
namespace {

namespace fs = std::filesystem;
using core::ImageState;
using core::ObjectKind;
using menus::FileBytes;
using menus::ScratchFolder;

// Writes the string's bytes as they are, with no newline added and no code page conversion, so
// UTF-8 literals reach the file as UTF-8.
void PutText(const fs::path& path, const std::string& text) {
  menus::PutFileBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// A frame as the tool keeps it in a PNG file: the fourth byte of a pixel is 255 - alpha.
void PutFramePng(const fs::path& path, const core::Bitmap& frame) {
  // Starts with an empty byte list and appends four bytes per pixel in the frame's pixel order.
  core::RgbaImage image{frame.width, frame.height, {}};
  for (std::uint32_t pixel : frame.pixels) {
    // Red comes from bits 16-23, green from 8-15 and blue from 0-7, and the top byte is inverted
    // into alpha. For example, 0x00FF8040 becomes RGBA 255, 128, 64, 255, so a zero fourth byte is
    // fully opaque.
    image.rgba.insert(
        image.rgba.end(),
        {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
         static_cast<std::uint8_t>(pixel), static_cast<std::uint8_t>(255 - (pixel >> 24))});
  }
  menus::PutFileBytes(path, core::EncodePng(image));
}

// Loads a menu file through the fixtures. EXPECT rather than ASSERT records a failure but still
// returns whatever was read.
core::TZVMenu ReadMenu(const fs::path& path) {
  core::TZVMenu menu;
  core::MenuReadReport report;
  // Starts true, so the check below fails unless the loader explicitly reports no error.
  bool loadError = true;
  EXPECT_TRUE(menus::LoadMenuBytes(FileBytes(path), menu, {}, report, &loadError)) << path;
  EXPECT_FALSE(loadError) << path;
  return menu;
}

// Settings, background and each object compared on their own, so a failure says which.
void ExpectSameMenu(const core::TZVMenu& actual, const core::TZVMenu& expected) {
  // ASSERT returns at once on a count mismatch, so the loop never asks for an object one menu
  // lacks.
  ASSERT_EQ(actual.objectCount, expected.objectCount);
  // Runs from 0 through objectCount inclusive, so slot 0 is compared too. Images entries address
  // the background as "object": 0.
  for (int n = 0; n <= expected.objectCount; ++n) {
    EXPECT_TRUE(actual.Object(n) == expected.Object(n)) << "object " << n << " differs";
  }
  // Copies with their object lists emptied, so the whole-menu == compares only settings and the
  // background, without repeating the per-object checks.
  core::TZVMenu actualSettings = actual, expectedSettings = expected;
  actualSettings.objects.clear();
  expectedSettings.objects.clear();
  EXPECT_TRUE(actualSettings == expectedSettings) << "the menu's settings differ";
}

// info --pictures, compose, and the composed menu against the original.
void ExpectRoundTrip(const fs::path& original, const fs::path& work) {
  // Runs info inside the work folder, so the relative "pics" folder and the picture names in the
  // JSON resolve there when compose later reads menu.json from the same folder.
  const RunResult info = RunTool({"info", Arg(original), "--pictures", "pics"}, work);
  ASSERT_FALSE(info.crashed);
  ASSERT_EQ(info.exitCode, 0) << info.err;
  PutText(work / "menu.json", info.out);
  const RunResult compose = RunTool({"compose", "menu.json", "-o", "again.mnu"}, work);
  ASSERT_FALSE(compose.crashed);
  ASSERT_EQ(compose.exitCode, 0) << compose.err;
  // On success, compose prints the name of the file it wrote.
  EXPECT_EQ(compose.out, "again.mnu\n");

  // Compares the printed descriptions of the original and the composed file first, then the loaded
  // menus field by field.
  const RunResult before = RunTool({"info", Arg(original)});
  const RunResult after = RunTool({"info", Arg(work / "again.mnu")});
  ASSERT_EQ(after.exitCode, 0) << after.err;
  EXPECT_EQ(after.out, before.out);
  ExpectSameMenu(ReadMenu(work / "again.mnu"), ReadMenu(original));
}

// Every kind, with the fourth byte of a button's pixels set (kept through the PNG's alpha).
core::TZVMenu FourthByteMenu() {
  core::TZVMenu menu = menus::MakeEveryKindMenu();
  // Copies up frame 0 of object 1. The dereference relies on MakeEveryKindMenu giving object 1
  // that frame.
  core::Bitmap up = *menu.Object(1).frames.Get(ImageState::Up, 0);
  for (std::size_t i = 0; i < up.pixels.size(); ++i) {
    // Keeps the colour bits and puts i*37 mod 256 in the top byte. Pixel 0 gets 0, pixel 1 gets 37
    // and pixel 7 gets 259 mod 256 = 3, so many different fourth bytes must all survive the PNG
    // alpha channel.
    up.pixels[i] = (up.pixels[i] & 0xFFFFFFu) | static_cast<std::uint32_t>(i * 37 % 256) << 24;
  }
  menu.Object(1).frames.Set(ImageState::Up, 0, up);
  return menu;
}

// Three graphical buttons, then Windows buttons up to the editor's 200 objects.
core::TZVMenu CrowdedMenu() {
  core::TZVMenu menu = menus::MakeButtonMenu(3);
  // The count is raised before objects 4 onward are assigned. Objects 1-3 from MakeButtonMenu are
  // left in place.
  menu.SetObjectCount(core::kMaxEditorObjects);
  // Inclusive bound, so the last object filled is number kMaxEditorObjects itself.
  for (int n = 4; n <= core::kMaxEditorObjects; ++n) {
    menu.Object(n) = menus::MakeObject(ObjectKind::WindowsButton, n);
  }
  return menu;
}

// One round-trip case: a name that PrintTo shows for a failing case, and a function that builds
// the menu.
struct RoundTripCase {
  const char* name;
  // Called once per test run, so each run starts from a freshly built menu.
  std::function<core::TZVMenu()> make;
};

void PrintTo(const RoundTripCase& c, std::ostream* out) { *out << c.name; }

class RoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// The menu is saved to a real file first, so the tool reads it from disk just as it would a user's
// menu.
TEST_P(RoundTrip, ComposedMenuEqualsTheOriginal) {
  ScratchFolder folder;
  const fs::path original = folder.path() / "original.mnu";
  menus::PutFileBytes(original, menus::SaveMenuBytes(GetParam().make()));
  ExpectRoundTrip(original, folder.path());
}

INSTANTIATE_TEST_SUITE_P(
    Menus, RoundTrip,
    ::testing::Values(RoundTripCase{"every kind", menus::MakeEveryKindMenu},
                      RoundTripCase{"fourth bytes", FourthByteMenu},
                      RoundTripCase{"no see through colour", [] { return menus::MakeMenu(0); }},
                      RoundTripCase{"two hundred objects", CrowdedMenu},
                      RoundTripCase{"accented texts",
                                    [] {
                                      core::TZVMenu menu = menus::MakeEveryKindMenu();
                                      // Menus hold Windows-1252 bytes, so the UTF-8 texts are
                                      // converted first. "€" fits that code page; another test
                                      // shows it stored as byte 0x80.
                                      menu.title = core::Utf8ToCp1252("Café à 5 €").value();
                                      // The caption is RTF source with non-ASCII characters inside
                                      // it, which must come back byte for byte.
                                      menu.Object(3).caption =
                                          core::Utf8ToCp1252("{\\rtf1 Grüße\\par}").value();
                                      return menu;
                                    }}),
    CaseName<RoundTripCase>);

TEST(SampleRoundTrip, EverySampleMenuComesBackTheSame) {
  ScratchFolder folder;
  // The sample command writes its menus into a "disc" folder. Each of the two menus then
  // round-trips in its own work folder, so their "pics" folders do not mix.
  const RunResult sample = RunTool({"sample", "-o", Arg(folder.path() / "disc")});
  ASSERT_EQ(sample.exitCode, 0) << sample.err;
  for (const char* name : {"main.mnu", "sub.mnu"}) {
    // Tags every failure below with the menu being checked.
    SCOPED_TRACE(name);
    const fs::path work = folder.path() / (std::string(name) + ".work");
    fs::create_directories(work);
    ExpectRoundTrip(folder.path() / "disc" / name, work);
  }
}

TEST(InfoPictures, NamesEachPictureAndWritesItsPixels) {
  ScratchFolder folder;
  const core::TZVMenu menu = menus::MakeEveryKindMenu();
  menus::PutFileBytes(folder.path() / "m.mnu", menus::SaveMenuBytes(menu));
  // The pictures folder is given as a relative path. The JSON records it exactly as given, not as
  // an absolute path.
  const RunResult info = RunTool({"info", "m.mnu", "--pictures", "out/pics"}, folder.path());
  ASSERT_EQ(info.exitCode, 0) << info.err;
  const QJsonObject json = ParseJson(info.out).object();
  EXPECT_EQ(json["pictures"].toString(), "out/pics");
  // Picture-valued fields are named after the object's two-digit number and the field. JSON arrays
  // count from 0, so index 2 is object 3 and gives "object-03-object-image.png".
  EXPECT_EQ(json["menu"].toObject()["defaultMenuImage"].toString(), "default-menu-image.png");
  EXPECT_EQ(json["objects"].toArray()[2].toObject()["objectImage"].toString(),
            "object-03-object-image.png");
  EXPECT_EQ(json["objects"].toArray()[0].toObject()["accessoryImage"].toString(),
            "object-01-accessory-image.png");
  // Object 5 has no accessory picture, so its field is null rather than a file name.
  EXPECT_TRUE(json["objects"].toArray()[4].toObject()["accessoryImage"].isNull());

  // The images list names frame files in order: the background first, then each object's states
  // (up, active, down, accessory) with three-digit frame numbers. Object 4's up frame 0 is written
  // as "original".
  std::vector<std::string> names;
  for (const QJsonValue& image : json["images"].toArray()) {
    names.push_back(image.toObject()["picture"].toString().toStdString());
  }
  const std::vector<std::string> expected = {"background.png",
                                             "object-01-up-000.png",
                                             "object-01-up-001.png",
                                             "object-01-up-002.png",
                                             "object-01-active-000.png",
                                             "object-01-down-000.png",
                                             "object-01-accessory-000.png",
                                             "object-01-accessory-001.png",
                                             "object-04-original.png",
                                             "object-04-up-001.png"};
  EXPECT_EQ(names, expected);

  // The background's pixels, as an opaque picture.
  const auto decoded = core::DecodePng(FileBytes(folder.path() / "out/pics/background.png"));
  ASSERT_TRUE(decoded.has_value());
  const core::Bitmap& background = *menu.Background();
  ASSERT_EQ(decoded->width, background.width);
  // Checks the first pixel, the 101st and the last. Byte offset i*4 selects pixel i in the decoded
  // RGBA data.
  for (int i : {0, 100, background.width * background.height - 1}) {
    const std::uint32_t pixel = background.pixels[static_cast<std::size_t>(i)];
    const std::uint8_t* rgba = &decoded->rgba[static_cast<std::size_t>(i) * 4];
    EXPECT_EQ(core::PixelValue(rgba[0], rgba[1], rgba[2]), pixel) << "pixel " << i;
    // The background is written fully opaque, whatever its fourth bytes hold.
    EXPECT_EQ(rgba[3], 255) << "pixel " << i;
  }
  // Stored PNG pictures are their files.
  EXPECT_EQ(FileBytes(folder.path() / "out/pics/object-03-object-image.png"),
            menu.Object(3).objectImage.data);
}

// Each test gets its own scratch folder. Compose writes the description as menu.json and runs the
// tool there, so relative picture and RTF names resolve in that folder. Passing {} leaves out both
// -o and --check.
class ComposeTest : public ::testing::Test {
 protected:
  RunResult Compose(const std::string& json, QStringList extra = {"-o", "out.mnu"}) {
    PutText(folder_.path() / "menu.json", json);
    return RunTool(QStringList{"compose", "menu.json"} + extra, folder_.path());
  }
  fs::path Path(const char* name) const { return folder_.path() / name; }
  ScratchFolder folder_;
};

// Whatever a description leaves out is what a new menu and new objects have in the editor;
// texts and shapes are drawn, the window shape is made from the background.
TEST_F(ComposeTest, LeftOutFieldsTakeTheEditorsValuesForNewMenusAndObjects) {
  // Kinds may be given by name or by number, as "kind": 4 shows. Every other field is left out on
  // purpose.
  const RunResult run = Compose(R"({"objects": [
      {"kind": "WindowsButton", "exitOnClick": true},
      {"kind": "PlacedShape"},
      {"kind": 4, "accessoryText": {"text": "Hello"}},
      {"kind": "TextButton"}]})");
  ASSERT_FALSE(run.crashed);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const core::TZVMenu menu = ReadMenu(Path("out.mnu"));
  ASSERT_EQ(menu.objectCount, 4);

  // Gives the expected new menu the same object slots and the drawn default menu image, so ==
  // compares only the remaining settings. The drawn image is checked by its size below.
  core::TZVMenu settings = menu;
  core::TZVMenu expected = core::NewMenu();
  expected.SetObjectCount(4);
  settings.objects = expected.objects;
  expected.defaultMenuImage = settings.defaultMenuImage;
  EXPECT_TRUE(settings == expected) << "settings are not a new menu's";
  EXPECT_EQ(menu.defaultMenuImage.width, core::kNewAccessoryArea.width);
  EXPECT_EQ(menu.defaultMenuImage.height, core::kNewAccessoryArea.height);
  // No background picture was given, so the menu must hold the plain background.
  ASSERT_NE(menu.Background(), nullptr);
  EXPECT_TRUE(*menu.Background() == core::PlainBackground());

  core::TZVButton exit = core::NewObject(ObjectKind::WindowsButton, 1, 8);
  // JSON true for exitOnClick is stored as -1, the value the expected object is given here.
  exit.exitOnClick = -1;
  EXPECT_TRUE(menu.Object(1) == exit) << "the Windows button";

  core::TZVButton shape = core::NewObject(ObjectKind::PlacedShape, 2, 8);
  // Draws the expected shape's picture the same way, so compose's drawn picture must match it
  // exactly. The ASSERT stops if drawing fails.
  ASSERT_TRUE(core::RenderShape(shape));
  EXPECT_TRUE(menu.Object(2) == shape) << "the shape or its picture";

  const core::TZVButton& text = menu.Object(3);
  // The plain accessory text "Hello" is wrapped into RTF with the default plain-text format.
  EXPECT_EQ(text.accessoryText, core::PlainTextToRtf("Hello", core::PlainTextFormat{}));
  EXPECT_EQ(text.width, 250);
  EXPECT_EQ(text.objectImage.width, 250);
  EXPECT_EQ(text.objectImage.height, 100);

  const core::TZVButton& button = menu.Object(4);
  // A text button left without a caption is named after its object number.
  EXPECT_EQ(button.caption, "Button 4");
  EXPECT_EQ(button.objectImage.width, 97);
  EXPECT_EQ(button.objectImage.height, 25);
  EXPECT_TRUE(button.accessoryImage.Empty()) << "no accessory text, no accessory picture";
}

TEST_F(ComposeTest, PlacedImageIsScaledFromItsOriginalAndTheShapeFollowsTheBackground) {
  const core::Bitmap background = menus::BackgroundWithHoles(40, 30, 10, 2, 3, 7);
  const core::Bitmap original = menus::GradientPicture(64, 48, 9);
  // Both frames go through PutFramePng, so their fourth bytes are carried in the PNG alpha
  // channel.
  PutFramePng(Path("back.png"), background);
  PutFramePng(Path("disc.png"), original);
  // "object": 0 is the background and takes transparentColour 10, the same colour passed to
  // BuildRegionString below. Object 1's state 0 frame 0 is the placed image's original.
  const RunResult run = Compose(R"({"menu": {"transparentColour": 10},
      "objects": [{"kind": "PlacedImage", "width": 30, "height": 20},
                  {"kind": 1, "exitOnClick": -1}],
      "images": [{"object": 0, "state": "up", "frame": 0, "picture": "back.png"},
                 {"object": 1, "state": 0, "frame": 0, "picture": "disc.png"}]})");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const core::TZVMenu menu = ReadMenu(Path("out.mnu"));
  EXPECT_TRUE(*menu.Background() == background);
  // The window shape is rebuilt from the background and its see-through colour, not taken from the
  // description.
  EXPECT_EQ(menu.regionString, core::BuildRegionString(background, 10));
  EXPECT_NE(menu.regionString, "00400030") << "the fixture has see-through pixels";

  core::Bitmap scaled;
  // The expected picture is the original smoothly scaled to the object's 30 x 20 size.
  core::Scaler().ScaleSmooth(original, scaled, 30, true, 20);
  // The scaled picture lives in up frame 1, next to the original in frame 0.
  const core::Bitmap* shown = menu.Object(1).frames.Get(ImageState::Up, 1);
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(*shown == scaled);
}

TEST_F(ComposeTest, RichTextsComeInlineFromRtfFilesOrAsPlainText) {
  const std::string rtf = "{\\rtf1\\ansi\\ansicpg1252 From a file\\par}";
  PutText(Path("intro.rtf"), rtf);
  // The three ways to give rich text: an RTF file, plain text to be wrapped, and a caption given
  // as it is.
  const RunResult run = Compose(R"({"menu": {"defaultMenuText": {"file": "intro.rtf"}},
      "objects": [{"kind": 1, "exitOnClick": true, "accessoryText": {"text": "Grüße"},
                   "caption": "E&xit €"},
                  {"kind": "TextButton", "caption": "{\\rtf1 Inline\\par}"}]})");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const core::TZVMenu menu = ReadMenu(Path("out.mnu"));
  // The RTF file's contents are stored unchanged.
  EXPECT_EQ(menu.defaultMenuText, rtf);
  EXPECT_EQ(menu.Object(1).accessoryText,
            core::PlainTextToRtf(core::Utf8ToCp1252("Grüße").value(), core::PlainTextFormat{}));
  // A plain caption is not wrapped in RTF: the "&" stays and "€" becomes the single Windows-1252
  // byte 0x80.
  EXPECT_EQ(menu.Object(1).caption, "E&xit \x80");
  EXPECT_EQ(menu.Object(2).caption, "{\\rtf1 Inline\\par}");
  // Giving accessory text makes compose draw an accessory picture for it.
  EXPECT_FALSE(menu.Object(1).accessoryImage.Empty()) << "the accessory text was not drawn";
}

TEST_F(ComposeTest, ExistingMenuIsReplacedOnlyWithForce) {
  const std::string json = R"({"objects": [{"kind": 1, "exitOnClick": true}]})";
  PutText(Path("out.mnu"), "keep me");
  // Without --force the existing file is refused with status 1 and left byte for byte as it was.
  RunResult run = Compose(json);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "corvale: 'out.mnu' exists; give --force to replace it\n");
  EXPECT_EQ(FileBytes(Path("out.mnu")),
            (std::vector<std::uint8_t>{'k', 'e', 'e', 'p', ' ', 'm', 'e'}));

  run = Compose(json, {"-o", "out.mnu", "--force"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadMenu(Path("out.mnu")).objectCount, 1);
  // Checks that no file whose name contains ".tmp" remains in the folder after a successful
  // replace.
  for (const auto& entry : fs::directory_iterator(folder_.path())) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
        << "left behind: " << entry.path();
  }
}

TEST_F(ComposeTest, CheckWritesNothing) {
  // --check only validates: nothing is printed and no menu file is created.
  const RunResult run = Compose(R"({"objects": [{"kind": 1, "exitOnClick": true}]})", {"--check"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  EXPECT_FALSE(fs::exists(Path("out.mnu")));

  // Neither -o nor --check is a usage error, with status 2.
  const RunResult usage = Compose("{}", {});
  EXPECT_EQ(usage.exitCode, 2);
}

// A description that is refused: every message names where the mistake is; nothing is written.
struct RefusedCase {
  // Case name shown by PrintTo on failure.
  const char* name;
  std::string json;
  // The messages expected, in order. Each gets the tool and file prefix when the expected error
  // text is built.
  std::vector<std::string> messages;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

// Adds test parameters to the ComposeTest fixture, so each case uses its own scratch folder and
// Compose helper.
class Refused : public ComposeTest, public ::testing::WithParamInterface<RefusedCase> {};

// Builds count-1 objects of kind 1 followed by last, and leaves the outer JSON object open.
// ManyObjects(2, "X") gives {"objects": [{"kind": 1},X], and callers must add "}" or further
// fields.
std::string ManyObjects(int count, const char* last) {
  std::string json = R"({"objects": [)";
  for (int i = 1; i < count; ++i) json += R"({"kind": 1},)";
  return json + last + "]";
}

TEST_P(Refused, NamesTheMistakeAndWritesNothing) {
  // Pictures the cases name: a good one, one that is no PNG, one too wide.
  PutFramePng(Path("good.png"), menus::GradientPicture(4, 3, 1));
  PutText(Path("text.png"), "not a picture");
  PutFramePng(Path("wide.png"), core::Bitmap(10000, 1));
  // Heads of pictures far too large to decode together; nothing follows them.
  for (const char* name : {"huge1.png", "huge2.png", "huge3.png"}) {
    // The explicit length of 26 is needed because the literal contains NUL bytes; a std::string
    // built from the pointer alone would stop at the first one.
    PutText(Path(name),
            std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x27\x0f\0\0\x27\x0f\x08\x06", 26) +
                std::string(7, '\0'));
  }
  // Each case runs once writing a file and once with --check. Both must fail the same way and
  // leave out.mnu absent.
  for (const QStringList& extra : {QStringList{"-o", "out.mnu"}, QStringList{"--check"}}) {
    const RunResult run = Compose(GetParam().json, extra);
    ASSERT_FALSE(run.crashed);
    EXPECT_EQ(run.exitCode, 1);
    // The whole of standard error is compared, so an extra, missing or reordered message fails the
    // case.
    std::string expected;
    for (const std::string& message : GetParam().messages) {
      expected += "corvale: 'menu.json': " + message + "\n";
    }
    expected += "corvale: 'menu.json': nothing was written\n";
    EXPECT_EQ(run.err, expected);
    EXPECT_FALSE(fs::exists(Path("out.mnu")));
  }
}

const std::string kButton = R"({"kind": 0})";
// Objects 1, 2 and 3 are a graphical button, a text button and a placed image. Most cases also
// give object 1's up frame 0 and object 3's frame 1, so only the mistake under test is reported.
std::string Images(const std::string& entries) {
  return R"({"objects": [{"kind": 0}, {"kind": 2}, {"kind": 3}], "images": [)" + entries + "]}";
}

// Paths count objects from 0, as in objects[0], while images entries and messages count from 1, as
// in "object 1". The cases include one where 100 objects are followed by a graphical button as
// object 101, whose picture alone is refused.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, Refused,
    ::testing::Values(
        RefusedCase{"text for a number",
                    R"({"objects": [{"kind": 1, "width": "wide"}]})",
                    {R"(objects[0].width: expected an integer 1..9999, got "wide")"}},
        RefusedCase{"size beyond 9999",
                    R"({"objects": [{"kind": 1, "height": 10000}]})",
                    {"objects[0].height: expected an integer 1..9999, got 10000"}},
        RefusedCase{"fraction",
                    R"({"menu": {"screenPosition": 2.5}})",
                    {"menu.screenPosition: expected an integer 0..10, got 2.5"}},
        RefusedCase{"colour byte",
                    R"({"menu": {"clockColour": [255, 256, 0]}})",
                    {"menu.clockColour[1]: expected an integer 0..255, got 256"}},
        RefusedCase{"pair of three",
                    R"({"menu": {"timeLabelPos": [1, 2, 3]}})",
                    {"menu.timeLabelPos: expected [left, top], got an array"}},
        RefusedCase{"default button beyond the editors objects",
                    R"({"menu": {"defaultButton": 201}, "objects": [{"kind": 1}]})",
                    {"menu.defaultButton: expected an integer 0..200, got 201"}},
        RefusedCase{"flag as text",
                    R"({"menu": {"showTime": "yes"}})",
                    {R"(menu.showTime: expected true, false or an integer, got "yes")"}},
        RefusedCase{"unknown object field",
                    R"({"objects": [{"kind": 1, "colour": 3}]})",
                    {"objects[0].colour: unknown field"}},
        RefusedCase{"unknown top field", R"({"titel": "Menu"})", {"titel: unknown field"}},
        RefusedCase{"unknown font field",
                    R"({"menu": {"timeFont": {"face": "Arial"}}})",
                    {"menu.timeFont.face: unknown field"}},
        RefusedCase{"kind missing",
                    R"({"objects": [{"left": 3}]})",
                    {"objects[0].kind: expected a kind 0..5 or its name, got nothing"}},
        RefusedCase{
            "kind unknown",
            R"({"objects": [{"kind": "Button"}]})",
            {R"(objects[0].kind: expected a kind 0..5 or its name ("GraphicalButton" ... "PlacedShape"), got "Button")"}},
        RefusedCase{
            "outside the code page",
            R"({"menu": {"title": "Snow ☃"}})",
            {R"(menu.title: expected text in Windows-1252, got "☃" (U+2603), which it cannot hold)"}},
        RefusedCase{
            "shape values of a button",
            R"({"objects": [{"kind": 1, "shapeParams": [3, 1, 0, 2, 0, 0, 20]}]})",
            {"objects[0].shapeParams: expected null: only a placed shape has shape values"}},
        RefusedCase{"shape type beyond 6",
                    R"({"objects": [{"kind": 5, "shapeParams": [7, 1, 0, 2, 0, 0, 20]}]})",
                    {"objects[0].shapeParams[0]: expected an integer 1..6, got 7"}},
        RefusedCase{
            "rtf file missing",
            R"({"objects": [{"kind": 1, "accessoryText": {"file": "intro.rtf"}}]})",
            {"objects[0].accessoryText.file: cannot read 'intro.rtf': No such file or directory"}},
        RefusedCase{"rtf file that is no rtf",
                    R"({"menu": {"defaultMenuText": {"file": "text.png"}}})",
                    {"menu.defaultMenuText.file: 'text.png' is not an RTF file"}},
        RefusedCase{"sizes instead of a picture",
                    R"({"menu": {"defaultMenuImage": {"width": 4, "height": 3, "bytes": 90}}})",
                    {"menu.defaultMenuImage: expected the name of a PNG file or null (run 'corvale "
                     "info' with --pictures), got an object"}},
        RefusedCase{"picture missing",
                    Images(R"({"object": 1, "state": 0, "frame": 0, "picture": "nothere.png"})"),
                    {"images[0].picture: cannot read 'nothere.png': No such file or directory"}},
        RefusedCase{"picture that is no png",
                    Images(R"({"object": 1, "state": 0, "frame": 0, "picture": "text.png"},
                              {"object": 1, "state": 1, "frame": 0, "picture": "good.png"})"),
                    {"images[0].picture: 'text.png' is not a PNG picture"}},
        RefusedCase{"picture wider than 9999",
                    Images(R"({"object": 0, "state": 0, "frame": 0, "picture": "wide.png"})"),
                    {"images[0].picture: 'wide.png' is 10000 x 1 pixels; a menu takes at most 9999 "
                     "x 9999"}},
        RefusedCase{"pictures beyond the memory budget",
                    Images(R"({"object": 0, "state": 0, "frame": 0, "picture": "huge1.png"},
                              {"object": 1, "state": 0, "frame": 0, "picture": "huge2.png"},
                              {"object": 3, "state": 0, "frame": 1, "picture": "huge3.png"})"),
                    {"pictures: the pictures would need 1145 MB once decoded, more than the 1024 "
                     "MB a menu's pictures may use"}},
        RefusedCase{"frame beyond 100",
                    Images(R"({"object": 1, "state": 0, "frame": 0, "picture": "good.png"},
                              {"object": 1, "state": 3, "frame": 101, "picture": "good.png"},
                              {"object": 3, "state": 0, "frame": 1, "picture": "good.png"})"),
                    {"images[1].frame: expected an integer 0..100, got 101"}},
        RefusedCase{"frame after a gap",
                    Images(R"({"object": 1, "state": "up", "frame": 0, "picture": "good.png"},
                              {"object": 1, "state": "up", "frame": 2, "picture": "good.png"},
                              {"object": 3, "state": 0, "frame": 1, "picture": "good.png"})"),
                    {"images[1].frame: frame 2 follows no frame 1 of object 1's up pictures"}},
        RefusedCase{"the same frame twice",
                    Images(R"({"object": 1, "state": 0, "frame": 0, "picture": "good.png"},
                              {"object": 1, "state": "up", "frame": 0, "picture": "good.png"},
                              {"object": 3, "state": 0, "frame": 1, "picture": "good.png"})"),
                    {"images[1]: the same frame as images[0]"}},
        RefusedCase{"frames of a text button",
                    Images(R"({"object": 1, "state": 0, "frame": 0, "picture": "good.png"},
                              {"object": 2, "state": 0, "frame": 0, "picture": "good.png"},
                              {"object": 3, "state": 0, "frame": 1, "picture": "good.png"})"),
                    {"images[1].object: object 2 is a text button, which has no frames"}},
        RefusedCase{"placed image in another state",
                    Images(R"({"object": 1, "state": 0, "frame": 0, "picture": "good.png"},
                              {"object": 3, "state": "active", "frame": 0, "picture": "good.png"},
                              {"object": 3, "state": 0, "frame": 1, "picture": "good.png"})"),
                    {"images[1]: a placed image has up frame 0 (its original) and up frame 1 (its "
                     "picture) only"}},
        RefusedCase{
            "state unknown",
            Images(R"({"object": 1, "state": "hover", "frame": 0, "picture": "good.png"},
                              {"object": 3, "state": 0, "frame": 1, "picture": "good.png"})"),
            {R"(images[0].state: expected a state 0..3 or its name ("up", "active", "down", "accessory"), got "hover")"}},
        RefusedCase{"object beyond the list",
                    Images(R"({"object": 1, "state": 0, "frame": 0, "picture": "good.png"},
                              {"object": 4, "state": 0, "frame": 0, "picture": "good.png"},
                              {"object": 3, "state": 0, "frame": 1, "picture": "good.png"})"),
                    {"images[1].object: expected an integer 0..3, got 4"}},
        RefusedCase{"button and image without pictures",
                    R"({"objects": [{"kind": 0}, {"kind": "PlacedImage"}]})",
                    {"objects[0]: a graphical button needs its up picture: an images entry for "
                     "object 1, up frame 0",
                     "objects[1]: a placed image needs its picture: an images entry for object 2, "
                     "up frame 0 (the original) or 1"}},
        RefusedCase{"more than 200 objects",
                    ManyObjects(201, R"({"kind": 1})") + "}",
                    {"objects: expected at most 200 objects, got 201"}},
        RefusedCase{
            "pictures beyond object 100",
            ManyObjects(101, R"({"kind": 0})") +
                R"(, "images": [{"object": 101, "state": 0, "frame": 0, "picture": "good.png"}]})",
            {"images[0].object: a menu file keeps pictures for the first 100 objects only"}},
        RefusedCase{"printed from a damaged menu",
                    R"({"loadError": true})",
                    {"loadError: expected false: the description was printed from a damaged menu, "
                     "got true"}},
        RefusedCase{"not JSON",
                    "{\"menu\": {\"title\": \"x\",}}",
                    {"line 1, column 25: object is missing after a comma"}},
        RefusedCase{"not an object", "[1, 2]", {"expected a JSON object describing a menu"}}),
    CaseName<RefusedCase>);

TEST_F(ComposeTest, ALongListOfMistakesIsCutShort) {
  PutFramePng(Path("good.png"), menus::GradientPicture(4, 3, 1));
  std::string images;
  // Entry 0 is valid. Entries 1 through 150 repeat its frame, which gives 150 mistakes.
  for (int i = 0; i < 151; ++i) {
    images += std::string(i > 0 ? "," : "") +
              R"({"object": 1, "state": 0, "frame": 0, "picture": "good.png"})";
  }
  const RunResult run = Compose(R"({"objects": [{"kind": 0}], "images": [)" + images + "]}");
  EXPECT_EQ(run.exitCode, 1);
  std::vector<std::string> lines;
  // Splits standard error into lines. Any text after the last newline is left out.
  for (std::size_t start = 0, end; (end = run.err.find('\n', start)) != std::string::npos;
       start = end + 1) {
    lines.push_back(run.err.substr(start, end - start));
  }
  ASSERT_EQ(lines.size(), 102u);
  EXPECT_EQ(lines[99], "corvale: 'menu.json': images[100]: the same frame as images[0]");
  EXPECT_EQ(lines[100], "corvale: 'menu.json': 50 more mistakes");
  EXPECT_EQ(lines[101], "corvale: 'menu.json': nothing was written");
}

// Values the description repeats from the file it was printed from, which compose makes again
// itself: a stale one is said and ignored.
TEST_F(ComposeTest, StaleDerivedValuesAreWarnedAboutAndIgnored) {
  PutFramePng(Path("good.png"), menus::GradientPicture(4, 3, 1));
  PutFramePng(Path("sign.png"), menus::GradientPicture(5, 5, 2));
  // Two objects but objectCount 3; a first object given index 5; an object picture on a graphical
  // button; an accessory picture on a placed text. good.png is 4 x 3, so the width of 5 is stale
  // but the height of 3 draws no warning.
  const RunResult run = Compose(R"({"objectCount": 3, "objects": [
      {"kind": 0, "index": 5, "exitOnClick": true, "objectImage": "sign.png"},
      {"kind": "PlacedText", "index": 2, "accessoryImage": "sign.png"}],
      "images": [{"object": 1, "state": 0, "frame": 0, "width": 5, "height": 3,
                  "picture": "good.png"}]})");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Warnings keep the exit status at 0. Each is prefixed with "warning:" and names the value it
  // ignores.
  EXPECT_EQ(
      run.err,
      "corvale: 'menu.json': warning: objectCount: 3 ignored: 2 objects are listed\n"
      "corvale: 'menu.json': warning: objects[0].index: 5 ignored: this object is number 1, "
      "by its place in the list\n"
      "corvale: 'menu.json': warning: objects[0].objectImage: ignored: only text buttons, "
      "placed texts and placed shapes keep an object picture\n"
      "corvale: 'menu.json': warning: objects[1].accessoryImage: ignored: only buttons keep "
      "an accessory picture\n"
      "corvale: 'menu.json': warning: images[0].width: 5 ignored: the picture's width is 4\n");
  // The width stored in the menu is the picture's real width, not the stale one from the
  // description.
  EXPECT_EQ(ReadMenu(Path("out.mnu")).Object(1).frames.Get(ImageState::Up, 0)->width, 4);
}

}  // namespace
}  // namespace corvale::testing::cli
