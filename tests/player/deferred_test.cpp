#include <gtest/gtest.h>

#include "player/menupreload.h"
#include "player/pictures.h"
#include "player_fixture.h"

// Frames kept deflated until shown, and the start menu read ahead on a worker thread.
namespace corvale::testing::player {
namespace {

using core::ImageState;
using corvale::player::FrameImage;
using corvale::player::MenuPreload;

QImage Shown(const corvale::player::PictureBox* control) {
  return control->Picture().toImage().convertToFormat(QImage::Format_RGB32);
}

bool Deferred(const TfrmMenuCls& window, int n, ImageState state) {
  const core::Bitmap* frame = window.Menu().Object(n).frames.Get(state, 0);
  return frame != nullptr && core::IsDeferredPlaceholder(*frame);
}

// The first image record of object n in state, as written in the file.
std::int64_t RecordOf(const std::vector<std::uint8_t>& bytes, int n, ImageState state) {
  for (const auto& record : menus::ImageRecords(bytes, false, false)) {
    if (record.object == n && record.state == static_cast<int>(state)) return record.position;
  }
  return -1;
}

TEST(DeferredFrames, HoverRightAfterStartUpShowsTheActivePicture) {
  PlayerDisc disc;
  const core::TZVMenu menu = ButtonMenu("Main", 3);
  PlayerRun run(disc.Build({{"main.mnu", MenuBytes(menu)}}));
  ASSERT_TRUE(run.window->Form_Load());
  TfrmMenuCls& window = *run.window;
  // The first paint's pictures are there, the others still deflated.
  EXPECT_FALSE(Deferred(window, 2, ImageState::Up));
  ASSERT_TRUE(Deferred(window, 2, ImageState::Active));
  EXPECT_TRUE(Deferred(window, 2, ImageState::Down));

  window.picButton_MouseMove(2);
  EXPECT_EQ(window.ActiveObject(), 2);
  EXPECT_EQ(window.ImageControl(2)->Tag(), static_cast<int>(ImageState::Active));
  EXPECT_EQ(Shown(window.ImageControl(2)),
            FrameImage(*menu.Object(2).frames.Get(ImageState::Active, 0)));
  EXPECT_TRUE(run.prompter.shown.empty());
}

TEST(DeferredFrames, AreAllInflatedOnceTheMenuIsUp) {
  PlayerDisc disc;
  const core::TZVMenu menu = ButtonMenu("Main", 4);
  PlayerRun run(disc.Build({{"main.mnu", MenuBytes(menu)}}));
  ASSERT_TRUE(run.window->Form_Load());
  const auto allInflated = [&] {
    for (int n = 1; n <= 4; ++n) {
      for (ImageState state : {ImageState::Up, ImageState::Active, ImageState::Down}) {
        const core::Bitmap* frame = run.window->Menu().Object(n).frames.Get(state, 0);
        if (frame == nullptr || *frame != *menu.Object(n).frames.Get(state, 0)) return false;
      }
    }
    return true;
  };
  EXPECT_FALSE(allInflated());
  EXPECT_TRUE(WaitUntil(allInflated));
}

TEST(DeferredFrames, ADamagedOneIsReportedWhenNeededAndCountsAsMissing) {
  PlayerDisc disc;
  const core::TZVMenu menu = ButtonMenu("Main", 2);
  std::vector<std::uint8_t> bytes = MenuBytes(menu);
  const std::int64_t record = RecordOf(bytes, 1, ImageState::Active);
  ASSERT_GT(record, 0);
  // Tag, head, block length and pixel length come first; the stream after them is spoilt.
  for (std::int64_t i = record + 30; i < record + 60; ++i) {
    bytes[static_cast<std::size_t>(i)] = 0xFF;
  }
  PlayerRun run(disc.Build({{"main.mnu", bytes}}));
  ASSERT_TRUE(run.window->Form_Load());
  EXPECT_TRUE(run.prompter.shown.empty());

  run.window->picButton_MouseMove(1);
  ASSERT_EQ(run.prompter.shown.size(), 1u);
  EXPECT_EQ(run.prompter.shown[0].text, "Error loading binary menu data.");
  EXPECT_EQ(run.prompter.shown[0].kind, core::MessageKind::Warning);
  // No Active picture: the Up one stays.
  EXPECT_EQ(Shown(run.window->ImageControl(1)),
            FrameImage(*menu.Object(1).frames.Get(ImageState::Up, 0)));
  EXPECT_EQ(run.window->Menu().Object(1).frames.Get(ImageState::Active, 0), nullptr);
  // The other frames are not affected, and the warning comes once.
  run.window->picButton_MouseMove(2);
  EXPECT_EQ(Shown(run.window->ImageControl(2)),
            FrameImage(*menu.Object(2).frames.Get(ImageState::Active, 0)));
  EXPECT_TRUE(WaitUntil([&] { return !Deferred(*run.window, 2, ImageState::Down); }));
  EXPECT_EQ(run.prompter.shown.size(), 1u);
}

TEST(MenuPreload, TheWindowTakesTheStartMenuReadAhead) {
  PlayerDisc disc;
  const core::TZVMenu menu = ButtonMenu("Main", 3);
  const fs::path player = disc.Build({{"main.mnu", MenuBytes(menu)}});
  MenuPreload preload(player, "");
  PlayerRun run(player, {}, {}, &preload);
  ASSERT_TRUE(run.window->Form_Load());
  EXPECT_FALSE(preload.Pending());
  EXPECT_TRUE(run.prompter.shown.empty());
  EXPECT_EQ(run.window->windowTitle(), "Main");
  EXPECT_EQ(Shown(run.window->findChild<corvale::player::PictureBox*>("MenBck")),
            FrameImage(*menu.Background()));
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(Shown(run.window->ImageControl(n)),
              FrameImage(*menu.Object(n).frames.Get(ImageState::Up, 0)))
        << n;
  }
  run.window->picButton_MouseMove(3);
  EXPECT_EQ(Shown(run.window->ImageControl(3)),
            FrameImage(*menu.Object(3).frames.Get(ImageState::Active, 0)));
}

TEST(MenuPreload, AMenuReadForAnotherEntryIsLeftAside) {
  PlayerDisc disc;
  const fs::path player = disc.Build(
      {{"main.mnu", MenuBytes(ButtonMenu("Main", 1))}, {"sub.mnu", MenuBytes(PlainMenu("Sub"))}});
  MenuPreload preload(player, "D:\\sub.mnu");
  PlayerRun run(player, {}, {}, &preload);
  ASSERT_TRUE(run.window->Form_Load());
  EXPECT_EQ(run.window->Menu().title, "Main");
  EXPECT_FALSE(preload.Pending());
  EXPECT_TRUE(run.prompter.shown.empty());
}

TEST(MenuPreload, DamagedDataIsReportedAsByTheWindowItself) {
  PlayerDisc disc;
  const core::TZVMenu menu = ButtonMenu("Main", 2);
  std::vector<std::uint8_t> bytes = MenuBytes(menu);
  const auto records = menus::ImageRecords(bytes, false, false);
  ASSERT_GE(records.size(), 2u);
  bytes[static_cast<std::size_t>(records.back().position)] = 0x09;  // a tag no field has
  const fs::path player = disc.Build({{"main.mnu", bytes}});
  MenuPreload preload(player, "");
  PlayerRun run(player, {}, {}, &preload);
  ASSERT_TRUE(run.window->Form_Load());
  ASSERT_EQ(run.prompter.shown.size(), 1u);
  EXPECT_EQ(run.prompter.shown[0].text, "Error loading binary menu data.");
  EXPECT_TRUE(run.window->isVisible());
}

}  // namespace
}  // namespace corvale::testing::player
