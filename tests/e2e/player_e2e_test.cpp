// The built autorun, run for real on the shared Xvfb server: where its window appears, the
// outline it is cut to, a launched program that minimises and restores the menu, and the exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>

#include "e2e/autorun_disc.h"
#include "e2e/x11_direct.h"
#include "e2e/x11_tools.h"

namespace corvale::testing::e2e {
namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

class PlayerOnXvfb : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string reason;
    const std::optional<std::string> display = FixtureDisplay(reason);
    if (!display) GTEST_SKIP() << reason;
    if (!HasProgram("xwininfo")) GTEST_SKIP() << "xwininfo is not installed (package x11-utils)";
    display_ = *display;
  }

  void TearDown() override {
    if (player_ != nullptr && player_->state() != QProcess::NotRunning) {
      player_->kill();
      player_->waitForFinished(5000);
    }
  }

  // Builds the disc, starts the autorun and waits until its window is shown.
  void BuildAndStart(const core::TZVMenu& menu) {
    disc_.Build({{"main.mnu", menu}});
    if (::testing::Test::HasFatalFailure()) return;
    player_ = disc_.Start(display_);
    ASSERT_TRUE(player_->waitForStarted(10000));
    ASSERT_TRUE(WaitFor([&] {
      window_ = FindWindowByTitle(display_, menu.title);
      return window_ && MapState(display_, *window_) == "IsViewable";
    })) << "no viewable window titled \""
        << menu.title << "\"";
  }

  WindowInfo Window() const {
    std::optional<WindowInfo> info = QueryWindow(display_, *window_);
    return info ? *info : WindowInfo{};
  }

  // A left click at a point of the menu, through the X test extension.
  void ClickAt(int x, int y) {
    const WindowInfo window = Window();
    const ToolOutput click = RunX(QStringLiteral("xdotool"),
                                  {"mousemove", QString::number(window.left + x),
                                   QString::number(window.top + y), "click", "1"},
                                  display_);
    ASSERT_TRUE(click.ok) << "xdotool failed";
  }

  std::string display_;
  AutorunDisc disc_;
  std::unique_ptr<QProcess> player_;
  std::optional<unsigned long> window_;
};

struct PlacementCase {
  const char* name;
  int screenPosition;
  int left;
  int top;
};

void PrintTo(const PlacementCase& c, std::ostream* out) {
  *out << c.name << " (position " << c.screenPosition << ")";
}

class Placement : public PlayerOnXvfb, public ::testing::WithParamInterface<PlacementCase> {};

// The rows of a pixel set that differ, as a short list for the failure message.
std::string Differences(const std::vector<std::uint8_t>& actual,
                        const std::vector<std::uint8_t>& expected, int width) {
  std::ostringstream text;
  int shown = 0, count = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (actual[i] == expected[i]) continue;
    ++count;
    if (shown++ < 12) {
      text << " (" << static_cast<int>(i) % width << "," << static_cast<int>(i) / width
           << (expected[i] != 0 ? " missing)" : " extra)");
    }
  }
  return std::to_string(count) + " pixels differ:" + text.str();
}

TEST_P(Placement, WindowSitsAtItsCornerCutToTheSeeThroughRuns) {
  const PlacementCase& c = GetParam();
  const core::TZVMenu menu = PlainMenu(std::string("Placement ") + c.name, c.screenPosition);
  BuildAndStart(menu);
  if (HasFatalFailure()) return;

  const WindowInfo window = Window();
  EXPECT_EQ(window.left, c.left);
  EXPECT_EQ(window.top, c.top);
  EXPECT_EQ(window.width, 300);
  EXPECT_EQ(window.height, 200);

  // Expected outline: every pixel of the background but the see-through ones.
  const core::Bitmap& background = *menu.Background();
  const std::uint32_t clear = menus::SeeThroughPixel(menu.transparentColour);
  std::vector<std::uint8_t> expected(background.pixels.size());
  int minX = background.width, minY = background.height, maxX = -1, maxY = -1;
  for (int y = 0; y < background.height; ++y) {
    for (int x = 0; x < background.width; ++x) {
      const bool inside = background.At(x, y) != clear;
      expected[static_cast<std::size_t>(y * background.width + x)] = inside ? 1 : 0;
      if (inside) {
        minX = std::min(minX, x), minY = std::min(minY, y);
        maxX = std::max(maxX, x), maxY = std::max(maxY, y);
      }
    }
  }
  ASSERT_LT(std::count(expected.begin(), expected.end(), 0), 300 * 200 / 2) << "holes too big";
  std::ostringstream extents;
  extents << maxX - minX + 1 << "x" << maxY - minY + 1 << "+" << minX << "+" << minY;
  EXPECT_EQ(window.shapeSize, extents.str());

  const auto shape = BoundingShapePixels(display_, *window_, 300, 200);
  ASSERT_TRUE(shape.has_value()) << "the X server's shape extension did not answer";
  EXPECT_TRUE(*shape == expected) << Differences(*shape, expected, 300);
}

INSTANTIATE_TEST_SUITE_P(
    Corners, Placement,
    ::testing::Values(PlacementCase{"TopLeft", 1, 0, 0},
                      PlacementCase{"BottomRight", 4, kScreenWidth - 300, kScreenHeight - 200}),
    [](const ::testing::TestParamInfo<PlacementCase>& c) { return c.param.name; });

// A menu with a button that runs work.sh from the disc (minimise, restore on its end) and an
// exit button.
core::TZVMenu LaunchMenu(const std::string& title) {
  core::TZVMenu menu = PlainMenu(title, 1);
  menu.SetObjectCount(2);
  core::TZVButton& work = menu.Object(1) = CommandButton(40, 50, 80, 40, "work.sh");
  work.restoreOnClose = -1;
  work.minimizeOnClick = -1;
  menu.Object(2) = ExitButton(180, 130);
  return menu;
}

// Tests that click the menu, through xdotool.
class ClickedPlayer : public PlayerOnXvfb {
 protected:
  void SetUp() override {
    PlayerOnXvfb::SetUp();
    if (IsSkipped()) return;
    if (!HasProgram("xdotool")) GTEST_SKIP() << "xdotool is not installed (package xdotool)";
  }
};

TEST_F(ClickedPlayer, LaunchedScriptMinimisesTheMenuUntilItEnds) {
  IconifyAgent agent(display_);
  ASSERT_TRUE(agent.Running());
  const fs::path started = disc_.Disc() / "started.txt";
  const fs::path ended = disc_.Disc() / "ended.txt";
  disc_.PutScript("work.sh", "#!/bin/sh\necho started > '" + started.string() +
                                 "'\nsleep 1\necho ended > '" + ended.string() + "'\n");
  BuildAndStart(LaunchMenu("Launch Menu"));
  if (HasFatalFailure()) return;

  ClickAt(80, 70);
  EXPECT_TRUE(WaitFor([&] { return fs::exists(started); })) << "the script did not start";
  ASSERT_TRUE(WaitFor([&] { return MapState(display_, *window_) == "IsUnMapped"; }))
      << "the menu was not minimised";
  EXPECT_FALSE(fs::exists(ended)) << "minimised only after the script had ended";
  EXPECT_GE(agent.Requests(), 1);

  ASSERT_TRUE(WaitFor([&] { return fs::exists(ended); })) << "the script did not end";
  EXPECT_TRUE(WaitFor([&] { return MapState(display_, *window_) == "IsViewable"; }))
      << "the menu was not restored after the script ended";
  const WindowInfo window = Window();
  EXPECT_EQ(window.left, 0);
  EXPECT_EQ(window.top, 0);
  EXPECT_EQ(player_->state(), QProcess::Running);
}

TEST_F(ClickedPlayer, AMessageBoxCarriesItsOwnCaptionOnly) {
  core::TZVMenu menu = LaunchMenu("Message Menu");
  menu.Object(1).command = "$Welcome to the disc.";
  BuildAndStart(menu);
  if (HasFatalFailure()) return;

  ClickAt(80, 70);
  // The caption as designed, with nothing of the menu's title added to it.
  EXPECT_TRUE(WaitFor([&] { return FindWindowByTitle(display_, "Autorun Corvale").has_value(); }))
      << "no message box titled \"Autorun Corvale\"";
  EXPECT_FALSE(FindWindowByTitle(display_, "Autorun Corvale \u2014 Message Menu").has_value());
  EXPECT_TRUE(FindWindowByTitle(display_, "Message Menu").has_value());
}

TEST_F(ClickedPlayer, ExitButtonEndsTheRunWithStatusZero) {
  BuildAndStart(LaunchMenu("Exit Menu"));
  if (HasFatalFailure()) return;

  ClickAt(215, 145);
  ASSERT_TRUE(player_->waitForFinished(10000)) << "still running after the exit button";
  EXPECT_EQ(player_->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(player_->exitCode(), 0);
  EXPECT_FALSE(FindWindowByTitle(display_, "Exit Menu").has_value());
}

}  // namespace
}  // namespace corvale::testing::e2e
