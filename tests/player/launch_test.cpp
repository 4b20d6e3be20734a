/*
 * Checks what a button launch does for each shell result the run reports, for an exit sound beside
 * the player, and for a search that the user cancels. Each case builds its own disc and run, sets
 * the shell result before loading, launches button 1 and compares the prompter's messages and
 * whether the window was minimised.
 */
#include <gtest/gtest.h>

#include <QTimer>

#include "player/searchwindow.h"
#include "player_fixture.h"

namespace corvale::testing::player {
namespace {

TEST(Launch, ReportsWhatTheShellCouldNotOpen) {
  struct Case {
    int code;
    const char* errTxt;  // nullptr: no err.txt
    std::vector<std::string> messages;
  };
  // Without err.txt the file-not-found and no-association results each show one message naming
  // file1.txt; with an err.txt holding the listed lines they show none, and kLaunchFailed shows
  // none at all.
  const std::vector<Case> cases = {
      {platform::kLaunchFileNotFound,
       nullptr,
       {"Main cannot find the specified file:\r\rfile1.txt"}},
      {platform::kLaunchFileNotFound, "false\ntrue\n", {}},
      {platform::kLaunchNoAssociation,
       nullptr,
       {"You do not appear to have a suitable viewer (or version) able to open the "
        "file:\r\n\r\nfile1.txt"}},
      {platform::kLaunchNoAssociation, "true\n0\n", {}},
      {platform::kLaunchFailed, nullptr, {}},
  };
  for (const Case& c : cases) {
    PlayerDisc disc;
    core::TZVMenu menu = ButtonMenu("Main", 1);
    // Set so a launch can minimise the window; the last check uses that to tell which results
    // count as failures.
    menu.Object(1).minimizeOnClick = -1;
    disc.PutFile("file1.txt", "text");
    if (c.errTxt != nullptr) disc.PutFile("err.txt", c.errTxt);
    PlayerRun run(disc.Build({{"main.mnu", MenuBytes(menu)}}));
    run.shellResult = {c.code, 0};
    ASSERT_TRUE(run.window->Form_Load());
    run.window->LaunchButton(1);
    EXPECT_EQ(run.launches.size(), 1u) << c.code;
    EXPECT_EQ(run.prompter.Texts(), c.messages) << c.code;
    // Minimising follows only a launch that did not fail this way.
    EXPECT_EQ(run.window->isMinimized(), c.code == platform::kLaunchFailed) << c.code;
  }
}

TEST(Launch, AnExitSoundBesideThePlayerIsPlayedToTheEnd) {
  PlayerDisc disc;
  disc.PutFile("exit.wav", "RIFF");
  PlayerRun run(disc.Build({{"main.mnu", MenuBytes(ButtonMenu("Main", 1))}}));
  ASSERT_TRUE(run.window->Form_Load());
  // ButtonMenu("Main", 1) puts its exit button at object 2.
  run.window->LaunchButton(2);  // the exit button
  EXPECT_FALSE(run.window->isVisible());
  // The ":wait" suffix marks the exit sound as played to its end; the window is already hidden by
  // then.
  EXPECT_EQ(run.sounds.played.back(), "file:exit.wav:wait");
  EXPECT_TRUE(WaitUntil([&] { return run.ended == 1; }));
}

TEST(LaunchSearch, ALongSearchShowsTheSearchWindowWhichCancels) {
  // More than twenty folders on the disc and a target that is in none of them.
  PlayerDisc disc;
  for (int i = 0; i < 24; ++i) fs::create_directories(disc.Disc() / ("folder" + std::to_string(i)));
  core::TZVMenu menu = ButtonMenu("Main", 1);
  menu.Object(1).command = "missing.pdf";
  PlayerRun run(disc.Build({{"main.mnu", MenuBytes(menu)}}));
  ASSERT_TRUE(run.window->Form_Load());
  QString folderShown;
  // A zero-interval timer fires each time events are processed during LaunchButton; it clicks
  // Cancel once the search window exists with an enabled button, and the enabled check keeps it
  // from clicking again after the cancel.
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    auto* search = run.window->findChild<corvale::player::TfrmSearchCls*>();
    if (search == nullptr || !search->Command1()->isEnabled()) return;
    folderShown = search->lblDir()->text();
    search->Command1()->click();
  });
  watcher.start(0);
  run.window->LaunchButton(1);
  watcher.stop();
  // The folder shown is under the disc's drive as the player names it, "D:\folder...".
  EXPECT_TRUE(folderShown.startsWith("D:\\folder")) << folderShown.toStdString();
  EXPECT_EQ(run.window->findChild<corvale::player::TfrmSearchCls*>(), nullptr);
  // A cancelled search launches the bare name.
  ASSERT_EQ(run.launches.size(), 1u);
  EXPECT_EQ(fs::path(run.launches[0].target).filename(), "missing.pdf");
}

}  // namespace
}  // namespace corvale::testing::player
