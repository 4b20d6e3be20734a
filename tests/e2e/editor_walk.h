#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "e2e/desktop_session.h"
#include "e2e/x11_close.h"
#include "editor/document/settings.h"

// The framed editor walked through by a user on the shared Xvfb server under openbox: windows
// waited for by their titles, keys and clicks from xdotool, the screen read back with import.
namespace corvale::testing::e2e {

inline constexpr const char* kEditorTitle = "Autorun Corvale Menu Editor";

inline void Pause(int ms = 250) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The pixel ratio the editor runs at: QT_SCALE_FACTOR, as a run at ratio 2 sets it.
inline int ScreenRatio() {
  const int factor = qEnvironmentVariableIntValue("QT_SCALE_FACTOR");
  return factor > 1 ? factor : 1;
}

class EditorWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string reason;
    const std::optional<std::string> display = FixtureDisplay(reason);
    if (!display) GTEST_SKIP() << reason;
    if (!HasProgram("xdotool") || !HasProgram("import") || !HasProgram("openbox")) {
      GTEST_SKIP() << "xdotool, import or openbox is not installed (packages xdotool, "
                      "imagemagick, openbox)";
    }
    display_ = *display;
    manager_ = std::make_unique<WindowManager>(display_);
    ASSERT_TRUE(manager_->Running()) << manager_->Output();
    fs::create_directories(ProgramFolder());
    fs::create_directories(MenuFolder());
    fs::copy_file(CORVALE_EDITOR, Editor());
    fs::permissions(Editor(), fs::perms::owner_all, fs::perm_options::add);
    editor::EditorSettings settings =
        editor::DefaultSettings(ProgramFolder().string() + "/", 1024, 768);
    settings.tipDismissed.fill(1);
    settings.showToolTips = false;
    settings.menuFolder = MenuFolder().string() + "/";
    ASSERT_TRUE(editor::SaveSettings(ProgramFolder() / "corvale-editor.ini", settings));
  }
  void TearDown() override {
    KillIfRunning(editor_.get());
    manager_.reset();
  }

  fs::path ProgramFolder() const { return home_.Root() / "program"; }
  fs::path Editor() const { return ProgramFolder() / "corvale-editor"; }
  fs::path MenuFolder() const { return home_.Root() / "menus"; }

  // The editor started with these arguments; its main window found.
  void StartEditor(const QStringList& arguments) {
    editor_ = StartOnDisplay(home_, Editor(), arguments, display_, MenuFolder());
    ASSERT_TRUE(editor_->waitForStarted(10000));
    std::optional<std::vector<ShownWindow>> shown;
    const std::optional<unsigned long> window =
        WaitForWindow(display_, *editor_, kEditorTitle, shown);
    ASSERT_TRUE(window.has_value()) << Titles(shown) << Messages(*editor_);
    mainWindow_ = *window;
  }

  // The editor's window with this title, waited for.
  unsigned long Window(const std::string& title) {
    std::optional<std::vector<ShownWindow>> shown;
    const std::optional<unsigned long> window = WaitForWindow(display_, *editor_, title, shown);
    EXPECT_TRUE(window.has_value()) << "no window \"" << title << "\" among " << Titles(shown);
    return window.value_or(0);
  }
  // Waits until no window of the editor has this title.
  bool WindowGone(const std::string& title) {
    std::optional<std::vector<ShownWindow>> shown;
    return WaitForWindows(
        display_, *editor_,
        [&](const std::vector<ShownWindow>& windows) {
          for (const ShownWindow& each : windows) {
            if (each.title == title) return false;
          }
          return true;
        },
        shown);
  }
  // The keyboard to the window with this title, once it is shown.
  unsigned long Focus(const std::string& title) {
    const unsigned long window = Window(title);
    if (window != 0) Activate(window);
    return window;
  }
  void Activate(unsigned long window) {
    XDoTool({"windowactivate", "--sync", QString::number(window)}, display_);
    XDoTool({"windowfocus", "--sync", QString::number(window)}, display_);
    Pause(150);
  }
  // The window's area on the screen (its inside, without the frame openbox draws).
  QRect Geometry(unsigned long window) {
    const XToolRun geometry =
        XDoTool({"getwindowgeometry", "--shell", QString::number(window)}, display_);
    EXPECT_TRUE(geometry.ok);
    QRect area;
    for (const QString& line : QString::fromStdString(geometry.out).split('\n')) {
      if (line.startsWith("X=")) area.moveLeft(line.mid(2).toInt());
      if (line.startsWith("Y=")) area.moveTop(line.mid(2).toInt());
      if (line.startsWith("WIDTH=")) area.setWidth(line.mid(6).toInt());
      if (line.startsWith("HEIGHT=")) area.setHeight(line.mid(7).toInt());
    }
    return area;
  }

  void Keys(const QString& keys) {
    ASSERT_TRUE(XDoTool(QStringList{"key", "--delay", "80"} + keys.split(' '), display_).ok);
    Pause();
  }
  void Type(const QString& text) {
    ASSERT_TRUE(XDoTool({"type", "--delay", "30", text}, display_).ok);
    Pause();
  }
  void ClickAt(QPoint at, int button = 1) {
    ASSERT_TRUE(XDoTool({"mousemove", QString::number(at.x()), QString::number(at.y()), "sleep",
                         "0.1", "click", QString::number(button)},
                        display_)
                    .ok);
    Pause();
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
  // The screen, kept as NAME.png in CORVALE_E2E_SHOTS when that names a folder.
  QImage Shot(const std::string& name) {
    QImage screen = Screen();
    const QString folder = qEnvironmentVariable("CORVALE_E2E_SHOTS");
    if (!folder.isEmpty()) {
      fs::create_directories(folder.toStdString());
      screen.save(folder + "/" + QString::fromStdString(name) + "-x" +
                  QString::number(ScreenRatio()) + ".png");
    }
    return screen;
  }

  // The real command-line tool; its output, and the test fails on a failed run.
  static QByteArray Tool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral(CORVALE_TOOL), arguments);
    EXPECT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0) << arguments.join(' ').toStdString() << ": "
                                  << tool.readAllStandardError().toStdString();
    return tool.readAllStandardOutput();
  }
  static QJsonObject Info(const fs::path& menu) {
    return QJsonDocument::fromJson(Tool({"info", SandboxHome::Arg(menu)})).object();
  }
  // The menu's first picture as the player draws it.
  QImage Render(const fs::path& menu, const std::string& name) {
    const fs::path png = home_.Root() / (name + ".png");
    Tool({"render", SandboxHome::Arg(menu), "-o", SandboxHome::Arg(png)});
    return QImage(SandboxHome::Arg(png)).convertToFormat(QImage::Format_RGB32);
  }

  // Qt's file dialog: the path typed into its file name box, which has the keyboard.
  void AnswerFileDialog(const std::string& title, const fs::path& path) {
    Focus(title);
    if (HasFailure()) return;
    Keys("ctrl+a");
    Type(SandboxHome::Arg(path));
    Keys("Return");
    EXPECT_TRUE(WindowGone(title)) << "the file dialog stayed open";
  }

  // A message of the editor answered with these keys: its window besides the main window and
  // the windows named in `besides`.
  void AnswerMessage(const std::vector<std::string>& besides = {},
                     const QString& keys = QStringLiteral("Return")) {
    std::optional<std::vector<ShownWindow>> shown;
    unsigned long message = 0;
    WaitForWindows(
        display_, *editor_,
        [&](const std::vector<ShownWindow>& windows) {
          for (const ShownWindow& each : windows) {
            if (each.id != mainWindow_ &&
                std::find(besides.begin(), besides.end(), each.title) == besides.end()) {
              message = each.id;
            }
          }
          return message != 0;
        },
        shown);
    ASSERT_NE(message, 0u) << "no message among " << Titles(shown);
    Activate(message);
    Keys(keys);
    ASSERT_TRUE(WaitFor([&] { return MapState(display_, message) != "IsViewable"; }))
        << "the message stayed";
  }

  // The main window closed; a note on the way (the menu has no exit button) is answered with
  // OK and the window closed again.
  void CloseEditor() {
    ASSERT_TRUE(SendDeleteWindow(display_, mainWindow_));
    const bool ended = WaitFor(
        [&] {
          if (editor_->waitForFinished(1000)) return true;
          const std::optional<std::vector<ShownWindow>> shown =
              VisibleWindows(display_, editor_->processId());
          bool answered = false;
          for (const ShownWindow& window : shown.value_or(std::vector<ShownWindow>{})) {
            if (window.id == mainWindow_) continue;
            Activate(window.id);
            XDoTool({"key", "Return"}, display_);
            answered = true;
          }
          if (answered) SendDeleteWindow(display_, mainWindow_);
          return false;
        },
        std::chrono::milliseconds(kExitTimeoutMs));
    if (!ended) Shot("editor-did-not-end");
    EXPECT_TRUE(ended) << Messages(*editor_);
  }

  std::string display_;
  std::unique_ptr<WindowManager> manager_;
  SandboxHome home_;
  std::unique_ptr<QProcess> editor_;
  unsigned long mainWindow_ = 0;
};

}  // namespace corvale::testing::e2e
