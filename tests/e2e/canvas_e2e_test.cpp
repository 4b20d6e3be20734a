// The framed editor on the shared Xvfb server, its canvas driven with real pointer and key
// events: a whole menu laid out (drags with and without the grid, a drag past the edge, the
// top-left handle, arrow keys, a clock label found again, AutoSeek, the four insertions, tab
// order, delete, cut and paste into a second menu), saved and read back with `corvale info`;
// then undone to the menu as opened and redone to the end, each save byte for byte.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <string>
#include <thread>

#include "core/formats/menufile.h"
#include "core/foundation/imageblock.h"
#include "core/graphics/shaperender.h"
#include "e2e/desktop_session.h"
#include "editor/document/settings.h"
#include "support/menu_fixtures.h"

namespace corvale::testing::e2e {
namespace {

constexpr const char* kEditorTitle = "Autorun Corvale Menu Editor";
constexpr int kBackgroundWidth = 240;
constexpr int kBackgroundHeight = 160;

core::Bitmap NoisyBackground() {
  return menus::NoisyPicture(kBackgroundWidth, kBackgroundHeight, 2024);
}

// Three buttons, a button cut out of the background at (37, 52) standing elsewhere, an exit
// button; the time label at (170, 60), the accessory area off to the right.
core::TZVMenu EditMenu() {
  core::TZVMenu menu = menus::MakeMenu();
  const core::Bitmap background = NoisyBackground();
  menu.objects[0].frames.Set(core::ImageState::Up, 0, background);
  menu.timeLabelPos = {170, 60};
  menu.transparentColour = 0;
  // The size of the objects' accessory pictures: showing one needs no new one.
  menu.accessoryArea = {300, 20, 8, 4};
  menu.SetObjectCount(5);
  const core::Point places[] = {{30, 10}, {60, 20}, {90, 30}, {120, 100}};
  for (int n = 1; n <= 4; ++n) {
    core::TZVButton& object = menu.Object(n);
    object = menus::MakeObject(core::ObjectKind::GraphicalButton, n);
    object.frames.Clear();
    object.frames.Set(core::ImageState::Up, 0,
                      n == 4 ? menus::CutPicture(background, 37, 52, 40, 20)
                             : menus::GradientPicture(40, 20, 11u * static_cast<unsigned>(n)));
    object.left = places[n - 1].left;
    object.top = places[n - 1].top;
    object.width = 40;
    object.height = 20;
  }
  menu.Object(5) = menus::MakeExitButton(5);
  menu.Object(5).left = 150;
  menu.Object(5).top = 130;
  menu.Object(5).width = 60;
  menu.Object(5).height = 22;
  return menu;
}

core::TZVMenu OtherMenu() {
  core::TZVMenu menu = menus::MakeMenu();
  menu.objects[0].frames.Set(core::ImageState::Up, 0, menus::GradientPicture(240, 160, 5));
  menu.transparentColour = 0;
  menu.SetObjectCount(1);
  menu.Object(1) = menus::MakeExitButton(1);
  menu.Object(1).left = 30;
  menu.Object(1).top = 10;
  return menu;
}

void Pause(int ms = 250) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

class CanvasOnXvfb : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string reason;
    const std::optional<std::string> display = FixtureDisplay(reason);
    if (!display) GTEST_SKIP() << reason;
    if (!HasProgram("xdotool") || !HasProgram("import")) {
      GTEST_SKIP() << "xdotool or import is not installed (packages xdotool, imagemagick)";
    }
    display_ = *display;
    fs::create_directories(ProgramFolder());
    fs::create_directories(MenuFolder());
    fs::copy_file(CORVALE_EDITOR, Editor());
    fs::permissions(Editor(), fs::perms::owner_all, fs::perm_options::add);
    PutFileBytes(MenuFolder() / "edit.mnu", menus::SaveMenuBytes(EditMenu()));
    PutFileBytes(MenuFolder() / "other.mnu", menus::SaveMenuBytes(OtherMenu()));
  }
  void TearDown() override { KillIfRunning(editor_.get()); }

  fs::path ProgramFolder() const { return home_.Root() / "program"; }
  fs::path Editor() const { return ProgramFolder() / "corvale-editor"; }
  fs::path MenuFolder() const { return home_.Root() / "menus"; }

  // Settings without tips or tool tips in the way, grid 6.
  void WriteSettings(bool snap) {
    editor::EditorSettings settings =
        editor::DefaultSettings(ProgramFolder().string() + "/", 1024, 768);
    settings.tipDismissed.fill(1);
    settings.showToolTips = false;
    settings.menuFolder = MenuFolder().string() + "/";
    settings.snapToGrid = snap;
    settings.gridSize = 6;
    ASSERT_TRUE(editor::SaveSettings(ProgramFolder() / "corvale-editor.ini", settings));
  }

  void Start(const fs::path& menu) {
    editor_ = StartOnDisplay(home_, Editor(), {SandboxHome::Arg(menu)}, display_, MenuFolder());
    ASSERT_TRUE(editor_->waitForStarted(10000));
    std::optional<std::vector<ShownWindow>> shown;
    const std::optional<unsigned long> window =
        WaitForWindow(display_, *editor_, kEditorTitle, shown);
    ASSERT_TRUE(window.has_value()) << Titles(shown) << Messages(*editor_);
    mainWindow_ = *window;
    ASSERT_TRUE(WaitFor([&] { return FindCanvas(); })) << "the menu's background is not shown";
  }

  QImage Screen() {
    const fs::path shot = home_.Root() / "screen.png";
    QProcess import;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display_));
    import.setProcessEnvironment(environment);
    import.start(QStringLiteral("import"), {"-window", "root", SandboxHome::Arg(shot)});
    if (!import.waitForFinished(20000)) return {};
    return QImage(SandboxHome::Arg(shot)).convertToFormat(QImage::Format_RGB32);
  }

  // Where the background's top-left pixel is on the screen: its first row of 12 pixels found.
  bool FindCanvas() {
    const QImage screen = Screen();
    const core::Bitmap background = NoisyBackground();
    for (int y = 0; y < screen.height(); ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
      for (int x = 0; x + 12 < screen.width(); ++x) {
        bool same = true;
        for (int i = 0; i < 12 && same; ++i) {
          same = (row[x + i] & 0xFFFFFFu) == (background.At(i, 0) & 0xFFFFFFu);
        }
        if (same) {
          origin_ = {x, y};
          return true;
        }
      }
    }
    return false;
  }

  void Focus() { XDoTool({"windowfocus", "--sync", QString::number(mainWindow_)}, display_); }
  // The keyboard to the window the editor shows besides its main window (a message, a file
  // dialog).
  void FocusDialog() {
    std::optional<std::vector<ShownWindow>> shown;
    const std::vector<ShownWindow> others =
        WaitForOtherWindows(display_, *editor_, mainWindow_, shown);
    ASSERT_FALSE(others.empty()) << Titles(shown);
    for (const ShownWindow& w : others) {
      XDoTool({"windowfocus", "--sync", QString::number(w.id)}, display_);
    }
    Pause();
  }
  void DialogKey(const QString& keys) {
    FocusDialog();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(XDoTool(QStringList{"key", "--delay", "60"} + keys.split(' '), display_).ok);
    Pause();
  }
  void Key(const QString& keys) {
    Focus();
    ASSERT_TRUE(XDoTool(QStringList{"key", "--delay", "60"} + keys.split(' '), display_).ok);
    Pause();
  }
  void Type(const QString& text) {
    ASSERT_TRUE(XDoTool({"type", "--delay", "20", text}, display_).ok);
    Pause();
  }
  QStringList At(int x, int y) const {
    return {"mousemove", QString::number(origin_.x() + x), QString::number(origin_.y() + y),
            "sleep", "0.05"};
  }
  // A press at (x, y) of the background, a move by (dx, dy), a release.
  void Drag(int x, int y, int dx, int dy) {
    ASSERT_TRUE(XDoTool(At(x, y), display_).ok);
    ASSERT_TRUE(XDoTool({"mousedown", "1"}, display_).ok);
    Pause(150);
    ASSERT_TRUE(XDoTool(At(x + dx / 2, y + dy / 2), display_).ok);
    ASSERT_TRUE(XDoTool(At(x + dx, y + dy), display_).ok);
    Pause(150);
    ASSERT_TRUE(XDoTool({"mouseup", "1"}, display_).ok);
    Pause();
  }
  void Click(int x, int y) {
    ASSERT_TRUE(XDoTool(At(x, y), display_).ok);
    ASSERT_TRUE(XDoTool({"click", "1"}, display_).ok);
    Pause();
  }
  // An item of a menu of the menu bar, opened with its mnemonic and walked down to.
  void MenuItem(const QString& mnemonic, int downs) {
    QString keys = "alt+" + mnemonic;
    for (int i = 0; i < downs; ++i) keys += " Down";
    Key(keys + " Return");
  }
  void Save() {
    Key("ctrl+s");
    Pause(600);
  }

  QJsonObject Info(const fs::path& menu) {
    QProcess tool;
    tool.start(QStringLiteral(CORVALE_TOOL), {"info", SandboxHome::Arg(menu)});
    EXPECT_TRUE(tool.waitForFinished(30000));
    return QJsonDocument::fromJson(tool.readAllStandardOutput()).object();
  }

  std::string display_;
  SandboxHome home_;
  std::unique_ptr<QProcess> editor_;
  unsigned long mainWindow_ = 0;
  QPoint origin_;
};

struct Expected {
  int kind;
  int left;
  int top;
  int width;
  int height;
};

TEST_F(CanvasOnXvfb, LaysOutAMenuWithMouseAndKeysAndUndoesEveryStep) {
  WriteSettings(true);
  if (HasFatalFailure()) return;
  const fs::path edit = MenuFolder() / "edit.mnu";
  Start(edit);
  if (HasFatalFailure()) return;
  Save();
  const std::vector<std::uint8_t> opened = FileBytes(edit);

  Click(65, 25);          // object 2: a click without a move is an undo level
  Drag(35, 15, -13, 0);   // object 1: left 17 snaps to 12, top 10 to 6
  Drag(95, 35, 300, 0);   // object 3: stops with its right edge on the background's
  Drag(199, 29, 31, 0);   // its top-left handle: x = 233, snapped 228
  Drag(230, 29, 70, 0);   // further right: the left edge keeps 3 pixels from the right
  Click(155, 135);        // the exit button, focused
  Key("Right Right");     // nudged 2 pixels
  Drag(175, 65, 200, 0);  // the time label, off the background
  Key("F12");             // Find Controls: Yes, then the completion note
  DialogKey("y");
  DialogKey("Return");
  Click(125, 105);   // the button cut out of the background
  MenuItem("b", 6);  // Object > AutoSeek Position
  Pause(1500);
  MenuItem("b", 1);  // Add Button: its properties dialog cancelled, so nothing is added
  DialogKey("Escape");
  MenuItem("b", 2);  // Add Image, confirmed in its properties dialog as it stands
  DialogKey("Return");
  MenuItem("b", 3);  // Add Text (Return would break the line: the OK button's Alt+O)
  DialogKey("alt+o");
  MenuItem("b", 4);  // Add Shape
  DialogKey("Return");
  MenuItem("m", 5);  // Menu > Tab Order
  Click(22, 42);     // the shape's marker (left of it, near the right edge): first
  MenuItem("m", 5);  // tab order off
  Click(20, 150);    // the placed image where nothing covers it
  Key("Delete");
  Click(230, 110);  // the placed text
  Key("ctrl+x");
  Key("ctrl+o");
  FocusDialog();
  if (HasFatalFailure()) return;
  Type(SandboxHome::Arg(MenuFolder() / "other.mnu"));
  DialogKey("Return");
  Pause(800);
  Key("ctrl+v");  // into the other menu, where it was cut from
  Save();
  MenuItem("f", 2);  // File > Close Menu: back to the first menu
  Save();
  const std::vector<std::uint8_t> edited = FileBytes(edit);

  const QJsonObject info = Info(edit);
  const std::vector<Expected> expected = {
      {5, 32, 32, 250, 100},  // the shape, first in the order now
      {0, 12, 6, 40, 20},    {0, 60, 20, 40, 20},
      {0, 208, 30, 12, 20},   // Find Controls brought it back to 32 pixels from the edge
      {0, 37, 52, 40, 20},    // AutoSeek: where it was cut out of the background
      {1, 152, 128, 60, 22},  // nudged; Find Controls again
  };
  const QJsonArray objects = info["objects"].toArray();
  ASSERT_EQ(objects.size(), static_cast<qsizetype>(expected.size()))
      << QJsonDocument(info).toJson().toStdString();
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const QJsonObject object = objects[static_cast<qsizetype>(i)].toObject();
    const Expected& e = expected[i];
    EXPECT_EQ(object["kind"].toInt(), e.kind) << i + 1;
    EXPECT_EQ(object["left"].toInt(), e.left) << i + 1;
    EXPECT_EQ(object["top"].toInt(), e.top) << i + 1;
    EXPECT_EQ(object["width"].toInt(), e.width) << i + 1;
    EXPECT_EQ(object["height"].toInt(), e.height) << i + 1;
  }
  const QJsonObject menu = info["menu"].toObject();
  const int timeLeft = menu["timeLabelPos"].toArray()[0].toInt(-1);
  EXPECT_GE(timeLeft, 0);
  EXPECT_LT(timeLeft, kBackgroundWidth);
  const QJsonArray pasted = Info(MenuFolder() / "other.mnu")["objects"].toArray();
  ASSERT_EQ(pasted.size(), 2);
  EXPECT_EQ(pasted[1].toObject()["kind"].toInt(), 4);
  EXPECT_EQ(pasted[1].toObject()["left"].toInt(), 24);

  for (int i = 0; i < 40; ++i) Key("ctrl+z");
  Save();
  EXPECT_EQ(FileBytes(edit), opened) << "undone to the start, the menu differs from its save";
  for (int i = 0; i < 40; ++i) Key("ctrl+y");
  Save();
  EXPECT_EQ(FileBytes(edit), edited) << "redone to the end, the menu differs from its save";

  ASSERT_TRUE(SendDeleteWindow(display_, mainWindow_));
  EXPECT_TRUE(editor_->waitForFinished(kExitTimeoutMs)) << Messages(*editor_);
}

// The third "Professional" preset's thumbnail on the screen: a column of its opaque gradient
// fill, as the shape renderer draws the 42 x 42 thumbnail. Its middle, or nothing.
std::optional<QPoint> FindPresetThumbnail(const QImage& screen) {
  core::TZVButton thumbnail;
  thumbnail.width = thumbnail.height = 42;
  thumbnail.shapeParams = {3,        1, 0 | 51 << 8 | 153 << 16, 2, 189 | 218 << 8 | 255 << 16,
                           0xFFFFFF, 12};
  core::TBmpArray grid;
  if (!core::DrawShapeGrid(thumbnail, grid)) return std::nullopt;
  constexpr int kColumn = 21;
  constexpr int kFirst = 8;
  constexpr int kRows = 24;
  for (int y = 0; y + kRows < screen.height(); ++y) {
    for (int x = 0; x < screen.width(); ++x) {
      bool same = true;
      for (int k = 0; k < kRows && same; ++k) {
        const std::uint32_t want = grid.Colour(kColumn, kFirst + k) & 0xFFFFFFu;
        same = (screen.pixel(x, y + k) & 0xFFFFFFu) == want;
      }
      if (same) return QPoint(x, y + kRows / 2);
    }
  }
  return std::nullopt;
}

QImage StoredPixels(const core::PngPicture& picture) {
  QImage image;
  image.loadFromData(picture.data.data(), static_cast<int>(picture.data.size()), "PNG");
  return image.convertToFormat(QImage::Format_RGBA8888);
}

TEST_F(CanvasOnXvfb, PlacesAPictureATextAndAPresetShapeThroughTheirDialog) {
  WriteSettings(false);
  if (HasFatalFailure()) return;
  const fs::path edit = MenuFolder() / "edit.mnu";
  const fs::path photo = MenuFolder() / "photo.png";
  {
    QImage picture(240, 160, QImage::Format_RGB32);
    for (int y = 0; y < 160; ++y) {
      for (int x = 0; x < 240; ++x) picture.setPixel(x, y, qRgb(x, y, (x + y) % 256));
    }
    ASSERT_TRUE(picture.save(SandboxHome::Arg(photo), "PNG"));
  }
  Start(edit);
  if (HasFatalFailure()) return;

  // A picture from Browse, half as wide with the aspect lock, scaled on OK.
  MenuItem("b", 2);
  DialogKey("alt+b");
  Pause(800);
  Type(SandboxHome::Arg(photo));
  ASSERT_TRUE(XDoTool({"key", "Return"}, display_).ok);
  Pause(800);
  DialogKey("alt+w ctrl+a");
  Type("120");
  DialogKey("Return");

  // A text typed in and set in bold.
  MenuItem("b", 3);
  DialogKey("ctrl+a");
  Type("Corvale");
  DialogKey("ctrl+a ctrl+b");
  Pause(300);
  DialogKey("alt+o");

  // A shape from the third "Professional" preset.
  MenuItem("b", 4);
  std::optional<QPoint> thumbnail;
  ASSERT_TRUE(WaitFor([&] { return (thumbnail = FindPresetThumbnail(Screen())).has_value(); }))
      << "the preset strip is not shown";
  ASSERT_TRUE(XDoTool({"mousemove", QString::number(thumbnail->x()),
                       QString::number(thumbnail->y()), "click", "1"},
                      display_)
                  .ok);
  Pause();
  DialogKey("Return");
  Save();

  const QJsonArray objects = Info(edit)["objects"].toArray();
  ASSERT_EQ(objects.size(), 8);
  const struct {
    int kind, width, height;
  } expected[] = {{3, 120, 80}, {4, 250, 100}, {5, 250, 100}};
  for (int i = 0; i < 3; ++i) {
    const QJsonObject object = objects[5 + i].toObject();
    EXPECT_EQ(object["kind"].toInt(), expected[i].kind) << i;
    EXPECT_EQ(object["width"].toInt(), expected[i].width) << i;
    EXPECT_EQ(object["height"].toInt(), expected[i].height) << i;
  }
  const QString rtf = objects[6].toObject()["accessoryText"].toString();
  EXPECT_TRUE(rtf.contains("Corvale")) << rtf.toStdString();
  EXPECT_TRUE(rtf.contains("\\b")) << rtf.toStdString();
  EXPECT_EQ(
      objects[7].toObject()["shapeParams"].toArray(),
      (QJsonArray{3, 1, 0 | 51 << 8 | 153 << 16, 2, 189 | 218 << 8 | 255 << 16, 0xFFFFFF, 12}));

  // The tool draws the text and the shape again to the pixels the editor stored.
  const fs::path redrawn = home_.Root() / "redrawn.mnu";
  QProcess tool;
  tool.start(QStringLiteral(CORVALE_TOOL),
             {"rerender", SandboxHome::Arg(edit), "-o", SandboxHome::Arg(redrawn)});
  ASSERT_TRUE(tool.waitForFinished(30000));
  ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
  core::TZVMenu stored;
  core::TZVMenu again;
  core::MenuReadReport report;
  ASSERT_TRUE(menus::LoadMenuBytes(FileBytes(edit), stored, {}, report));
  ASSERT_TRUE(menus::LoadMenuBytes(FileBytes(redrawn), again, {}, report));
  EXPECT_EQ(stored.Object(6).frames.Get(core::ImageState::Up, 1)->width, 120);
  for (int n : {7, 8}) {
    const QImage editor = StoredPixels(stored.Object(n).objectImage);
    ASSERT_FALSE(editor.isNull()) << n;
    EXPECT_EQ(StoredPixels(again.Object(n).objectImage), editor) << n;
  }
  ASSERT_TRUE(SendDeleteWindow(display_, mainWindow_));
  EXPECT_TRUE(editor_->waitForFinished(kExitTimeoutMs)) << Messages(*editor_);
}

TEST_F(CanvasOnXvfb, WithoutTheGridADragLandsWhereItIsPut) {
  WriteSettings(false);
  if (HasFatalFailure()) return;
  const fs::path edit = MenuFolder() / "edit.mnu";
  Start(edit);
  if (HasFatalFailure()) return;
  Drag(35, 15, -13, 1);
  Save();
  const QJsonArray objects = Info(edit)["objects"].toArray();
  ASSERT_GE(objects.size(), 1);
  EXPECT_EQ(objects[0].toObject()["left"].toInt(), 17);
  EXPECT_EQ(objects[0].toObject()["top"].toInt(), 11);
  ASSERT_TRUE(SendDeleteWindow(display_, mainWindow_));
  EXPECT_TRUE(editor_->waitForFinished(kExitTimeoutMs)) << Messages(*editor_);
}

}  // namespace
}  // namespace corvale::testing::e2e
