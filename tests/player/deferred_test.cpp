#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <fstream>
#include <functional>
#include <set>
#include <tuple>

#include "cli/large_frames.h"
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

using Slot = std::tuple<int, int, int>;  // object, state, frame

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

// Every slot of the menu that is still deflated.
std::set<Slot> DeflatedSlots(const TfrmMenuCls& window) {
  std::set<Slot> found;
  const core::TZVMenu& menu = window.Menu();
  for (int n = 0; n <= menu.objectCount; ++n) {
    for (int s = 0; s < core::kImageStates; ++s) {
      const auto state = static_cast<ImageState>(s);
      for (int f = 0; f < menu.Object(n).frames.CountFrames(state); ++f) {
        const core::Bitmap* frame = menu.Object(n).frames.Get(state, f);
        if (frame != nullptr && core::IsDeferredPlaceholder(*frame)) found.insert({n, s, f});
      }
    }
  }
  return found;
}

// Each frame stays deflated until the step that first shows it, which shows the right picture;
// the menu being up for a while inflates nothing, nor does a hidden accessory picture's step.
TEST(DeferredFrames, EachIsInflatedWhenFirstShownAndNoSooner) {
  PlayerDisc disc;
  core::TZVMenu menu = ButtonMenu("Main", 2);
  menu.defaultButton = 0;
  menu.animationRate = 0;  // the steps below are the only animation
  core::FrameTable& frames = menu.Object(1).frames;
  frames.Set(ImageState::Up, 1, menus::GradientPicture(60, 30, 601));
  frames.Set(ImageState::Up, 2, menus::GradientPicture(60, 30, 602));
  for (int f = 0; f < 3; ++f) {
    frames.Set(ImageState::Accessory, f,
               menus::GradientPicture(20, 20, static_cast<std::uint32_t>(610 + f)));
  }
  menu.Object(1).animationMode = static_cast<int>(core::AnimationMode::ScrollUpContinuously);
  PlayerRun run(disc.Build({{"main.mnu", MenuBytes(menu)}}));
  ASSERT_TRUE(run.window->Form_Load());
  TfrmMenuCls& window = *run.window;
  const corvale::player::PictureBox* accessory =
      window.findChild<corvale::player::PictureBox*>("AccessoryAnimation");
  const corvale::player::PictureBox* picture1 = window.ImageControl(1);
  const corvale::player::PictureBox* picture2 = window.ImageControl(2);
  QTest::qWait(300);

  constexpr int kUp = static_cast<int>(ImageState::Up);
  constexpr int kActive = static_cast<int>(ImageState::Active);
  constexpr int kDown = static_cast<int>(ImageState::Down);
  constexpr int kAccessory = static_cast<int>(ImageState::Accessory);
  std::set<Slot> deflated = {{1, kUp, 1},        {1, kUp, 2},        {1, kActive, 0},
                             {1, kDown, 0},      {1, kAccessory, 0}, {1, kAccessory, 1},
                             {1, kAccessory, 2}, {2, kActive, 0},    {2, kDown, 0}};
  EXPECT_EQ(DeflatedSlots(window), deflated);

  struct Shows {
    const corvale::player::PictureBox* control;
    Slot frame;
  };
  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<Shows> shows;
  };
  // Object 1 has the keyboard from the start, so the ticks step its accessory frames.
  const std::vector<Step> steps = {
      {"tick, nothing pointed at", [&] { window.AnimateFrames(); }, {{picture1, {1, kUp, 1}}}},
      {"pointer over 1",
       [&] { window.picButton_MouseMove(1); },
       {{picture1, {1, kActive, 0}}, {accessory, {1, kAccessory, 0}}}},
      {"tick over 1", [&] { window.AnimateFrames(); }, {{accessory, {1, kAccessory, 2}}}},
      {"pointer over 2", [&] { window.picButton_MouseMove(2); }, {{picture2, {2, kActive, 0}}}},
      {"pressed on 2", [&] { window.picButton_MouseDown(2); }, {{picture2, {2, kDown, 0}}}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    QTest::qWait(50);
    for (const Shows& shows : step.shows) {
      const auto [n, state, frame] = shows.frame;
      deflated.erase(shows.frame);
      EXPECT_EQ(Shown(shows.control),
                FrameImage(*menu.Object(n).frames.Get(static_cast<ImageState>(state), frame)));
    }
    EXPECT_EQ(DeflatedSlots(window), deflated);
  }
  EXPECT_EQ(deflated, (std::set<Slot>{{1, kUp, 2}, {1, kDown, 0}, {1, kAccessory, 1}}));
  EXPECT_TRUE(run.prompter.shown.empty());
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
  run.window->picButton_MouseDown(2);
  EXPECT_EQ(Shown(run.window->ImageControl(2)),
            FrameImage(*menu.Object(2).frames.Get(ImageState::Down, 0)));
  EXPECT_EQ(run.prompter.shown.size(), 1u);
}

// A menu file's bytes with count more whole image records after its own.
std::vector<std::uint8_t> WithRecords(std::vector<std::uint8_t> bytes,
                                      const std::vector<std::uint8_t>& records, int count) {
  const int total = (bytes[9] | bytes[10] << 8) + count;
  bytes[9] = static_cast<std::uint8_t>(total & 0xFF);
  bytes[10] = static_cast<std::uint8_t>(total >> 8);
  bytes.pop_back();  // the end byte, written again after the new records
  bytes.insert(bytes.end(), records.begin(), records.end());
  bytes.push_back(0);
  return bytes;
}

// A menu file's bytes with a black kLargestSide x kLargestSide frame added in each slot of
// added: a few hundred kilobytes a frame in the file, 256 MB once inflated.
std::vector<std::uint8_t> WithLargeFrames(std::vector<std::uint8_t> bytes,
                                          const std::vector<Slot>& added) {
  using testing::cli::kLargestSide;
  static const std::vector<std::uint8_t> stream =
      testing::cli::DeflatedZeros(std::int64_t{kLargestSide} * kLargestSide * 4);
  std::vector<std::uint8_t> records;
  const auto put32 = [&records](std::uint32_t v) {
    std::uint8_t word[4];
    core::StoreU32(word, v);
    records.insert(records.end(), word, word + 4);
  };
  for (const auto& [object, state, frame] : added) {
    records.insert(records.end(),
                   {std::uint8_t{5}, std::uint8_t{1}, static_cast<std::uint8_t>(object),
                    static_cast<std::uint8_t>(state)});
    put32(static_cast<std::uint32_t>(frame));
    put32(kLargestSide);
    put32(kLargestSide);
    put32(static_cast<std::uint32_t>(4 + stream.size()));
    put32(static_cast<std::uint32_t>(kLargestSide * kLargestSide * 4));
    records.insert(records.end(), stream.begin(), stream.end());
  }
  return WithRecords(std::move(bytes), records, static_cast<int>(added.size()));
}

// A file naming a slot twice: as when every frame is read at once, the later record is the
// frame, also when it is inflated only once shown.
TEST(DeferredFrames, ASlotNamedTwiceShowsItsLaterRecord) {
  PlayerDisc disc;
  core::TZVMenu menu = ButtonMenu("Main", 1);
  menu.defaultButton = 0;
  core::TZVMenu later = menu;
  later.Object(1).frames.Set(ImageState::Active, 0, menus::GradientPicture(60, 30, 777));
  const std::vector<std::uint8_t> laterBytes = MenuBytes(later);
  const auto records = menus::ImageRecords(laterBytes, false, false);
  std::vector<std::uint8_t> record;
  for (std::size_t i = 0; i + 1 < records.size(); ++i) {
    if (records[i].object == 1 && records[i].state == static_cast<int>(ImageState::Active)) {
      record.assign(laterBytes.begin() + records[i].position,
                    laterBytes.begin() + records[i + 1].position);
    }
  }
  ASSERT_FALSE(record.empty());
  PlayerRun run(disc.Build({{"main.mnu", WithRecords(MenuBytes(menu), record, 1)}}));
  ASSERT_TRUE(run.window->Form_Load());
  run.window->picButton_MouseMove(1);
  EXPECT_EQ(Shown(run.window->ImageControl(1)),
            FrameImage(*later.Object(1).frames.Get(ImageState::Active, 0)));
  EXPECT_TRUE(run.prompter.shown.empty());
}

// The peak resident size of a running process, in MB (/proc/PID/status VmHWM); -1 when gone.
std::int64_t PeakMegabytes(qint64 pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6)) / 1024;
  }
  return -1;
}

// The real player on a menu with three legal 8192 x 8192 frames (768 MB inflated) in a button's
// Down animation, which nothing shows while nobody presses it: its peak memory stays below one
// such frame. The same player showing one such frame as a button's Up picture goes above it,
// which shows that the figure measures what it should.
TEST(DeferredFrames, ARunningPlayerNeverInflatesFramesNobodySees) {
  constexpr std::int64_t kOneFrameMb = 256;
  constexpr int kDown = static_cast<int>(ImageState::Down);
  constexpr int kUp = static_cast<int>(ImageState::Up);
  const struct {
    const char* what;
    std::vector<Slot> large;
    bool shown;
  } cases[] = {
      {"never shown", {{1, kDown, 1}, {1, kDown, 2}, {1, kDown, 3}}, false},
      {"shown at start", {{1, kUp, 0}}, true},
  };
  const std::vector<std::uint8_t> player = menus::FileBytes(CORVALE_PLAYER);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerDisc disc;
    core::TZVMenu menu = ButtonMenu("Main", 2);
    menu.defaultButton = 0;
    // Shown at start, the large frame is the button's only picture.
    if (c.shown) menu.Object(1).frames.Clear();
    const fs::path autorun =
        disc.Build({{"main.mnu", WithLargeFrames(MenuBytes(menu), c.large)}}, player);
    fs::permissions(autorun, fs::perms::owner_exec, fs::perm_options::add);
    menus::ScratchFolder runtime;
    fs::permissions(runtime.path(), fs::perms::owner_all, fs::perm_options::replace);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("CORVALE_DISC_ROOT", QString::fromStdString(disc.Disc().string()));
    environment.insert("SDL_AUDIODRIVER", "dummy");
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.path().string()));
    environment.remove("CORVALE_EXIT_ON_FIRST_PAINT");
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QString::fromStdString(autorun.string()), {});
    ASSERT_TRUE(process.waitForStarted(10000));
    // A menu that is up has had time to inflate whatever it would: the frames shown took well
    // under a second in either case.
    std::int64_t peak = 0;
    for (int waited = 0; waited < 4000 && peak <= kOneFrameMb; waited += 50) {
      QTest::qWait(50);
      peak = PeakMegabytes(process.processId());
      ASSERT_GE(peak, 0) << "the player ended";
    }
    EXPECT_EQ(process.state(), QProcess::Running);
    EXPECT_EQ(peak > kOneFrameMb, c.shown) << peak << " MB";
    process.kill();
    process.waitForFinished(10000);
  }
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
