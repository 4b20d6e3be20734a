// The distributable installer as built, run unattended in a home of its own: it installs, the
// installed editor opens a menu on the shared Xvfb server, and the uninstall takes it all away.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/desktop_session.h"

// Last: Xlib defines Bool, Status and None as macros that Qt and GoogleTest headers refuse.
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xatom.h>
// clang-format on

namespace corvale::testing::e2e {
namespace {

constexpr const char* kEditorName = "Autorun Corvale Menu Editor";
constexpr const char* kSetupName = "Autorun Corvale Software Setup";

struct ToolRun {
  int exitCode = -1;
  std::string errors;
};

ToolRun RunToEnd(const fs::path& program, const QStringList& arguments,
                 const QProcessEnvironment& environment) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(SandboxHome::Arg(program), arguments);
  ToolRun run;
  if (!process.waitForStarted(10000) || !process.waitForFinished(120000)) {
    process.kill();
    process.waitForFinished(5000);
    return run;
  }
  run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.errors = process.readAllStandardError().toStdString();
  return run;
}

std::vector<std::string> Lines(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The paths the setup log lists under a kind ("Created file (", "Created folder (").
std::vector<std::string> Logged(const fs::path& log, const std::string& kind) {
  std::vector<std::string> paths;
  for (const std::string& line : Lines(log)) {
    const std::size_t at = line.find("): ");
    if (line.starts_with(kind) && at != std::string::npos) paths.push_back(line.substr(at + 3));
  }
  return paths;
}

// The square sizes of the icons a window offers the desktop (_NET_WM_ICON: width, height, then
// the pixels, for each icon), or nothing when the server could not be asked.
std::optional<std::vector<long>> WindowIconSizes(const std::string& display, unsigned long window) {
  Display* connection = XOpenDisplay(display.c_str());
  if (connection == nullptr) return std::nullopt;
  const Atom property = XInternAtom(connection, "_NET_WM_ICON", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::vector<long> sizes;
  if (XGetWindowProperty(connection, window, property, 0, LONG_MAX / 4, False, XA_CARDINAL, &type,
                         &format, &count, &after, &data) == Success &&
      data != nullptr && format == 32) {
    // Xlib hands 32-bit items over as longs.
    const long* values = reinterpret_cast<const long*>(data);
    for (unsigned long at = 0; at + 2 <= count;) {
      const long width = values[at];
      const long height = values[at + 1];
      if (width <= 0 || height <= 0 ||
          static_cast<unsigned long>(width * height) > count - at - 2) {
        break;
      }
      if (width == height) sizes.push_back(width);
      at += 2 + static_cast<unsigned long>(width * height);
    }
  }
  if (data != nullptr) XFree(data);
  XCloseDisplay(connection);
  return sizes;
}

// Every size of the hicolor theme among a window's icons.
void ExpectSuiteIcon(const std::string& display, unsigned long window) {
  const std::optional<std::vector<long>> sizes = WindowIconSizes(display, window);
  ASSERT_TRUE(sizes.has_value()) << "the X server did not answer";
  for (const long size : {16, 32, 48, 64, 128, 256}) {
    EXPECT_NE(std::find(sizes->begin(), sizes->end(), size), sizes->end())
        << "no " << size << " x " << size << " window icon";
  }
}

class InstallerOnXvfb : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string reason;
    const std::optional<std::string> display = FixtureDisplay(reason);
    if (!display) GTEST_SKIP() << reason;
    if (!HasProgram("xdotool")) GTEST_SKIP() << "xdotool is not installed (package xdotool)";
    display_ = *display;
    // A home as a desktop session has it: the launchers' folders are there already.
    fs::create_directories(home_.Home() / "Desktop");
    fs::create_directories(home_.DataHome() / "applications");
  }

  void TearDown() override {
    KillIfRunning(editor_.get());
    KillIfRunning(installer_.get());
    // Should the typed folder have been missed, root's default took the installation: it is
    // taken back when its log shows that this test made it.
    const fs::path missed = "/opt/Autorun Corvale 8";
    if (!fresh_.empty() && fs::exists(missed / "setup.log")) {
      for (const std::string& line : Lines(missed / "setup.log")) {
        if (line.starts_with("Desktop directory detected as: " + fresh_.string())) {
          RunToEnd(missed / kSetupName, {"--silent", "/U"}, home_.Environment(std::string()));
          ADD_FAILURE() << "the wizard installed into " << missed;
          break;
        }
      }
    }
  }

  std::string display_;
  SandboxHome home_;
  std::unique_ptr<QProcess> editor_;
  std::unique_ptr<QProcess> installer_;
  fs::path fresh_;  // the home of a wizard run
};

TEST_F(InstallerOnXvfb, InstalledEditorOpensAMenuAndTheUninstallRemovesEverything) {
  ASSERT_TRUE(fs::is_regular_file(CORVALE_INSTALLER));
  const fs::path destination = home_.Root() / "opt" / "Autorun Corvale 8";
  const ToolRun install =
      RunToEnd(CORVALE_INSTALLER, {"--silent", "--dest", SandboxHome::Arg(destination)},
               home_.Environment(std::string()));
  ASSERT_EQ(install.exitCode, 0) << install.errors;
  EXPECT_EQ(install.errors, "");

  const fs::path editor = destination / kEditorName;
  ASSERT_TRUE(fs::is_regular_file(editor));
  EXPECT_NE(fs::status(editor).permissions() & fs::perms::owner_exec, fs::perms::none);
  const std::vector<std::string> files = Logged(destination / "setup.log", "Created file (");
  const std::vector<std::string> folders = Logged(destination / "setup.log", "Created folder (");
  ASSERT_FALSE(files.empty()) << "setup.log lists no files";
  for (const std::string& file : files) EXPECT_TRUE(fs::exists(file)) << file;
  // The editor's launcher in the group, and its copy on the desktop, start the installed file.
  const fs::path launcher = home_.DataHome() / "applications" / "Autorun Corvale" /
                            (std::string(kEditorName) + ".desktop");
  const fs::path desktopCopy = home_.Home() / "Desktop" / (std::string(kEditorName) + ".desktop");
  for (const fs::path& entry : {launcher, desktopCopy}) {
    ASSERT_TRUE(fs::is_regular_file(entry)) << entry;
    bool startsEditor = false;
    for (const std::string& line : Lines(entry)) {
      startsEditor = startsEditor ||
                     (line.starts_with("Exec=") && line.find(editor.string()) != std::string::npos);
    }
    EXPECT_TRUE(startsEditor) << entry << " does not start " << editor;
  }

  // The installed editor opens a menu on the display, and is closed again.
  const fs::path menus = home_.Root() / "menus";
  const ToolRun sample = RunToEnd(CORVALE_TOOL, {"sample", "-o", SandboxHome::Arg(menus)},
                                  home_.Environment(std::string()));
  ASSERT_EQ(sample.exitCode, 0) << sample.errors;
  editor_ = StartOnDisplay(home_, editor, {SandboxHome::Arg(menus / "main.mnu")}, display_, menus);
  ASSERT_TRUE(editor_->waitForStarted(10000));
  std::optional<std::vector<ShownWindow>> shown;
  const std::optional<unsigned long> window = WaitForWindow(display_, *editor_, kEditorName, shown);
  ASSERT_TRUE(window.has_value()) << "shown: " << Titles(shown) << "\n" << Messages(*editor_);
  ExpectSuiteIcon(display_, *window);
  // The splash has gone and no message is waiting for an answer.
  ASSERT_TRUE(WaitForWindows(
      display_, *editor_,
      [](const std::vector<ShownWindow>& windows) { return windows.size() == 1; }, shown))
      << "shown: " << Titles(shown);
  ASSERT_TRUE(SendDeleteWindow(display_, *window));
  ASSERT_TRUE(editor_->waitForFinished(kExitTimeoutMs)) << "the editor did not end";
  EXPECT_EQ(editor_->exitStatus(), QProcess::NormalExit)
      << "the editor crashed as it ended (signal " << editor_->exitCode() << ")\n"
      << Messages(*editor_);
  EXPECT_EQ(editor_->exitCode(), 0);
  // It keeps its settings beside itself; the uninstall knows that file.
  EXPECT_TRUE(fs::is_regular_file(destination / (std::string(kEditorName) + ".ini")));

  const ToolRun uninstall =
      RunToEnd(destination / kSetupName, {"--silent", "/U"}, home_.Environment(std::string()));
  EXPECT_EQ(uninstall.exitCode, 0) << uninstall.errors;
  EXPECT_EQ(uninstall.errors, "");
  EXPECT_FALSE(fs::exists(destination));
  for (const std::string& file : files) EXPECT_FALSE(fs::exists(file)) << file;
  for (const std::string& folder : folders) EXPECT_FALSE(fs::exists(folder)) << folder;
  EXPECT_FALSE(fs::exists(launcher));
  EXPECT_FALSE(fs::exists(desktopCopy));
  // The menus the user made stay.
  EXPECT_TRUE(fs::is_regular_file(menus / "main.mnu"));
}

// A user whose home holds nothing yet (no ~/.local): the wizard shows its window with the
// suite's icon and installs through the keyboard; after an unattended installation over it, the
// uninstall leaves the home as empty as it was.
TEST_F(InstallerOnXvfb, TheWizardInstallsIntoAFreshHome) {
  ASSERT_TRUE(fs::is_regular_file(CORVALE_INSTALLER));
  const fs::path fresh = home_.Root() / "fresh";
  fs::create_directories(fresh);
  QProcessEnvironment environment = home_.Environment(display_);
  environment.insert(QStringLiteral("HOME"), SandboxHome::Arg(fresh));
  // The XDG folders follow the home, as on a new account.
  environment.remove(QStringLiteral("XDG_DATA_HOME"));
  environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
  installer_ = std::make_unique<QProcess>();
  installer_->setProcessEnvironment(environment);
  installer_->setWorkingDirectory(SandboxHome::Arg(home_.Root()));
  installer_->start(QString::fromUtf8(CORVALE_INSTALLER), {});
  ASSERT_TRUE(installer_->waitForStarted(10000));
  std::optional<std::vector<ShownWindow>> shown;
  const std::optional<unsigned long> window =
      WaitForWindow(display_, *installer_, kSetupName, shown);
  ASSERT_TRUE(window.has_value()) << "shown: " << Titles(shown) << "\n" << Messages(*installer_);
  ExpectSuiteIcon(display_, *window);
  fresh_ = fresh;

  // Next to the destination page; the folder is typed (as root the default is /opt). Next
  // through the group, desktop and file-type pages starts the installation. A mnemonic clicks
  // its button a moment later (animateClick), so each step waits for its page.
  const QString id = QString::number(*window);
  auto next = [&] {
    ASSERT_TRUE(XDoTool({"key", "alt+n"}, display_).ok);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
  };
  ASSERT_TRUE(XDoTool({"windowfocus", "--sync", id}, display_).ok);
  next();
  const fs::path destination = fresh / ".local/opt" / "Autorun Corvale 8";
  // The destination edit, at (24, 32) on the page below the 60-pixel banner.
  ASSERT_TRUE(
      XDoTool({"mousemove", "--sync", "--window", id, "100", "104", "click", "1"}, display_).ok);
  ASSERT_TRUE(XDoTool({"key", "ctrl+a"}, display_).ok);
  ASSERT_TRUE(XDoTool({"type", "--delay", "5", SandboxHome::Arg(destination)}, display_).ok);
  for (int page = 2; page <= 5; ++page) {
    next();
    if (HasFatalFailure()) return;
  }
  EXPECT_TRUE(WaitFor([&] { return fs::exists(destination / "setup.log"); }, kWindowTimeout))
      << Messages(*installer_);
  const std::vector<std::string> files = Logged(destination / "setup.log", "Created file (");
  for (const std::string& file : files) EXPECT_TRUE(fs::exists(file)) << file;
  EXPECT_TRUE(fs::is_regular_file(fresh / ".local/share/icons/hicolor/256x256/apps/corvale.png"));
  // Close ends the program.
  ASSERT_TRUE(XDoTool({"key", "alt+c"}, display_).ok);
  ASSERT_TRUE(installer_->waitForFinished(kExitTimeoutMs)) << "the installer did not end";
  EXPECT_EQ(installer_->exitCode(), 0);

  // Installed again over the first, unattended, with other desktop launchers; the uninstall
  // takes back what both runs made.
  environment.remove(QStringLiteral("DISPLAY"));
  const ToolRun again = RunToEnd(
      CORVALE_INSTALLER, {"--silent", "--dest", SandboxHome::Arg(destination), "--desktop", "3"},
      environment);
  ASSERT_EQ(again.exitCode, 0) << again.errors;
  const ToolRun uninstall = RunToEnd(destination / kSetupName, {"--silent", "/U"}, environment);
  EXPECT_EQ(uninstall.exitCode, 0) << uninstall.errors;
  std::vector<std::string> left;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(fresh)) {
    left.push_back(entry.path().string());
  }
  EXPECT_TRUE(left.empty()) << ::testing::PrintToString(left);
}

}  // namespace
}  // namespace corvale::testing::e2e
