// The distributable installer as built, run unattended in a home of its own: it installs, the
// installed editor opens a menu on the shared Xvfb server, and the uninstall takes it all away.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "e2e/desktop_session.h"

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

  void TearDown() override { KillIfRunning(editor_.get()); }

  std::string display_;
  SandboxHome home_;
  std::unique_ptr<QProcess> editor_;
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

}  // namespace
}  // namespace corvale::testing::e2e
