// The built autorun, run for real on the shared Xvfb server: where its window appears, the
// outline it is cut to, a launched program that minimises and restores the menu, and the exit.
#include <gtest/gtest.h>

#include <QThread>
#include <algorithm>
#include <fstream>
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

// At a fractional scale the window's outline is still the picture's, pixel for pixel: no
// see-through pixel shows and no picture pixel is cut away.
TEST_F(PlayerOnXvfb, OutlineMatchesThePictureAtAFractionalScale) {
  const core::TZVMenu menu = PlainMenu("Scaled Outline", 1);
  disc_.Build({{"main.mnu", menu}});
  if (HasFatalFailure()) return;
  player_ = disc_.Start(display_, {QStringLiteral("QT_SCALE_FACTOR=1.5")});
  ASSERT_TRUE(player_->waitForStarted(10000));
  ASSERT_TRUE(WaitFor([&] {
    window_ = FindWindowByTitle(display_, menu.title);
    return window_ && MapState(display_, *window_) == "IsViewable";
  }));
  const core::Bitmap& background = *menu.Background();
  const std::uint32_t clear = menus::SeeThroughPixel(menu.transparentColour);
  const WindowInfo window = Window();
  ASSERT_GE(window.width, background.width);
  ASSERT_GE(window.height, background.height);
  std::vector<std::uint8_t> expected(background.pixels.size());
  for (int y = 0; y < background.height; ++y) {
    for (int x = 0; x < background.width; ++x) {
      expected[static_cast<std::size_t>(y * background.width + x)] =
          background.At(x, y) != clear ? 1 : 0;
    }
  }
  std::optional<std::vector<std::uint8_t>> shape;
  // The shape may follow the first map by a moment.
  WaitFor([&] {
    shape = BoundingShapePixels(display_, *window_, background.width, background.height);
    return shape && *shape == expected;
  });
  ASSERT_TRUE(shape.has_value()) << "the X server's shape extension did not answer";
  EXPECT_TRUE(*shape == expected) << Differences(*shape, expected, background.width);

  // What shows inside the outline is the picture, see-through colour nowhere.
  const auto shown = WindowPixels(display_, *window_, background.width, background.height);
  ASSERT_TRUE(shown.has_value());
  const std::uint32_t key = clear & 0xFFFFFFu;  // B, G, R, X: 0xRRGGBB as the screen shows it
  int keyPixels = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if ((*shape)[i] != 0 && (*shown)[i] == key) ++keyPixels;
  }
  EXPECT_EQ(keyPixels, 0) << "see-through pixels inside the outline";
}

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

// A colour as the screen shows it (0xRRGGBB) and as a menu picture stores it.
struct Colour {
  std::uint8_t red, green, blue;
  std::uint32_t Screen() const { return (red << 16u) | (green << 8u) | blue; }
  std::uint32_t Picture() const { return core::PixelValue(red, green, blue); }
};

constexpr Colour kUp{40, 60, 200};
constexpr Colour kActive{230, 200, 30};
constexpr Colour kDown{200, 30, 60};

// A graphical button of plain Up, Active and Down pictures.
core::TZVButton PlainButton(int left, int top, const std::string& command,
                            const std::string& shortcut = "none") {
  core::TZVButton button = CommandButton(left, top, 80, 40, command);
  button.shortcutKey = shortcut;
  button.frames.Set(core::ImageState::Up, 0, menus::SolidPicture(80, 40, kUp.Picture()));
  button.frames.Set(core::ImageState::Active, 0, menus::SolidPicture(80, 40, kActive.Picture()));
  button.frames.Set(core::ImageState::Down, 0, menus::SolidPicture(80, 40, kDown.Picture()));
  return button;
}

// A rectangular 300 x 200 menu at the top left with buttons at (20, 80), (120, 80), (220, 80),
// running the commands; no default button, so the keyboard starts at the first.
core::TZVMenu ButtonRow(const std::string& title, const std::vector<std::string>& commands,
                        const std::string& firstShortcut = "none") {
  core::TZVMenu menu = PlainMenu(title, 1);
  menu.transparentColour = 0;
  menu.showTime = 0;
  menu.objects[0].frames.Set(core::ImageState::Up, 0,
                             menus::SolidPicture(300, 200, core::PixelValue(90, 90, 90)));
  menu.SetObjectCount(static_cast<int>(commands.size()));
  for (std::size_t i = 0; i < commands.size(); ++i) {
    menu.Object(static_cast<int>(i) + 1) = PlainButton(
        20 + 100 * static_cast<int>(i), 80, commands[i], i == 0 ? firstShortcut : "none");
  }
  return menu;
}

// Tests with a real window manager on the display, which gives windows the keyboard as a
// desktop does.
class ManagedPlayer : public ClickedPlayer {
 protected:
  void SetUp() override {
    ClickedPlayer::SetUp();
    if (IsSkipped()) return;
    if (!HasProgram("openbox")) GTEST_SKIP() << "openbox is not installed (package openbox)";
    manager_ = std::make_unique<WindowManager>(display_);
    ASSERT_TRUE(manager_->Running()) << "openbox did not start: " << manager_->Output();
    // Out of the way of the menus: the pointer activates what it rests on.
    Xdo({"mousemove", "1000", "700"});
  }

  void TearDown() override {
    PlayerOnXvfb::TearDown();
    manager_.reset();
  }

  void Xdo(const QStringList& arguments) {
    ASSERT_TRUE(RunX(QStringLiteral("xdotool"), arguments, display_).ok)
        << "xdotool " << arguments.join(' ').toStdString();
  }

  // Builds the disc with these menus (the first opens) and scripts that write their name into
  // ran.txt, and starts it.
  void StartMenus(const std::vector<std::pair<std::string, core::TZVMenu>>& menus,
                  const std::vector<std::string>& scripts) {
    for (const std::string& name : scripts) {
      disc_.PutScript(name + ".sh", "#!/bin/sh\necho " + name + " >> '" +
                                        (disc_.Disc() / "ran.txt").string() + "'\n");
    }
    disc_.Build(menus);
    if (HasFatalFailure()) return;
    player_ = disc_.Start(display_);
    ASSERT_TRUE(player_->waitForStarted(10000));
    WaitForMenu(menus.front().second.title);
  }

  // The window showing this menu, viewable and, when asked, active (the window manager gave
  // it the keyboard).
  void WaitForMenu(const std::string& title, bool active = true) {
    ASSERT_TRUE(WaitFor([&] {
      window_ = FindWindowByTitle(display_, title);
      if (!window_ || MapState(display_, *window_) != "IsViewable") return false;
      if (!active) return true;
      const ToolOutput focus = RunX(QStringLiteral("xdotool"), {"getactivewindow"}, display_);
      return focus.ok && std::stoul(focus.out) == *window_;
    })) << "no "
        << (active ? "active " : "") << "window titled \"" << title << "\"";
  }

  std::optional<std::uint32_t> PixelAt(int x, int y) {
    const WindowInfo window = Window();
    const auto pixels = WindowPixels(display_, *window_, window.width, window.height);
    if (!pixels || x >= window.width || y >= window.height) return std::nullopt;
    return (*pixels)[static_cast<std::size_t>(y * window.width + x)];
  }

  // Whether the button at the n-th place of the row comes to show that colour.
  ::testing::AssertionResult ButtonShows(int n, Colour colour) {
    std::optional<std::uint32_t> seen;
    if (WaitFor(
            [&] {
              seen = PixelAt(60 + 100 * (n - 1), 100);
              return seen == colour.Screen();
            },
            std::chrono::seconds(5))) {
      return ::testing::AssertionSuccess();
    }
    std::ostringstream text;
    text << "button " << n << " shows " << std::hex << (seen ? static_cast<long>(*seen) : -1L)
         << " instead of " << colour.Screen();
    return ::testing::AssertionFailure() << text.str();
  }

  std::string Ran() const {
    std::ifstream in(disc_.Disc() / "ran.txt");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::unique_ptr<WindowManager> manager_;
};

TEST_F(ManagedPlayer, KeyboardWorksAfterEveryMenuSwitch) {
  StartMenus({{"main.mnu", ButtonRow("Keys Main", {"sub.mnu", "main2.sh"}, "s")},
              {"sub.mnu", ButtonRow("Keys Sub", {"main.mnu", "sub2.sh", "sub3.sh"})}},
             {"main2", "sub2", "sub3"});
  if (HasFatalFailure()) return;

  // By the keyboard: the Alt shortcut opens the sub-menu, whose first object has the keyboard.
  Xdo({"key", "alt+s"});
  WaitForMenu("Keys Sub");
  if (HasFatalFailure()) return;
  Xdo({"key", "Right"});
  EXPECT_TRUE(ButtonShows(2, kActive)) << "Right did not activate the second object";
  EXPECT_TRUE(ButtonShows(1, kUp));
  Xdo({"key", "Return"});
  EXPECT_TRUE(WaitFor([&] { return Ran() == "sub2\n"; })) << Ran();

  // By the mouse: back to the main menu, then the keyboard again.
  ClickAt(60, 100);
  WaitForMenu("Keys Main");
  if (HasFatalFailure()) return;
  // The object under the pointer is not left looking pressed.
  EXPECT_TRUE(WaitFor([&] {
    const std::optional<std::uint32_t> shown = PixelAt(60, 100);
    return shown == kActive.Screen() || shown == kUp.Screen();
  })) << "the button under the pointer shows "
      << std::hex << PixelAt(60, 100).value_or(0);
  Xdo({"mousemove", "1000", "700"});
  Xdo({"key", "Right"});
  EXPECT_TRUE(ButtonShows(2, kActive)) << "Right did not activate the second object";
  Xdo({"key", "Return"});
  EXPECT_TRUE(WaitFor([&] { return Ran() == "sub2\nmain2\n"; })) << Ran();
  EXPECT_FALSE(player_->waitForFinished(100)) << "the player ended";
}

TEST_F(ManagedPlayer, DigitsAndEnterWithCtrlOrAltRunNothing) {
  StartMenus({{"main.mnu", ButtonRow("Modifier Keys", {"one.sh", "two.sh", "three.sh"})}},
             {"one", "two", "three"});
  if (HasFatalFailure()) return;

  for (const char* keys : {"ctrl+3", "alt+3", "ctrl+Return", "alt+Return", "ctrl+KP_Enter"}) {
    Xdo({"key", keys});
  }
  // Plain Enter runs the object that has the keyboard, and only it ran.
  Xdo({"key", "Return"});
  EXPECT_TRUE(WaitFor([&] { return !Ran().empty(); }));
  QThread::msleep(500);
  EXPECT_EQ(Ran(), "one\n");
}

TEST_F(ManagedPlayer, ADoubleClicksSecondPressIsAPress) {
  StartMenus({{"main.mnu", ButtonRow("Double Click", {"*", "*"})}}, {});
  if (HasFatalFailure()) return;
  const WindowInfo before = Window();
  // The second press follows the first click as soon as that has been handled: a double
  // click, well within the double-click time.
  const auto doubleClickAt = [&](int x, int y, const std::function<bool()>& firstClickDone) {
    Xdo({"mousemove", QString::number(before.left + x), QString::number(before.top + y),
         "mousedown", "1", "mouseup", "1"});
    ASSERT_TRUE(WaitFor(firstClickDone, std::chrono::seconds(5)));
    Xdo({"mousedown", "1"});
  };

  // On a button: the second press shows the Down picture as the first did.
  Xdo({"mousemove", QString::number(before.left + 60), QString::number(before.top + 100)});
  ASSERT_TRUE(ButtonShows(1, kActive));
  doubleClickAt(60, 100, [&] { return PixelAt(60, 100) == kActive.Screen(); });
  if (HasFatalFailure()) return;
  EXPECT_TRUE(ButtonShows(1, kDown)) << "no Down picture on the second press";
  Xdo({"mouseup", "1"});
  EXPECT_TRUE(ButtonShows(1, kActive));

  // On the background: the second press starts a drag.
  doubleClickAt(150, 170, [&] { return PixelAt(60, 100) == kUp.Screen(); });
  if (HasFatalFailure()) return;
  Xdo({"mousemove_relative", "--", "40", "30"});
  EXPECT_TRUE(WaitFor([&] { return Window().left == before.left + 40; }, std::chrono::seconds(5)))
      << "the window did not follow the pointer: " << Window().left << "," << Window().top;
  Xdo({"mouseup", "1"});
  EXPECT_EQ(Window().top, before.top + 30);
}

// The sample's message box, closed with Return, then a click on the sub-menu button at once
// and back again: the menu switch tears down controls whose events may still be underway.
TEST_F(ManagedPlayer, SubMenuClickedRightAfterAMessageBox) {
  disc_.BuildSample();
  if (HasFatalFailure()) return;
  player_ = disc_.Start(display_);
  ASSERT_TRUE(player_->waitForStarted(10000));
  const auto alive = [&](int round) {
    // Without an event loop QProcess learns of the end only when asked to wait.
    if (!player_->waitForFinished(100)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "round " << round << ": the player "
           << (player_->exitStatus() == QProcess::CrashExit
                   ? "crashed"
                   : "ended with status " + std::to_string(player_->exitCode()));
  };
  for (int round = 0; round < 20; ++round) {
    WaitForMenu("Corvale Sample", false);
    if (HasFatalFailure()) {
      EXPECT_TRUE(alive(round));
      return;
    }
    const WindowInfo main = Window();
    ClickAt(140, 150);  // "Message"
    ASSERT_TRUE(WaitFor([&] {
      const auto box = FindWindowByTitle(display_, "Autorun Corvale");
      const ToolOutput active = RunX(QStringLiteral("xdotool"), {"getactivewindow"}, display_);
      return box && active.ok && std::stoul(active.out) == *box;
    })) << "round "
        << round << ": no message box";
    Xdo({"key", "Return"});
    ASSERT_TRUE(WaitFor([&] { return !FindWindowByTitle(display_, "Autorun Corvale"); }))
        << "round " << round << ": the message box stayed";
    Xdo({"mousemove", QString::number(main.left + 140), QString::number(main.top + 98), "click",
         "1"});  // "Sub-menu", at once
    WaitForMenu("Corvale Sample - Sub-menu", false);
    if (HasFatalFailure()) {
      EXPECT_TRUE(alive(round));
      return;
    }
    ASSERT_TRUE(alive(round));
    ClickAt(120, 98);  // "Back"
  }
  WaitForMenu("Corvale Sample", false);
  EXPECT_TRUE(alive(20));
}

}  // namespace
}  // namespace corvale::testing::e2e
