/*
 * Tests the window's timer handlers by calling them directly instead of waiting for the timers to
 * fire. It covers frame and accessory animation, caption scrolling, restoring the window after a
 * launched program ends, and the deferred command of a windows button. Timers are looked up by
 * object name with findChild so each test can check whether a timer runs and at what interval. The
 * fake process check and the launch result come from PlayerRun's fields, which a test changes
 * between ticks.
 */
#include <gtest/gtest.h>

#include <QTimer>

#include "player/pictures.h"
#include "player_fixture.h"

namespace corvale::testing::player {
namespace {

using core::ImageState;

// Reads what a picture box shows as a 32-bit RGB image, so it can be compared pixel by pixel with
// the expected frame.
QImage Shown(const corvale::player::PictureBox* picture) {
  return picture->Picture().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(Timers, AnimationShowsTheNextFrameOfTheStateAndTheAccessory) {
  PlayerDisc disc;
  core::TZVMenu menu = ButtonMenu("Main", 1);
  core::FrameTable& frames = menu.Object(1).frames;
  // GridObject already set Up frame 0; these add frames 1 and 2, giving the Up state three frames
  // to cycle.
  frames.Set(ImageState::Up, 1, menus::GradientPicture(60, 30, 501));
  frames.Set(ImageState::Up, 2, menus::GradientPicture(60, 30, 502));
  frames.Set(ImageState::Accessory, 0, menus::GradientPicture(20, 20, 503));
  frames.Set(ImageState::Accessory, 1, menus::GradientPicture(20, 20, 504));
  menu.Object(1).animationMode = static_cast<int>(core::AnimationMode::ScrollUpContinuously);
  PlayerRun run(disc.Build({{"main.mnu", MenuBytes(menu)}}));
  ASSERT_TRUE(run.window->Form_Load());
  TfrmMenuCls& window = *run.window;
  // Each tick advances one frame and wraps after the last: from 0 the sequence is 1, 2, back to 0,
  // then 1.
  for (const int expected : {1, 2, 0, 1}) {
    window.AnimateFrames();
    EXPECT_EQ(window.ObjectFrame(1), expected);
    EXPECT_EQ(Shown(window.ImageControl(1)),
              corvale::player::FrameImage(*frames.Get(ImageState::Up, expected)));
  }
  // Pointing at the object shows its accessory animation, which the ticks step through.
  window.picButton_MouseMove(1);
  auto* accessory = window.findChild<corvale::player::PictureBox*>("AccessoryAnimation");
  ASSERT_TRUE(accessory->isVisible());
  EXPECT_EQ(Shown(accessory), corvale::player::FrameImage(*frames.Get(ImageState::Accessory, 0)));
  EXPECT_EQ(window.ObjectState(1), ImageState::Active);
  // The next tick steps the accessory to frame 1.
  window.AnimateFrames();
  EXPECT_EQ(Shown(accessory), corvale::player::FrameImage(*frames.Get(ImageState::Accessory, 1)));
  // Active has no frames beyond 0: the object rests.
  EXPECT_EQ(window.ObjectFrame(1), 0);
}

TEST(Timers, TheCaptionScrollsOneCharacterPerTick) {
  PlayerDisc disc;
  core::TZVMenu menu = ButtonMenu("Demo", 1);
  menu.animateCaption = 1;
  PlayerRun run(disc.Build({{"main.mnu", MenuBytes(menu)}}));
  ASSERT_TRUE(run.window->Form_Load());
  // Before any tick the title is the menu title unchanged.
  EXPECT_EQ(run.window->windowTitle(), "Demo");
  run.window->Timer4_Timer();
  // Each tick drops the first character and appends the next one of the title padded with five
  // spaces. So "Demo" becomes "Demo     D", then "emo     De".
  EXPECT_EQ(run.window->windowTitle(), "Demo     D");
  run.window->Timer4_Timer();
  EXPECT_EQ(run.window->windowTitle(), "emo     De");
}

TEST(Timers, TheMenuComesBackWhenTheLaunchedProgramEnds) {
  PlayerDisc disc;
  core::TZVMenu menu = ButtonMenu("Main", 1);
  menu.Object(1).restoreOnClose = -1;
  menu.Object(1).minimizeOnClick = -1;
  disc.PutFile("file1.txt", "text");
  PlayerRun run(disc.Build({{"main.mnu", MenuBytes(menu)}}));
  ASSERT_TRUE(run.window->Form_Load());
  // Launches recorded during start-up are cleared, so only the button's launch is counted.
  run.launches.clear();
  auto* restore = run.window->findChild<QTimer*>("tmrARstr");
  EXPECT_FALSE(restore->isActive());
  run.window->LaunchButton(1);
  ASSERT_EQ(run.launches.size(), 1u);
  EXPECT_TRUE(restore->isActive());
  // The launch is expected to start tmrARstr at 300 ms and minimize the window.
  EXPECT_EQ(restore->interval(), 300);
  EXPECT_TRUE(run.window->isMinimized());
  run.processRunning = true;
  // While the process still runs, the tick asks about the pid returned by the launch (4242 from
  // shellResult) and leaves everything as it was.
  run.window->tmrARstr_Timer();
  EXPECT_EQ(run.askedPid, 4242);
  EXPECT_TRUE(restore->isActive());
  EXPECT_TRUE(run.window->isMinimized());
  run.processRunning = false;
  const std::size_t soundsBefore = run.sounds.played.size();
  // Once the process is gone, the tick stops its timer and restores the window.
  run.window->tmrARstr_Timer();
  EXPECT_FALSE(restore->isActive());
  EXPECT_FALSE(run.window->isMinimized());
  // The keyboard is back on the button, which stays as it was: no second select sound.
  EXPECT_EQ(run.window->focusWidget(), run.window->ShortcutButton(1));
  EXPECT_EQ(run.sounds.played.size(), soundsBefore);
}

TEST(Timers, AWindowButtonRunsItsCommandThroughTimer5) {
  PlayerDisc disc;
  core::TZVMenu menu = ButtonMenu("Main", 1);
  // Object 2 is the exit button from ButtonMenu. It is given a command and loses exitOnClick, so
  // clicking it runs the command instead.
  menu.Object(2).command = "file1.txt";
  menu.Object(2).exitOnClick = 0;
  disc.PutFile("file1.txt", "text");
  PlayerRun run(disc.Build({{"main.mnu", MenuBytes(menu)}}));
  ASSERT_TRUE(run.window->Form_Load());
  run.window->cmdButton_Click(2);
  auto* timer5 = run.window->findChild<QTimer*>("Timer5");
  // The click only starts Timer5 at 10 ms; the launch happens when the timer fires, and the timer
  // then stops itself.
  EXPECT_TRUE(timer5->isActive());
  EXPECT_EQ(timer5->interval(), 10);
  EXPECT_TRUE(run.launches.empty());
  EXPECT_TRUE(WaitUntil([&] { return run.launches.size() == 1; }));
  EXPECT_FALSE(timer5->isActive());
}

}  // namespace
}  // namespace corvale::testing::player
