// Texts edited where they appear, on the framed editor under Xvfb with real pointer and keys:
// a placed text typed into, a word made bold and red, its paragraph centred; a button's
// accessory text through the editing box; the time label's style and colour. Each saved and
// read back with `corvale info`, the screen compared before and after, and every step undone.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <string>
#include <thread>

#include "core/formats/menufile.h"
#include "e2e/desktop_session.h"
#include "editor/document/settings.h"
#include "support/menu_fixtures.h"

namespace corvale::testing::e2e {
namespace {

// Drives the editor under Xvfb with xdotool and finds its canvas on screenshots of the root window
// by matching the menu background's top row. SetUp copies the editor into a program folder, writes
// and rerenders the menu and writes settings beside the editor. Start launches it, waits for its
// window, then sets origin_ and mainWindow_. Click, FindIndicator, ChangedArea and Focus rely on
// those two fields, so Start must succeed first. Each edit is saved and read back through `corvale
// info`, and undo and redo are checked against the saved bytes.
constexpr const char* kEditorTitle = "Autorun Corvale Menu Editor";
constexpr int kWidth = 320;
constexpr int kHeight = 240;
// Colours no icon has: the tool bar's colour indicators show them, so their buttons are found.
constexpr QRgb kTextColour = 0x01FE03;
// It differs from kTextColour by one step in each channel, so FindIndicator's exact match tells
// the two indicators apart.
constexpr QRgb kClockColour = 0x02FD04;
// The placed text's rectangle in menu coordinates; every canvas change from editing the text must
// fall inside it.
const QRect kTextArea(20, 20, 250, 100);

// The fixed seed gives the same picture on every call, which FindCanvas needs to match what SetUp
// saved.
core::Bitmap Background() { return menus::NoisyPicture(kWidth, kHeight, 4711); }

// 1 a placed text, 2 a graphical button, 3 an exit button; the accessory area below them, the time
// label in the lower left corner.
core::TZVMenu TextMenu() {
  core::TZVMenu menu = menus::MakeMenu();
  menu.objects[0].frames.Set(core::ImageState::Up, 0, Background());
  menu.transparentColour = 0;
  menu.accessoryArea = {150, 160, 150, 50};
  menu.accessoryShadow = 0;
  menu.showTime = 1;
  menu.showDate = 0;
  menu.timeLabelPos = {10, 215};
  menu.timeFont = {"Arial", 10, 0, 0, 0};
  // Split per channel so the Date/Time indicator shows kClockColour exactly: 0x02FD04 gives 2,
  // 253, 4.
  menu.clockColour = {qRed(kClockColour), qGreen(kClockColour), qBlue(kClockColour)};
  menu.SetObjectCount(3);
  core::TZVButton& text = menu.Object(1);
  text = menus::MakeObject(core::ObjectKind::PlacedText, 1);
  text.left = kTextArea.left();
  text.top = kTextArea.top();
  text.width = kTextArea.width();
  text.height = kTextArea.height();
  // The RTF colour table's entry 1, 254, 3 is kTextColour (0x01FE03), the colour the Text Color
  // indicator shows for this text.
  text.accessoryText =
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl ;\\red1\\green254\\blue3;}\\f0\\fs28\\cf1 "
      "Hello world\\par}";
  text.objectImage = {};
  core::TZVButton& button = menu.Object(2);
  button = menus::MakeObject(core::ObjectKind::GraphicalButton, 2);
  button.left = 20;
  button.top = 150;
  button.accessoryText = "{\\rtf1\\ansi Opens the program\\par}";
  // Saving asks nothing of a menu that can be closed.
  menu.Object(3) = menus::MakeExitButton(3);
  menu.Object(3).left = 80;
  menu.Object(3).top = 150;
  return menu;
}

// The default 300 ms lets each input take effect before the next one or a screenshot.
void Pause(int ms = 300) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

class InPlaceTextOnXvfb : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string reason;
    const std::optional<std::string> display = FixtureDisplay(reason);
    if (!display) GTEST_SKIP() << reason;
    if (!HasProgram("xdotool") || !HasProgram("import")) {
      GTEST_SKIP() << "xdotool or import is not installed (packages xdotool, imagemagick)";
    }
    display_ = *display;
    // The editor runs from a copy in the program folder, beside the corvale-editor.ini written
    // below. Adding owner_all makes sure the copy is executable.
    fs::create_directories(ProgramFolder());
    fs::create_directories(MenuFolder());
    fs::copy_file(CORVALE_EDITOR, Editor());
    fs::permissions(Editor(), fs::perms::owner_all, fs::perm_options::add);
    // A menu whose texts have their pictures as the editor draws them.
    core::TZVMenu menu = TextMenu();
    PutFileBytes(MenuFolder() / "text.mnu", menus::SaveMenuBytes(menu));
    QProcess tool;
    tool.start(QStringLiteral(CORVALE_TOOL),
               {"rerender", SandboxHome::Arg(MenuFolder() / "text.mnu")});
    ASSERT_TRUE(tool.waitForFinished(30000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    editor::EditorSettings settings =
        editor::DefaultSettings(ProgramFolder().string() + "/", 1024, 768);
    // With every tip dismissed and tooltips off, no extra window covers the canvas or takes the
    // keys.
    settings.tipDismissed.fill(1);
    settings.showToolTips = false;
    settings.menuFolder = MenuFolder().string() + "/";
    ASSERT_TRUE(editor::SaveSettings(ProgramFolder() / "corvale-editor.ini", settings));
  }
  void TearDown() override { KillIfRunning(editor_.get()); }

  fs::path ProgramFolder() const { return home_.Root() / "program"; }
  fs::path Editor() const { return ProgramFolder() / "corvale-editor"; }
  fs::path MenuFolder() const { return home_.Root() / "menus"; }
  fs::path Menu() const { return MenuFolder() / "text.mnu"; }

  void Start() {
    // Finding the canvas sets origin_, which every menu-coordinate click afterwards depends on.
    editor_ = StartOnDisplay(home_, Editor(), {SandboxHome::Arg(Menu())}, display_, MenuFolder());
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
    // On a timeout the image is null, so FindCanvas scans no rows, returns false and WaitFor tries
    // again.
    if (!import.waitForFinished(20000)) return {};
    return QImage(SandboxHome::Arg(shot)).convertToFormat(QImage::Format_RGB32);
  }
  // The background's top row (its right part, away from the placed text) found on the screen.
  bool FindCanvas() {
    const QImage screen = Screen();
    const core::Bitmap background = Background();
    // Twelve pixels from column 280 are compared. A match at screen x 500 gives origin_.x() = 500
    // - 280 = 220. The first match in raster order wins.
    constexpr int kFrom = 280;
    for (int y = 0; y < screen.height(); ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
      for (int x = 0; x + 12 < screen.width(); ++x) {
        bool same = true;
        for (int i = 0; i < 12 && same; ++i) {
          // Alpha is masked off on both sides, so only RGB must agree.
          same = (row[x + i] & 0xFFFFFFu) == (background.At(kFrom + i, 0) & 0xFFFFFFu);
        }
        if (same) {
          origin_ = {x - kFrom, y};
          return true;
        }
      }
    }
    return false;
  }
  // A tool-bar button by the colour its indicator shows.
  std::optional<QPoint> FindIndicator(QRgb colour) {
    const QImage screen = Screen();
    // Only rows above the canvas are searched, i.e. the tool bar. The click goes 2 pixels right of
    // and 6 above the first pixel found in that colour.
    for (int y = 0; y < origin_.y(); ++y) {
      for (int x = 0; x < screen.width(); ++x) {
        if ((screen.pixel(x, y) & 0xFFFFFFu) == colour) return QPoint(x + 2, y - 6);
      }
    }
    return std::nullopt;
  }
  // The canvas's pixels that differ between two screens, in menu coordinates.
  QRect ChangedArea(const QImage& before, const QImage& after, int bottom) const {
    QRect changed;
    for (int y = 0; y < bottom; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const QPoint at = origin_ + QPoint(x, y);
        if (before.pixel(at) != after.pixel(at)) changed |= QRect(x, y, 1, 1);
      }
    }
    return changed;
  }

  void Focus() { XDoTool({"windowfocus", "--sync", QString::number(mainWindow_)}, display_); }
  void FocusDialog() {
    std::optional<std::vector<ShownWindow>> shown;
    const std::vector<ShownWindow> others =
        WaitForOtherWindows(display_, *editor_, mainWindow_, shown);
    ASSERT_FALSE(others.empty()) << Titles(shown);
    // The windows are focused in turn, so the last one listed keeps the focus.
    for (const ShownWindow& w : others) {
      XDoTool({"windowfocus", "--sync", QString::number(w.id)}, display_);
    }
    Pause();
  }
  void Keys(const QString& keys) {
    // Space-separated keys become separate xdotool arguments, pressed 60 ms apart.
    ASSERT_TRUE(XDoTool(QStringList{"key", "--delay", "60"} + keys.split(' '), display_).ok);
    Pause();
  }
  void Type(const QString& text) {
    ASSERT_TRUE(XDoTool({"type", "--delay", "30", text}, display_).ok);
    Pause();
  }
  void ClickScreen(QPoint at, int button = 1) {
    ASSERT_TRUE(XDoTool({"mousemove", QString::number(at.x()), QString::number(at.y()), "sleep",
                         "0.1", "click", QString::number(button)},
                        display_)
                    .ok);
    Pause();
  }
  void Click(int x, int y, int button = 1) { ClickScreen(origin_ + QPoint(x, y), button); }
  // Format menu item `downs` below Font: 2 Bold, 5 Align Left, 6 Center.
  void Format(int downs) {
    // Format(2) sends "alt+o Down Down Return".
    QString keys = "alt+o";
    for (int i = 0; i < downs; ++i) keys += " Down";
    Keys(keys + " Return");
  }
  // The colour drop-down opens with its swatch panel: one click on palette swatch `number`
  // (1..35, five to a column) delivers that colour.
  void PickSwatch(QPoint button, int number) {
    ClickScreen(button);
    std::optional<std::vector<ShownWindow>> shown;
    const std::vector<ShownWindow> others =
        WaitForOtherWindows(display_, *editor_, mainWindow_, shown);
    ASSERT_FALSE(others.empty()) << Titles(shown);
    QPoint origin;
    // The origin comes from the geometry of the last other window listed.
    for (const ShownWindow& w : others) {
      const XToolRun geometry =
          XDoTool({"getwindowgeometry", "--shell", QString::number(w.id)}, display_);
      ASSERT_TRUE(geometry.ok);
      for (const QString& line : QString::fromStdString(geometry.out).split('\n')) {
        if (line.startsWith("X=")) origin.setX(line.mid(2).toInt());
        if (line.startsWith("Y=")) origin.setY(line.mid(2).toInt());
      }
    }
    // Swatch 18 gives column 3, row 2, so the click lands at (3 + 66 + 9, 3 + 38 + 8) = (78, 49)
    // from the drop-down's corner.
    const int column = (number - 1) / 5;
    const int row = (number - 1) % 5;
    ClickScreen(origin + QPoint(3 + column * 22 + 9, 3 + row * 19 + 8));
    Pause(500);
  }
  void Save() {
    // Focus comes first so that ctrl+s reaches the main window. The longer pause gives the file
    // time to be written.
    Focus();
    Keys("ctrl+s");
    Pause(600);
  }
  QJsonObject Info() {
    QProcess tool;
    tool.start(QStringLiteral(CORVALE_TOOL), {"info", SandboxHome::Arg(Menu())});
    EXPECT_TRUE(tool.waitForFinished(30000));
    // If the tool fails, the document is empty, and the caller's assertion on the object count
    // fails.
    return QJsonDocument::fromJson(tool.readAllStandardOutput()).object();
  }

  std::string display_;
  SandboxHome home_;
  std::unique_ptr<QProcess> editor_;
  unsigned long mainWindow_ = 0;
  QPoint origin_;
};

TEST_F(InPlaceTextOnXvfb, TextsAreWrittenAndStyledWhereTheyAppearAndEveryStepUndoes) {
  Start();
  if (HasFatalFailure()) return;
  Save();
  // The first save is the baseline, so both undo comparisons are made against files from the
  // editor's own writer.
  const std::vector<std::uint8_t> opened = FileBytes(Menu());
  const QImage before = Screen();

  // The placed text: typed into, "again" bold and red, the paragraph centred.
  Click(40, 40, 3);
  Keys("ctrl+End");
  Type(" again");
  // Selects the word "again" just typed, so Bold and the colour apply only to it.
  Keys("ctrl+shift+Left");
  Format(2);  // Bold
  const std::optional<QPoint> textColour = FindIndicator(kTextColour);
  ASSERT_TRUE(textColour.has_value()) << "the Text Color indicator is not on the screen";
  // Swatch 3 is column 0, row 2.
  PickSwatch(*textColour, 3);  // 255, 0, 0
  if (HasFatalFailure()) return;
  // The swatch drop-down had the focus; the Format keys must go to the main window.
  Focus();
  Format(6);        // Center
  Click(300, 140);  // the background: the edit ends
  Pause(500);
  const QImage afterText = Screen();
  // Rows from 200 down are left out, which keeps the time label at y 215 out of the comparison.
  const QRect changed = ChangedArea(before, afterText, 200);
  EXPECT_FALSE(changed.isEmpty()) << "the placed text's picture did not change";
  EXPECT_TRUE(kTextArea.contains(changed))
      << "changed outside the text: " << changed.x() << "," << changed.y() << " " << changed.width()
      << "x" << changed.height();

  // The button's accessory text through the editing box: Next goes to object 2.
  Click(200, 180, 3);
  // The editing box's Next sits 41 pixels right of and 12 pixels above the accessory area's
  // top-left corner at (150, 160).
  const QPoint next = origin_ + QPoint(150, 160) + QPoint(41, -12);
  ClickScreen(next);
  Keys("ctrl+End");
  Type(" now");
  Keys("ctrl+shift+Left");
  Format(2);
  Click(300, 140);

  // The time label: bold, then green.
  Click(14, 220);
  Format(2);
  const std::optional<QPoint> clockColour = FindIndicator(kClockColour);
  ASSERT_TRUE(clockColour.has_value()) << "the Date/Time Color indicator is not on the screen";
  PickSwatch(*clockColour, 18);  // 0, 255, 0
  if (HasFatalFailure()) return;
  Save();
  const std::vector<std::uint8_t> edited = FileBytes(Menu());

  const QJsonObject info = Info();
  const QJsonArray objects = info["objects"].toArray();
  ASSERT_EQ(objects.size(), 3) << QJsonDocument(info).toJson().toStdString();
  const std::string text = objects[0].toObject()["accessoryText"].toString().toStdString();
  EXPECT_NE(text.find("Hello world"), std::string::npos) << text;
  EXPECT_NE(text.find("again"), std::string::npos) << text;
  EXPECT_NE(text.find("\\b "), std::string::npos) << text;
  EXPECT_NE(text.find("\\red255\\green0\\blue0;"), std::string::npos) << text;
  EXPECT_NE(text.find("\\qc"), std::string::npos) << text;
  const std::string accessory = objects[1].toObject()["accessoryText"].toString().toStdString();
  EXPECT_NE(accessory.find("Opens the program"), std::string::npos) << accessory;
  EXPECT_NE(accessory.find("\\b "), std::string::npos) << accessory;
  const QJsonObject menu = info["menu"].toObject();
  // The saved bold flag is read back as -1.
  EXPECT_EQ(menu["timeFont"].toObject()["bold"].toInt(), -1);
  EXPECT_EQ(menu["clockColour"].toArray(), (QJsonArray{0, 255, 0}));

  Focus();
  // Twelve undos must bring the file back to the opened bytes, and twelve redos back to the edited
  // ones.
  for (int i = 0; i < 12; ++i) Keys("ctrl+z");
  Save();
  EXPECT_EQ(FileBytes(Menu()), opened) << "undone to the start, the menu differs from its save";
  for (int i = 0; i < 12; ++i) Keys("ctrl+y");
  Save();
  EXPECT_EQ(FileBytes(Menu()), edited) << "redone to the end, the menu differs from its save";

  // Closing by a delete-window message asks nothing, since the exit button makes the menu
  // closable.
  ASSERT_TRUE(SendDeleteWindow(display_, mainWindow_));
  EXPECT_TRUE(editor_->waitForFinished(kExitTimeoutMs)) << Messages(*editor_);
}

}  // namespace
}  // namespace corvale::testing::e2e
