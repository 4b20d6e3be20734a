// corvale render: the menu as the player first shows it, as a PNG picture.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cli/crafted_files.h"
#include "cli/tool_runner.h"
#include "core/formats/menufile.h"
#include "core/foundation/pngcodec.h"
#include "support/menu_fixtures.h"

namespace corvale::testing::cli {
namespace {

namespace fs = std::filesystem;
using core::ImageState;
using core::ObjectKind;
using menus::ScratchFolder;

constexpr int kSeeThroughIndex = 10;
constexpr int kWidth = 200;
constexpr int kHeight = 150;
constexpr int kHoleX = 100;
constexpr int kHoleY = 120;

struct Rgba {
  int red = 0, green = 0, blue = 0, alpha = 0;
  bool operator==(const Rgba&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rgba& p) {
  return out << "(" << p.red << ", " << p.green << ", " << p.blue << ", " << p.alpha << ")";
}

Rgba PixelOf(const core::RgbaImage& image, int x, int y) {
  const auto at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                   static_cast<std::size_t>(x)) *
                  4;
  return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2], image.rgba[at + 3]};
}

Rgba Opaque(std::uint32_t pixelValue) {
  return {static_cast<int>((pixelValue >> 16) & 0xFF), static_cast<int>((pixelValue >> 8) & 0xFF),
          static_cast<int>(pixelValue & 0xFF), 255};
}

// A picture of two halves, left red and right blue, to see how it is scaled.
core::Bitmap HalvesPicture(int width, int height) {
  core::Bitmap picture(width, height, core::PixelValue(255, 0, 0));
  for (int y = 0; y < height; ++y) {
    for (int x = width / 2; x < width; ++x) picture.At(x, y) = core::PixelValue(0, 0, 255);
  }
  return picture;
}

// One object of every kind on a 200 x 150 background with a see-through border and one
// see-through hole; the objects in a grid that keeps them apart and off the accessory area.
core::TZVMenu PreviewMenu() {
  core::TZVMenu menu = menus::MakeMenu(kSeeThroughIndex);
  core::Bitmap background = menus::BackgroundWithHoles(kWidth, kHeight, kSeeThroughIndex, 2, 0, 42);
  background.At(kHoleX, kHoleY) = menus::SeeThroughPixel(kSeeThroughIndex);
  menu.objects[0].frames.Set(ImageState::Up, 0, background);
  menu.accessoryArea = {140, 95, 50, 40};
  menu.defaultMenuImage = menus::SolidPng(60, 50, 5, 6, 7);  // larger: cut to the area
  menu.SetObjectCount(6);
  for (int kind = 0; kind <= 5; ++kind) {
    core::TZVButton object = menus::MakeObject(static_cast<ObjectKind>(kind), kind + 1);
    object.left = 10 + (kind % 3) * 60;
    object.top = 10 + (kind / 3) * 40;
    menu.Object(kind + 1) = object;
  }
  // The placed image's shown frame is smaller than the object: the player stretches it.
  menu.Object(4).frames.Set(ImageState::Up, 1, HalvesPicture(10, 10));
  return menu;
}

class RenderTest : public ::testing::Test {
 protected:
  fs::path WriteMenu(const core::TZVMenu& menu, const std::string& name = "menu.mnu",
                     const core::MenuWriteOptions& options = {}) {
    return PutMenuFile(folder_.path() / name, menu, options);
  }

  // Renders the menu file; the decoded picture when the tool succeeded.
  std::optional<core::RgbaImage> Render(const fs::path& menu) {
    const fs::path png = folder_.path() / "preview.png";
    run_ = RunTool({"render", Arg(menu), "-o", Arg(png)});
    if (run_.crashed || run_.exitCode != 0) return std::nullopt;
    pngBytes_ = menus::FileBytes(png);
    return core::DecodePng(pngBytes_);
  }

  ScratchFolder folder_;
  RunResult run_;
  std::vector<std::uint8_t> pngBytes_;
};

TEST_F(RenderTest, ShowsEveryKindOverTheBackgroundWithTheWindowShape) {
  const core::TZVMenu menu = PreviewMenu();
  const std::optional<core::RgbaImage> image = Render(WriteMenu(menu));
  ASSERT_TRUE(image.has_value()) << run_.err;
  EXPECT_EQ(run_.err, "");
  EXPECT_EQ(run_.out, "");
  ASSERT_EQ(image->width, kWidth);
  ASSERT_EQ(image->height, kHeight);
  // The file itself is 8-bit RGBA: bit depth 8 and colour type 6 in its head.
  ASSERT_GT(pngBytes_.size(), 26u);
  EXPECT_EQ(pngBytes_[24], 8);
  EXPECT_EQ(pngBytes_[25], 6);

  const core::Bitmap& background = *menu.Background();
  // See-through: the border and the hole; beside the hole the background shows.
  EXPECT_EQ(PixelOf(*image, 0, 0).alpha, 0);
  EXPECT_EQ(PixelOf(*image, kWidth - 1, kHeight - 1).alpha, 0);
  EXPECT_EQ(PixelOf(*image, kHoleX, kHoleY).alpha, 0);
  EXPECT_EQ(PixelOf(*image, kHoleX + 1, kHoleY), Opaque(background.At(kHoleX + 1, kHoleY)));

  // Graphical button: its Up frame 0, pixel for pixel.
  const core::TZVButton& graphical = menu.Object(1);
  const core::Bitmap& up = *graphical.frames.Get(ImageState::Up, 0);
  for (const auto& [x, y] :
       {std::pair{0, 0}, std::pair{7, 5}, std::pair{up.width - 1, up.height - 1}}) {
    EXPECT_EQ(PixelOf(*image, graphical.left + x, graphical.top + y), Opaque(up.At(x, y)))
        << x << ", " << y;
  }

  // Pictures stored as PNG: text button, placed text, placed shape (solid colours).
  struct Shown {
    int object;
    Rgba colour;
  };
  for (const Shown& shown : {Shown{3, {70, 80, 90, 255}}, Shown{5, {100, 110, 120, 255}},
                             Shown{6, {130, 140, 150, 255}}}) {
    const core::TZVButton& object = menu.Object(shown.object);
    SCOPED_TRACE(shown.object);
    EXPECT_EQ(PixelOf(*image, object.left, object.top), shown.colour);
    EXPECT_EQ(PixelOf(*image, object.left + object.width - 1, object.top + object.height - 1),
              shown.colour);
    // Just beside the object the background shows again.
    EXPECT_EQ(PixelOf(*image, object.left + object.width, object.top),
              Opaque(background.At(object.left + object.width, object.top)));
  }

  // Placed image: frame 1 stretched over the object, red half left, blue half right.
  const core::TZVButton& placed = menu.Object(4);
  const int middle = placed.top + placed.height / 2;
  EXPECT_EQ(PixelOf(*image, placed.left + 1, middle), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(PixelOf(*image, placed.left + placed.width - 2, middle), (Rgba{0, 0, 255, 255}));

  // Windows button: a grey push button, not the background behind it.
  const core::TZVButton& windows = menu.Object(2);
  const Rgba face = PixelOf(*image, windows.left + 2, windows.top + 2);
  EXPECT_EQ(face.red, face.green);
  EXPECT_EQ(face.green, face.blue);
  EXPECT_NE(face, Opaque(background.At(windows.left + 2, windows.top + 2)));

  // Accessory area: the default picture, cut to the area.
  const core::AreaRect& area = menu.accessoryArea;
  EXPECT_EQ(PixelOf(*image, area.left, area.top), (Rgba{5, 6, 7, 255}));
  EXPECT_EQ(PixelOf(*image, area.left + area.width - 1, area.top + area.height - 1),
            (Rgba{5, 6, 7, 255}));
  EXPECT_EQ(PixelOf(*image, area.left + area.width, area.top),
            Opaque(background.At(area.left + area.width, area.top)));
}

TEST_F(RenderTest, WithoutSeeThroughColourOrDefaultTextOnlyTheBackgroundShowsThere) {
  core::TZVMenu menu = PreviewMenu();
  menu.transparentColour = 0;
  menu.defaultMenuText.clear();  // the player leaves the accessory area empty then
  const std::optional<core::RgbaImage> image = Render(WriteMenu(menu));
  ASSERT_TRUE(image.has_value()) << run_.err;
  const core::Bitmap& background = *menu.Background();
  EXPECT_EQ(PixelOf(*image, 0, 0), Opaque(background.At(0, 0)));
  EXPECT_EQ(PixelOf(*image, kHoleX, kHoleY), Opaque(background.At(kHoleX, kHoleY)));
  const core::AreaRect& area = menu.accessoryArea;
  EXPECT_EQ(PixelOf(*image, area.left + 3, area.top + 3),
            Opaque(background.At(area.left + 3, area.top + 3)));
}

struct ErrorCase {
  const char* name;
  int exitCode;
  const char* message;  // part of what is printed
};
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class RenderErrorTest : public RenderTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(RenderErrorTest, FailsClearlyAndWritesNothing) {
  const ErrorCase& c = GetParam();
  const fs::path png = folder_.path() / "preview.png";
  const fs::path missing = folder_.path() / "missing.mnu";
  QStringList arguments;
  const std::string name = c.name;
  if (name == "missing") {
    arguments = {"render", Arg(missing), "-o", Arg(png)};
  } else if (name == "not a menu") {
    menus::PutFileBytes(folder_.path() / "text.mnu", std::vector<std::uint8_t>(200, 'x'));
    arguments = {"render", Arg(folder_.path() / "text.mnu"), "-o", Arg(png)};
  } else if (name == "damaged") {
    std::vector<std::uint8_t> bytes = menus::SaveMenuBytes(PreviewMenu());
    ASSERT_FALSE(bytes.empty());
    bytes.resize(bytes.size() / 2);
    menus::PutFileBytes(folder_.path() / "cut.mnu", bytes);
    arguments = {"render", Arg(folder_.path() / "cut.mnu"), "-o", Arg(png)};
  } else if (name == "no background") {
    core::MenuWriteOptions noImages;
    noImages.skipImages = true;
    arguments = {"render", Arg(WriteMenu(PreviewMenu(), "bare.mnu", noImages)), "-o", Arg(png)};
  } else if (name == "no output") {
    arguments = {"render", Arg(WriteMenu(PreviewMenu()))};
  } else if (name == "two menus") {
    const fs::path menu = WriteMenu(PreviewMenu());
    arguments = {"render", Arg(menu), Arg(menu), "-o", Arg(png)};
  } else if (name == "unwritable output") {
    arguments = {"render", Arg(WriteMenu(PreviewMenu())), "-o",
                 Arg(folder_.path() / "no-folder" / "preview.png")};
  }
  const RunResult run = RunTool(arguments);
  ASSERT_FALSE(run.crashed);
  EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
  EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_FALSE(fs::exists(png));
}

INSTANTIATE_TEST_SUITE_P(Cases, RenderErrorTest,
                         ::testing::Values(ErrorCase{"missing", 1, "cannot open"},
                                           ErrorCase{"not a menu", 1, "is not a menu file"},
                                           ErrorCase{"damaged", 1, core::kErrorLoadingMenuData},
                                           ErrorCase{"no background", 1,
                                                     core::kNoBackgroundMessage},
                                           ErrorCase{"no output", 2, "-o PREVIEW.png"},
                                           ErrorCase{"two menus", 2, "exactly one menu file"},
                                           ErrorCase{"unwritable output", 1, "cannot write"}),
                         CaseName<ErrorCase>);

}  // namespace
}  // namespace corvale::testing::cli
