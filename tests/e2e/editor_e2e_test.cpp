// The framed editor, run for real on the shared Xvfb server from a folder of its own: its main
// window, the start dialog, and the settings file it leaves beside itself when it is closed.
#include <gtest/gtest.h>

#include <string>

#include "e2e/desktop_session.h"
#include "editor/document/settings.h"

namespace corvale::testing::e2e {
namespace {

constexpr const char* kEditorTitle = "Autorun Corvale Menu Editor";
// Dialogs carry their own captions only, nothing of the editor's name added.
constexpr const char* kStartTitle = "Autorun Corvale - Start";

std::string ReadText(const fs::path& path) {
  const std::vector<std::uint8_t> bytes = FileBytes(path);
  return {bytes.begin(), bytes.end()};
}

class EditorOnXvfb : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string reason;
    const std::optional<std::string> display = FixtureDisplay(reason);
    if (!display) GTEST_SKIP() << reason;
    if (!HasProgram("xwininfo") || !HasProgram("xdotool")) {
      GTEST_SKIP() << "xwininfo or xdotool is not installed (packages x11-utils, xdotool)";
    }
    display_ = *display;
    // A copy of its own, so that the settings and undo files it keeps beside itself land here.
    fs::create_directories(ProgramFolder());
    fs::copy_file(CORVALE_EDITOR, Editor());
    fs::permissions(Editor(), fs::perms::owner_all, fs::perm_options::add);

    QProcess sample;
    sample.start(QStringLiteral(CORVALE_TOOL), {"sample", "-o", SandboxHome::Arg(MenuFolder())});
    ASSERT_TRUE(sample.waitForStarted(10000) && sample.waitForFinished(60000));
    ASSERT_EQ(sample.exitCode(), 0) << sample.readAllStandardError().toStdString();
    ASSERT_TRUE(fs::is_regular_file(MenuFolder() / "main.mnu"));
  }

  void TearDown() override { KillIfRunning(editor_.get()); }

  fs::path ProgramFolder() const { return home_.Root() / "program"; }
  fs::path Editor() const { return ProgramFolder() / "corvale-editor"; }
  fs::path SettingsFile() const { return ProgramFolder() / "corvale-editor.ini"; }
  fs::path MenuFolder() const { return home_.Root() / "menus"; }

  // Starts the editor and waits for its main window.
  void Start(const QStringList& arguments) {
    editor_ = StartOnDisplay(home_, Editor(), arguments, display_, MenuFolder());
    ASSERT_TRUE(editor_->waitForStarted(10000));
    std::optional<std::vector<ShownWindow>> shown;
    const std::optional<unsigned long> window =
        WaitForWindow(display_, *editor_, kEditorTitle, shown);
    ASSERT_TRUE(window.has_value())
        << "no window titled \"" << kEditorTitle << "\"; shown: " << Titles(shown) << "\n"
        << Messages(*editor_);
    mainWindow_ = *window;
  }

  // Waits until the main window is the only window shown (splash, tips and dialogs gone).
  void WaitForMainWindowAlone() {
    std::optional<std::vector<ShownWindow>> shown;
    ASSERT_TRUE(WaitForWindows(
        display_, *editor_,
        [this](const std::vector<ShownWindow>& windows) {
          return windows.size() == 1 && windows.front().id == mainWindow_;
        },
        shown))
        << "shown: " << Titles(shown);
  }

  // Closes the main window as a window manager's close button does; the editor ends with 0.
  void CloseAndWaitForExit() {
    ASSERT_TRUE(SendDeleteWindow(display_, mainWindow_));
    ASSERT_TRUE(editor_->waitForFinished(kExitTimeoutMs))
        << "still running after its window was closed; shown: "
        << Titles(VisibleWindows(display_, editor_->processId()));
    EXPECT_EQ(editor_->exitStatus(), QProcess::NormalExit)
        << "the editor crashed as it ended (signal " << editor_->exitCode() << ")\n"
        << Messages(*editor_);
    EXPECT_EQ(editor_->exitCode(), 0);
  }

  // The settings file the editor wrote: 37 CR LF lines and an empty one, all of them read back.
  editor::EditorSettings WrittenSettings() {
    const std::string text = ReadText(SettingsFile());
    std::size_t lines = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos;
         at = text.find("\r\n", at + 2)) {
      ++lines;
    }
    EXPECT_EQ(lines, static_cast<std::size_t>(editor::kSettingsLines) + 1) << text;
    EXPECT_TRUE(text.ends_with("\r\n\r\n"));
    const editor::SettingsParse parse = editor::ParseSettings(text, editor::EditorSettings{});
    EXPECT_EQ(parse.linesRead, editor::kSettingsLines) << text;
    return parse.settings;
  }

  std::string display_;
  SandboxHome home_;
  std::unique_ptr<QProcess> editor_;
  unsigned long mainWindow_ = 0;
};

TEST_F(EditorOnXvfb, OpensTheMenuNamedOnItsCommandLineAndSavesSettingsBesideItself) {
  ASSERT_FALSE(fs::exists(SettingsFile()));
  Start({SandboxHome::Arg(MenuFolder() / "main.mnu")});
  if (HasFatalFailure()) return;
  // Start-up shows the splash first: the main window is alone for good only after it (on a
  // busy machine it is alone for a moment before).
  std::optional<std::vector<ShownWindow>> splash;
  ASSERT_FALSE(WaitForOtherWindows(display_, *editor_, mainWindow_, splash).empty())
      << "no splash; shown: " << Titles(splash);
  // A menu named on the command line opens at once: no tip, no start dialog, and no message
  // (a menu that does not load is reported in one).
  WaitForMainWindowAlone();
  if (HasFatalFailure()) return;
  std::optional<WindowInfo> window;
  ASSERT_TRUE(WaitFor([&] { return (window = QueryWindow(display_, mainWindow_)).has_value(); }));
  EXPECT_EQ(window->width, 1024);
  EXPECT_EQ(window->height, 768);

  CloseAndWaitForExit();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(fs::is_regular_file(SettingsFile())) << "no settings file beside the editor";
  const editor::EditorSettings settings = WrittenSettings();
  // The opened menu's folder is the one the editor remembers (the program folder otherwise).
  EXPECT_EQ(settings.menuFolder, MenuFolder().string() + "/");
  EXPECT_EQ(settings.lastImageFolder, ProgramFolder().string() + "/");
  EXPECT_FALSE(fs::exists(ProgramFolder() / "corvale-editor.ini.new"));
}

TEST_F(EditorOnXvfb, WithoutAMenuAsksInTheStartDialogAndEscapeLeavesItEmpty) {
  // Tip 2 dismissed before: the start dialog is the first thing asked.
  editor::EditorSettings before =
      editor::DefaultSettings(ProgramFolder().string() + "/", 1024, 768);
  before.tipDismissed[2] = 1;
  before.menuFolder = MenuFolder().string() + "/";
  before.gridSize = 4;
  ASSERT_TRUE(editor::SaveSettings(SettingsFile(), before));

  Start({QStringLiteral("\"\"")});
  if (HasFatalFailure()) return;
  std::optional<std::vector<ShownWindow>> shown;
  const std::optional<unsigned long> start = WaitForWindow(display_, *editor_, kStartTitle, shown);
  ASSERT_TRUE(start.has_value()) << "no start dialog; shown: " << Titles(shown);
  EXPECT_EQ(shown->size(), 2u) << "shown: " << Titles(shown);

  // The keyboard goes to the dialog as a click on it would send it there.
  ASSERT_TRUE(XDoTool({"windowfocus", "--sync", QString::number(*start)}, display_).ok);
  ASSERT_TRUE(XDoTool({"key", "Escape"}, display_).ok);
  // Cancelled: no file dialog follows, the editor waits with its main window alone.
  WaitForMainWindowAlone();
  if (HasFatalFailure()) return;
  EXPECT_EQ(editor_->state(), QProcess::Running);

  CloseAndWaitForExit();
  if (HasFatalFailure()) return;
  const editor::EditorSettings after = WrittenSettings();
  EXPECT_EQ(after.tipDismissed, before.tipDismissed);
  EXPECT_EQ(after.menuFolder, before.menuFolder);
  EXPECT_EQ(after.gridSize, 4);
}

}  // namespace
}  // namespace corvale::testing::e2e
