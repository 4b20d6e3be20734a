// corvale rerender: texts and shapes drawn again as the editor draws them, and the menu saved.
#include <gtest/gtest.h>

#include <QJsonObject>
#include <optional>
#include <string>
#include <vector>

#include "cli/crafted_files.h"
#include "cli/tool_runner.h"
#include "core/formats/menufile.h"
#include "core/foundation/pngcodec.h"
#include "core/graphics/shaperender.h"
#include "support/menu_fixtures.h"

namespace corvale::testing::cli {
namespace {

namespace fs = std::filesystem;
using core::ObjectKind;
using menus::FileBytes;
using menus::ScratchFolder;

// Object numbers in the menu from MakeEveryKindMenu; each test takes the object of the named kind
// by its number.
constexpr int kGraphical = 1;
constexpr int kWindows = 2;
constexpr int kTextButton = 3;
constexpr int kPlacedText = 5;
constexpr int kPlacedShape = 6;

// Every kind; the shape has lost its picture and the Windows button has no accessory text.
core::TZVMenu StaleMenu() {
  core::TZVMenu menu = menus::MakeEveryKindMenu();
  // An empty picture is what rerender must fill, so the output can only pass if the shape is drawn
  // again.
  menu.Object(kPlacedShape).objectImage = {};
  // With no accessory text this button must get no accessory picture.
  menu.Object(kWindows).accessoryText.clear();
  return menu;
}

core::TZVMenu ReadMenu(const fs::path& path) {
  core::TZVMenu menu;
  core::MenuReadReport report;
  // Starts true, so a loader that never sets the flag fails the check below, not only one that
  // reports an error.
  bool loadError = true;
  EXPECT_TRUE(menus::LoadMenuBytes(FileBytes(path), menu, {}, report, &loadError));
  EXPECT_FALSE(loadError);
  return menu;
}

core::RgbaImage Decoded(const core::PngPicture& picture) {
  std::optional<core::RgbaImage> image = core::DecodePng(picture.data);
  EXPECT_TRUE(image.has_value());
  // An image that cannot be decoded yields an empty image instead of an exception, so callers'
  // size checks fail with a clear message.
  return image.value_or(core::RgbaImage{});
}

// Some pixel is drawn and some is left transparent: a text on its see-through field.
void ExpectTextPicture(const core::PngPicture& picture, int width, int height) {
  EXPECT_EQ(picture.width, width);
  EXPECT_EQ(picture.height, height);
  const core::RgbaImage image = Decoded(picture);
  ASSERT_EQ(image.width, width);
  ASSERT_EQ(image.height, height);
  bool drawn = false;
  bool clear = false;
  // Starting at 3 and stepping by 4 visits the alpha byte of every RGBA pixel; an all-opaque solid
  // picture has no clear pixel and fails.
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) {
    drawn = drawn || image.rgba[i] > 0;
    clear = clear || image.rgba[i] == 0;
  }
  EXPECT_TRUE(drawn);
  EXPECT_TRUE(clear);
}

class RerenderTest : public ::testing::Test {
 protected:
  fs::path WriteMenu(const core::TZVMenu& menu, const std::string& name) {
    return PutMenuFile(folder_.path() / name, menu);
  }

  // corvale info of the file: read whole and undamaged.
  static void ExpectValidMenu(const fs::path& path) {
    const RunResult info = RunTool({"info", Arg(path)});
    EXPECT_EQ(info.exitCode, 0) << info.err;
    // A missing loadError key reads as true, so the check fails unless info plainly says there was
    // no load error.
    EXPECT_FALSE(ParseJson(info.out).object()["loadError"].toBool(true));
  }

  ScratchFolder folder_;
};

TEST_F(RerenderTest, DrawsShapesTextsAndAccessoryPicturesAgainIntoTheOtherFile) {
  const core::TZVMenu stale = StaleMenu();
  const fs::path input = WriteMenu(stale, "stale.mnu");
  const std::vector<std::uint8_t> inputBytes = FileBytes(input);
  const fs::path output = folder_.path() / "fresh.mnu";

  // With -o the redrawn menu goes to the other file and the input must keep its exact bytes.
  const RunResult run = RunTool({"rerender", Arg(input), "-o", Arg(output)});
  ASSERT_FALSE(run.crashed);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, output.string() + "\n");
  EXPECT_EQ(FileBytes(input), inputBytes);
  ExpectValidMenu(output);
  const core::TZVMenu fresh = ReadMenu(output);
  ASSERT_EQ(fresh.objectCount, stale.objectCount);

  // The shape: a picture of its size, pixel for pixel what the shape renderer draws.
  const core::TZVButton& shape = fresh.Object(kPlacedShape);
  ASSERT_FALSE(shape.objectImage.Empty());
  EXPECT_EQ(shape.objectImage.width, shape.width);
  EXPECT_EQ(shape.objectImage.height, shape.height);
  core::TZVButton expected = stale.Object(kPlacedShape);
  // The stale shape drawn by the core shape renderer is the reference: the tool's picture must
  // decode to the same pixels.
  ASSERT_TRUE(core::RenderShape(expected));
  EXPECT_EQ(Decoded(shape.objectImage).rgba, Decoded(expected.objectImage).rgba);

  // Text button and placed text: their solid stand-ins replaced by rendered text.
  for (int n : {kTextButton, kPlacedText}) {
    SCOPED_TRACE(n);
    const core::TZVButton& object = fresh.Object(n);
    // The input's pictures for these objects are solid fills, so a picture left as it was fails
    // here.
    EXPECT_NE(object.objectImage, stale.Object(n).objectImage);
    ExpectTextPicture(object.objectImage, object.width, object.height);
  }

  // Accessory pictures at the area's size; none where the player shows the default one.
  const core::AreaRect& area = fresh.accessoryArea;
  for (int n : {kGraphical, kTextButton}) {
    SCOPED_TRACE(n);
    ExpectTextPicture(fresh.Object(n).accessoryImage, area.width, area.height);
  }
  // The accessory text cleared in StaleMenu gives this button no accessory picture at all.
  EXPECT_TRUE(fresh.Object(kWindows).accessoryImage.Empty());
  ExpectTextPicture(fresh.defaultMenuImage, area.width, area.height);

  // Everything else is kept as the input file holds it.
  core::TZVMenu rest = fresh;
  core::TZVMenu before = ReadMenu(input);
  for (core::TZVMenu* menu : {&rest, &before}) {
    menu->defaultMenuImage = {};
    menu->regionString.clear();
    for (int n = 1; n <= menu->objectCount; ++n) {
      menu->Object(n).objectImage = {};
      menu->Object(n).accessoryImage = {};
    }
  }
  EXPECT_TRUE(rest == before);
}

TEST_F(RerenderTest, ReplacesTheMenuInPlaceAndDrawsTheSameAgain) {
  const fs::path path = WriteMenu(StaleMenu(), "menu.mnu");
  const std::vector<std::uint8_t> before = FileBytes(path);
  const RunResult first = RunTool({"rerender", Arg(path)});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.out, path.string() + "\n");
  const std::vector<std::uint8_t> once = FileBytes(path);
  // The input lacked the shape picture, so the first run must change the file.
  EXPECT_NE(once, before);
  ExpectValidMenu(path);
  EXPECT_FALSE(ReadMenu(path).Object(kPlacedShape).objectImage.Empty());

  // Drawing a drawn menu again changes nothing.
  const RunResult second = RunTool({"rerender", Arg(path)});
  ASSERT_EQ(second.exitCode, 0) << second.err;
  // Byte for byte the same after a second run: drawing is repeatable, and a drawn menu is saved
  // unchanged.
  EXPECT_EQ(FileBytes(path), once);
  // Only the menu is left in the folder: no temporary file stays behind.
  int files = 0;
  // The scratch folder held only menu.mnu, so any other entry would be a file the in-place save
  // left behind.
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder_.path())) ++files;
  EXPECT_EQ(files, 1);
}

struct ErrorCase {
  const char* name;
  int exitCode;
  const char* message;
};
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class RerenderErrorTest : public RerenderTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(RerenderErrorTest, FailsClearlyAndLeavesTheFileAlone) {
  const ErrorCase& c = GetParam();
  const std::string name = c.name;
  // The default path; "missing" never writes it, and the other cases write it before the run.
  fs::path menu = folder_.path() / "menu.mnu";
  QStringList arguments{"rerender"};
  if (name == "missing") {
    arguments << Arg(menu);
  } else if (name == "not a menu") {
    menus::PutFileBytes(menu, std::vector<std::uint8_t>(300, 'x'));
    arguments << Arg(menu);
  } else if (name == "damaged") {
    std::vector<std::uint8_t> bytes = menus::SaveMenuBytes(StaleMenu());
    // Two thirds of the menu are kept, so the head reads but the rest cannot be loaded.
    bytes.resize(bytes.size() * 2 / 3);
    menus::PutFileBytes(menu, bytes);
    arguments << Arg(menu);
  } else if (name == "two menus") {
    menu = WriteMenu(StaleMenu(), "menu.mnu");
    arguments << Arg(menu) << Arg(menu);
  } else if (name == "unwritable output") {
    menu = WriteMenu(StaleMenu(), "menu.mnu");
    // The output folder does not exist, so saving must fail while the input stays as it was.
    arguments << Arg(menu) << "-o" << Arg(folder_.path() / "no-folder" / "out.mnu");
  }
  // Taken before the run, so the last check proves a failed run never touched the menu file.
  const std::vector<std::uint8_t> before = FileBytes(menu);
  const RunResult run = RunTool(arguments);
  ASSERT_FALSE(run.crashed);
  EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
  EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(FileBytes(menu), before);
}

// Wrong arguments exit with 2, failures on a file with 1; each message is looked for anywhere in
// stderr.
INSTANTIATE_TEST_SUITE_P(Cases, RerenderErrorTest,
                         ::testing::Values(ErrorCase{"missing", 1, "cannot open"},
                                           ErrorCase{"not a menu", 1, "is not a menu file"},
                                           ErrorCase{"damaged", 1, core::kErrorLoadingMenuData},
                                           ErrorCase{"two menus", 2, "exactly one menu file"},
                                           ErrorCase{"unwritable output", 1, "could not be"}),
                         CaseName<ErrorCase>);

}  // namespace
}  // namespace corvale::testing::cli
