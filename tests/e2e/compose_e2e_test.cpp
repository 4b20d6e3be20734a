// The compose example: corvale compose makes its menu, corvale build the autorun, and the player
// shows it cut to the example background's see-through colour and closes on its exit button.
#include <gtest/gtest.h>

#include <optional>

#include "core/foundation/pngcodec.h"
#include "core/foundation/utils.h"
#include "e2e/autorun_disc.h"
#include "e2e/x11_direct.h"
#include "e2e/x11_tools.h"

namespace corvale::testing::e2e {
namespace {

// The player's window is found by this exact title.
constexpr const char* kTitle = "Corvale Compose Example";
// The example's see-through colour (palette index) and its exit button's middle.
constexpr int kSeeThroughIndex = 13;
// The offsets are from the window's top-left corner; the window's screen position from QueryWindow
// is added to them before the click.
constexpr int kExitX = 140;
constexpr int kExitY = 256;

// Returns -1 when the tool does not start within 10 s or finish within 60 s. A non-zero exit
// records a failure with the tool's error output, and the caller's ASSERT_EQ then stops the test.
int RunToolOk(const QStringList& arguments) {
  QProcess tool;
  tool.start(QStringLiteral(CORVALE_TOOL), arguments);
  if (!tool.waitForStarted(10000) || !tool.waitForFinished(60000)) return -1;
  if (tool.exitCode() != 0) ADD_FAILURE() << tool.readAllStandardError().toStdString();
  return tool.exitCode();
}

// The steps depend on each other in order: compose writes main.mnu onto the disc, build makes the
// autorun from that menu, and only then is the player started.
TEST(ComposeExample, ComposedBuiltAndPlayed) {
  std::string reason;
  const std::optional<std::string> display = FixtureDisplay(reason);
  // A missing display or xdotool skips the test rather than failing it.
  if (!display) GTEST_SKIP() << reason;
  if (!HasProgram("xdotool")) GTEST_SKIP() << "xdotool is not installed (package xdotool)";

  AutorunDisc disc;
  const fs::path example = CORVALE_COMPOSE_EXAMPLE;
  const fs::path menu = disc.Disc() / "main.mnu";
  ASSERT_EQ(
      RunToolOk({"compose", AutorunDisc::Arg(example / "menu.json"), "-o", AutorunDisc::Arg(menu)}),
      0);
  ASSERT_EQ(RunToolOk({"build", "--system-qt", "-o", AutorunDisc::Arg(disc.Autorun()), "--template",
                       AutorunDisc::PlayerTemplate(), AutorunDisc::Arg(menu)}),
            0);

  std::unique_ptr<QProcess> player = disc.Start(*display);
  ASSERT_TRUE(player->waitForStarted(10000));
  std::optional<unsigned long> window;
  // A window that has been found but is not yet mapped counts as not ready, so the wait goes on.
  ASSERT_TRUE(WaitFor([&] {
    window = FindWindowByTitle(*display, kTitle);
    return window && MapState(*display, *window) == "IsViewable";
  })) << "no viewable window titled \""
      << kTitle << "\"";

  // The window is cut where the example's background has its see-through colour.
  const auto background =
      core::DecodePng(menus::FileBytes(example / "pictures" / "background.png"));
  ASSERT_TRUE(background.has_value());
  // QBColor's red byte is lowest, so each pixel is packed the same way (red | green << 8 | blue <<
  // 16) with alpha left out, and the two compare directly.
  const std::uint32_t clear = core::QBColor(kSeeThroughIndex);  // red in the low byte
  std::vector<std::uint8_t> expected;
  int holes = 0;
  // The loop walks whole RGBA pixels in the PNG's row order. A pixel gets 1 when it is kept and 0
  // when it is a hole.
  for (std::size_t i = 0; i + 3 < background->rgba.size(); i += 4) {
    const std::uint32_t colour =
        background->rgba[i] | background->rgba[i + 1] << 8 | background->rgba[i + 2] << 16;
    expected.push_back(colour != clear ? 1 : 0);
    holes += colour == clear ? 1 : 0;
  }
  // Without any hole, a window that was never cut would match the expected shape.
  ASSERT_GT(holes, 0) << "the example's background has no see-through pixels";
  std::optional<std::vector<std::uint8_t>> shape;
  // The wait's result is ignored because the checks below judge the last answer: no answer means
  // the shape extension failed, and a mismatch means the window is cut wrongly.
  WaitFor([&] {
    shape = BoundingShapePixels(*display, *window, background->width, background->height);
    return shape && *shape == expected;
  });
  ASSERT_TRUE(shape.has_value()) << "the X server's shape extension did not answer";
  EXPECT_TRUE(*shape == expected) << "the window is not cut to the background";

  // The exit button closes the menu.
  const std::optional<WindowInfo> info = QueryWindow(*display, *window);
  ASSERT_TRUE(info.has_value());
  const ToolOutput click = RunX(QStringLiteral("xdotool"),
                                {"mousemove", QString::number(info->left + kExitX),
                                 QString::number(info->top + kExitY), "click", "1"},
                                *display);
  ASSERT_TRUE(click.ok) << "xdotool failed";
  // The player must end on its own within 10 s, normally and with exit code 0.
  ASSERT_TRUE(player->waitForFinished(10000)) << "still running after the exit button";
  EXPECT_EQ(player->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(player->exitCode(), 0);
}

}  // namespace
}  // namespace corvale::testing::e2e
