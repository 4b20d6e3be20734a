// A self-contained autorun on a desktop without Qt: in a private mount namespace where every
// system Qt, ICU and Qt plugin file is hidden, the autorun built by corvale shows its shaped
// window, its clock, hover texts, a sub-menu and a message box; the system-linked build of the
// same menus cannot start there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "e2e/x11_direct.h"
#include "e2e/x11_tools.h"
#include "support/menu_fixtures.h"

namespace corvale::testing::e2e {
namespace {

namespace fs = std::filesystem;

QString Arg(const fs::path& path) { return QString::fromStdString(path.string()); }

// How the autorun is started: as the desktop starts it, or through autorun.sh from a medium
// that lost the executable bit (the loader then runs it).
struct StartCase {
  const char* name;
  bool throughScript;
};
void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }

class WithoutSystemQt : public ::testing::TestWithParam<StartCase> {
 protected:
  void SetUp() override {
    std::string reason;
    const std::optional<std::string> display = FixtureDisplay(reason);
    if (!display) GTEST_SKIP() << reason;
    if (!HasProgram("xwininfo") || !HasProgram("xdotool")) {
      GTEST_SKIP() << "xwininfo and xdotool are needed (packages x11-utils, xdotool)";
    }
    if (geteuid() != 0 ||
        QProcess::execute(QStringLiteral("unshare"), {"-m", "mount", "--bind", "/", "/mnt"}) != 0) {
      GTEST_SKIP() << "private mount namespaces need root (unshare -m, mount --bind)";
    }
    display_ = *display;
    fs::create_directories(runtime_);
    fs::permissions(runtime_, fs::perms::owner_all, fs::perm_options::replace);
  }

  void TearDown() override { Stop(); }

  // Ends the player and waits until the X server has dropped its windows, so that the next
  // run does not find them.
  void Stop() {
    if (player_ != nullptr && player_->state() != QProcess::NotRunning) {
      player_->kill();
      player_->waitForFinished(5000);
    }
    WaitFor([&] {
      return !FindWindowByTitle(display_, "Corvale Sample") &&
             !FindWindowByTitle(display_, "Corvale Sample - Sub-menu");
    });
  }

  // corvale sample, then corvale build into disc; extra options after "build".
  void BuildSample(const fs::path& disc, const QStringList& options) {
    ASSERT_EQ(QProcess::execute(QStringLiteral(CORVALE_FRAMED_TOOL), {"sample", "-o", Arg(disc)}),
              0);
    QProcess tool;
    tool.start(QStringLiteral(CORVALE_FRAMED_TOOL),
               QStringList{"build"} + options +
                   QStringList{"-o", Arg(disc / "Autorun"), Arg(disc / "main.mnu"),
                               Arg(disc / "sub.mnu")});
    ASSERT_TRUE(tool.waitForStarted(10000) && tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
  }

  // Starts the autorun of disc in a namespace without the system's Qt.
  void Start(const fs::path& disc, bool throughScript) {
    player_ = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display_));
    environment.insert(QStringLiteral("CORVALE_DISC_ROOT"), Arg(disc));
    environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Arg(runtime_));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("QT_PLUGIN_PATH"));
    environment.remove(QStringLiteral("LD_LIBRARY_PATH"));
    environment.remove(QStringLiteral("CORVALE_EXIT_ON_FIRST_PAINT"));
    player_->setProcessEnvironment(environment);
    player_->setWorkingDirectory(Arg(folder_.path()));
    QStringList command{"-m", QStringLiteral(CORVALE_WITHOUT_SYSTEM_QT)};
    if (throughScript) {
      fs::permissions(disc / "Autorun", fs::perms(0644), fs::perm_options::replace);
      command << "/bin/sh" << Arg(disc / "autorun.sh");
    } else {
      command << Arg(disc / "Autorun");
    }
    player_->start(QStringLiteral("unshare"), command);
    ASSERT_TRUE(player_->waitForStarted(10000));
  }

  // The window titled title, once it is viewable.
  std::optional<unsigned long> WaitForWindow(const std::string& title) {
    std::optional<unsigned long> window;
    // A start from cold caches on a busy machine takes a while.
    WaitFor(
        [&] {
          window = FindWindowByTitle(display_, title);
          return window && MapState(display_, *window) == "IsViewable";
        },
        std::chrono::seconds(30));
    return window && MapState(display_, *window) == "IsViewable" ? window : std::nullopt;
  }

  void Pointer(const QStringList& arguments) {
    ASSERT_TRUE(RunX(QStringLiteral("xdotool"), arguments, display_).ok) << "xdotool failed";
  }

  std::string display_;
  menus::ScratchFolder folder_;
  fs::path runtime_ = folder_.path() / "runtime";
  std::unique_ptr<QProcess> player_;
};

TEST_P(WithoutSystemQt, SelfContainedAutorunShowsItsMenusAndTheSystemLinkedOneCannotStart) {
  const fs::path disc = folder_.path() / "disc";
  BuildSample(disc, {});
  if (HasFatalFailure()) return;
  ASSERT_TRUE(fs::is_regular_file(disc / "autorun-runtime" / "platforms" / "libqxcb.so"));

  Start(disc, GetParam().throughScript);
  if (HasFatalFailure()) return;
  const std::optional<unsigned long> window = WaitForWindow("Corvale Sample");
  ASSERT_TRUE(window.has_value()) << "no window; the player "
                                  << (player_->state() == QProcess::Running ? "runs" : "ended")
                                  << " and said: " << player_->readAllStandardError().toStdString();

  // Cut to its outline: the rounded corners are outside, the middle inside.
  const std::optional<WindowInfo> info = QueryWindow(display_, *window);
  ASSERT_TRUE(info.has_value());
  const auto shape = BoundingShapePixels(display_, *window, info->width, info->height);
  ASSERT_TRUE(shape.has_value()) << "the X server's shape extension did not answer";
  const auto at = [&](int x, int y) { return (*shape)[y * info->width + x]; };
  EXPECT_EQ(at(0, 0), 0);
  EXPECT_EQ(at(info->width - 1, info->height - 1), 0);
  EXPECT_EQ(at(info->width / 2, info->height / 2), 1);

  // The sub-menu through the default button (Return), which replaces the menu in the same
  // window. A window that has just appeared may not take keys yet: press again until it answers.
  bool opened = false;
  for (int attempt = 0; attempt < 5 && !opened; ++attempt) {
    Pointer({"windowfocus", QString::number(*window), "key", "Return"});
    opened = WaitFor(
        [&] { return FindWindowByTitle(display_, "Corvale Sample - Sub-menu").has_value(); },
        std::chrono::seconds(2));
  }
  EXPECT_TRUE(opened) << player_->readAllStandardError().toStdString();
  EXPECT_EQ(player_->state(), QProcess::Running);

  // Started again: hover texts in the accessory area beside the clock and date labels, then a
  // message box.
  const QString x = QString::number(info->left + 140);
  Stop();
  fs::permissions(disc / "Autorun", fs::perms(0755), fs::perm_options::replace);
  Start(disc, GetParam().throughScript);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WaitForWindow("Corvale Sample").has_value());
  Pointer({"mousemove", x, QString::number(info->top + 98)});
  const auto messageShown = [&] {
    return RunX(QStringLiteral("xdotool"),
                {"search", "--onlyvisible", "--name", "^Autorun Corvale$"}, display_)
        .ok;
  };
  for (int attempt = 0; attempt < 5 && !messageShown(); ++attempt) {
    Pointer({"mousemove", x, QString::number(info->top + 150), "click", "1"});
    WaitFor(messageShown, std::chrono::seconds(2));
  }
  EXPECT_TRUE(messageShown()) << "no message box";
  EXPECT_EQ(player_->state(), QProcess::Running);
}

TEST_P(WithoutSystemQt, SystemLinkedAutorunCannotStartThere) {
  const fs::path disc = folder_.path() / "small";
  BuildSample(disc, {"--system-qt"});
  if (HasFatalFailure()) return;
  ASSERT_FALSE(fs::exists(disc / "autorun-runtime"));
  Start(disc, GetParam().throughScript);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(player_->waitForFinished(30000));
  EXPECT_NE(player_->exitCode(), 0);
  EXPECT_NE(player_->readAllStandardError().toStdString().find("libQt6"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Starts, WithoutSystemQt,
                         ::testing::Values(StartCase{"Directly", false},
                                           StartCase{"ThroughTheScript", true}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace corvale::testing::e2e
