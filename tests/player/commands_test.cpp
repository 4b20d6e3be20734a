/*
 * Tests what a button's command does as the user sees it. Each case builds a disc with PlayerDisc,
 * where menus are packed into the player and other files are placed beside it. It starts the
 * window with PlayerRun, calls Form_Load, presses a button through LaunchButton, then checks
 * recorded sounds, prompter messages, shell launches, the current menu and the window's state.
 * Sounds are cleared after Form_Load so that only those of the command are compared. Recorded
 * sounds read "file:<name>", with ":wait" when the command waits for them, or "builtin:<n>".
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "player_fixture.h"

// What the user notices of a button's command: sounds, messages, menus, the window's state.
namespace corvale::testing::player {
namespace {

using Strings = std::vector<std::string>;

// An active "Timer2" child is taken as an exit the window has scheduled; tests use it to confirm
// that a command kept the window open.
bool ExitPending(const TfrmMenuCls& window) {
  return window.findChild<QTimer*>("Timer2")->isActive();
}

// Object 3's click sound is chosen in order: mainc3.wav, then click3.wav, then click.wav, then
// built-in sound 3. For example, with click.wav and click30.wav present, click.wav plays, because
// click30.wav names no candidate. With builtInSounds 0 nothing plays, even with files present.
TEST(Commands, TheClickSoundIsTheFirstCandidateBesideThePlayer) {
  struct Case {
    std::string command;
    Strings files;
    int builtInSounds;
    Strings played;
  };
  const std::vector<Case> cases = {
      {"file3.txt", {"mainc3.wav", "click3.wav", "click.wav"}, 1, {"file:mainc3.wav:wait"}},
      {"file3.txt", {"click3.wav", "click.wav", "mainc4.wav"}, 1, {"file:click3.wav:wait"}},
      {"file3.txt", {"click.wav", "click30.wav"}, 1, {"file:click.wav:wait"}},
      {"file3.txt", {}, 1, {"builtin:3"}},
      {"$Hello", {"click3.wav"}, 1, {"file:click3.wav:wait"}},
      // An empty command does not wait for its click.
      {"", {"click.wav"}, 1, {"file:click.wav"}},
      // Played while the missing file is searched for, and not again after the launch.
      {"missing3.txt", {"mainc3.wav"}, 1, {"file:mainc3.wav:wait"}},
      {"file3.txt", {"mainc3.wav", "click.wav"}, 0, {}},
      {"", {}, 0, {}},
  };
  // Each case gets a fresh disc and run, so files from one case never reach the next. file3.txt is
  // always present so the command has a target.
  for (const Case& c : cases) {
    PlayerDisc disc;
    core::TZVMenu menu = ButtonMenu("Main", 3);
    menu.builtInSounds = c.builtInSounds;
    menu.Object(3).command = c.command;
    disc.PutFile("file3.txt", "text");
    for (const std::string& file : c.files) disc.PutFile(file, "RIFF");
    PlayerRun run(disc.Build({{"main.mnu", MenuBytes(menu)}}));
    ASSERT_TRUE(run.window->Form_Load());
    run.sounds.played.clear();
    run.window->LaunchButton(3);
    EXPECT_EQ(run.sounds.played, c.played) << "command '" << c.command << "'";
  }
}

// The command "Sub.MNU" opens the packed sub.mnu, so matching ignores case. After click sound 3,
// the change sound is sub.wav, else change.wav, else built-in 4. main.wav is never picked.
TEST(Commands, AMenuCommandSwitchesMenusWithTheChangeSound) {
  struct Case {
    Strings files;
    int builtInSounds;  // of both menus
    Strings played;
  };
  const std::vector<Case> cases = {
      {{"sub.wav", "change.wav"}, 1, {"builtin:3", "file:sub.wav:wait"}},
      {{"change.wav", "main.wav"}, 1, {"builtin:3", "file:change.wav:wait"}},
      {{}, 1, {"builtin:3", "builtin:4"}},
      // A change sound on the disc plays whatever the menus say of sounds.
      {{"change.wav"}, 0, {"file:change.wav:wait"}},
      {{}, 0, {}},
  };
  for (const Case& c : cases) {
    PlayerDisc disc;
    core::TZVMenu main = ButtonMenu("Main", 1);
    main.builtInSounds = c.builtInSounds;
    main.Object(1).command = "Sub.MNU";
    // Neither applies to a menu change.
    main.Object(1).minimizeOnClick = -1;
    main.Object(1).exitOnClick = -1;
    core::TZVMenu sub = ButtonMenu("Sub", 2);
    sub.builtInSounds = c.builtInSounds;
    for (const std::string& file : c.files) disc.PutFile(file, "RIFF");
    PlayerRun run(disc.Build({{"main.mnu", MenuBytes(main)}, {"sub.mnu", MenuBytes(sub)}}));
    ASSERT_TRUE(run.window->Form_Load());
    run.sounds.played.clear();
    run.window->LaunchButton(1);
    FlushDeletes();
    // The sub menu's object 2 must exist, showing the new menu was built and not just named.
    EXPECT_EQ(run.sounds.played, c.played) << c.played.size();
    EXPECT_EQ(run.window->CurrentMenuName(), "sub.mnu");
    EXPECT_EQ(run.window->Menu().title, "Sub");
    EXPECT_NE(run.window->ImageControl(2), nullptr);
    EXPECT_TRUE(run.window->isVisible());
    EXPECT_FALSE(run.window->isMinimized());
    EXPECT_FALSE(ExitPending(*run.window));
    EXPECT_TRUE(run.launches.empty());
    EXPECT_TRUE(run.prompter.shown.empty());
  }
}

// A "$" command shows its text as an information message. The byte 0xB6 becomes "\r" and 0xE9
// becomes "é". Cases are (0,0) stays as is, (-1,0) minimises, and (0,-1) hides and ends the
// application.
TEST(Commands, AMessageShowsItsLinesThenMinimisesOrExits) {
  struct Case {
    int minimizeOnClick;
    int exitOnClick;
  };
  for (const Case& c : std::vector<Case>{{0, 0}, {-1, 0}, {0, -1}}) {
    PlayerDisc disc;
    core::TZVMenu menu = ButtonMenu("Main", 1);
    menu.Object(1).command = "$First line\xB6Second caf\xE9";
    menu.Object(1).minimizeOnClick = c.minimizeOnClick;
    menu.Object(1).exitOnClick = c.exitOnClick;
    PlayerRun run(disc.Build({{"main.mnu", MenuBytes(menu)}}));
    ASSERT_TRUE(run.window->Form_Load());
    run.sounds.played.clear();
    run.window->LaunchButton(1);
    // For example, (-1,0) gives the label "-10".
    const std::string label = std::to_string(c.minimizeOnClick) + std::to_string(c.exitOnClick);
    ASSERT_EQ(run.prompter.shown.size(), 1u) << label;
    EXPECT_EQ(run.prompter.shown[0].text, "First line\rSecond caf\u00e9") << label;
    EXPECT_EQ(run.prompter.shown[0].kind, core::MessageKind::Information) << label;
    EXPECT_EQ(run.prompter.shown[0].caption, "Autorun Corvale") << label;
    EXPECT_EQ(run.sounds.played.front(), "builtin:3") << label;
    EXPECT_TRUE(run.launches.empty()) << label;
    if (c.exitOnClick != 0) {
      EXPECT_FALSE(run.window->isVisible());
      // The end arrives after LaunchButton returns, so it is polled for rather than read at once.
      EXPECT_TRUE(WaitUntil([&] { return run.ended == 1; }));
    } else {
      EXPECT_TRUE(run.window->isVisible()) << label;
      EXPECT_EQ(run.window->isMinimized(), c.minimizeOnClick != 0) << label;
      EXPECT_FALSE(ExitPending(*run.window)) << label;
      EXPECT_EQ(run.ended, 0) << label;
    }
  }
}

// "*" is no action: only noaction.wav plays, and it plays even with builtInSounds 0. click.wav and
// mainc1.wav stay silent, and no built-in sound plays.
TEST(Commands, NoActionPlaysOnlyItsOwnSound) {
  struct Case {
    Strings files;
    int builtInSounds;
    Strings played;
  };
  const std::vector<Case> cases = {
      {{"noaction.wav", "click.wav"}, 1, {"file:noaction.wav:wait"}},
      {{"click.wav", "mainc1.wav"}, 1, {}},
      {{"noaction.wav"}, 0, {"file:noaction.wav:wait"}},
  };
  for (const Case& c : cases) {
    PlayerDisc disc;
    core::TZVMenu menu = ButtonMenu("Main", 2);
    menu.builtInSounds = c.builtInSounds;
    menu.Object(1).command = "*";
    menu.Object(1).minimizeOnClick = -1;
    menu.Object(1).exitOnClick = -1;
    disc.PutFile("file2.txt", "text");
    for (const std::string& file : c.files) disc.PutFile(file, "RIFF");
    PlayerRun run(disc.Build({{"main.mnu", MenuBytes(menu)}}));
    ASSERT_TRUE(run.window->Form_Load());
    run.sounds.played.clear();
    run.window->LaunchButton(1);
    EXPECT_EQ(run.sounds.played, c.played) << c.files.size();
    EXPECT_TRUE(run.launches.empty());
    EXPECT_TRUE(run.window->isVisible());
    EXPECT_FALSE(run.window->isMinimized());
    EXPECT_FALSE(ExitPending(*run.window));
    // The window takes the next command.
    run.window->LaunchButton(2);
    ASSERT_EQ(run.launches.size(), 1u);
    EXPECT_EQ(fs::path(run.launches[0].target).filename(), "file2.txt");
  }
}

// The shell reports no association for doc.pdf. The player then opens pdf.mnu, named for the
// extension, if it is packed, playing pdf.wav or built-in 4. Otherwise it stays on main.mnu with
// the warning, unless err.txt is present, in which case no message is expected.
TEST(Commands, AFileNoProgramOpensGoesToTheMenuNamedForItsType) {
  const std::string warning =
      "You do not appear to have a suitable viewer (or version) able to open the "
      "file:\r\n\r\ndoc.pdf";
  struct Case {
    bool viewerMenu;  // the package holds pdf.mnu
    Strings files;
    std::string menuShown;
    Strings played;
    Strings messages;
  };
  const std::vector<Case> cases = {
      {true, {"pdf.wav"}, "pdf.mnu", {"builtin:3", "file:pdf.wav:wait"}, {}},
      {true, {}, "pdf.mnu", {"builtin:3", "builtin:4"}, {}},
      {false, {}, "main.mnu", {"builtin:3"}, {warning}},
      {false, {"err.txt"}, "main.mnu", {"builtin:3"}, {}},
  };
  for (const Case& c : cases) {
    PlayerDisc disc;
    core::TZVMenu menu = ButtonMenu("Main", 1);
    menu.Object(1).command = "doc.pdf";
    menu.Object(1).minimizeOnClick = -1;
    disc.PutFile("doc.pdf", "%PDF");
    for (const std::string& file : c.files) {
      // err.txt gets text content; every other file here is a sound and gets a RIFF header.
      disc.PutFile(file, file == "err.txt" ? "true\nfalse\n" : "RIFF");
    }
    std::vector<PackedMenu> packed = {{"main.mnu", MenuBytes(menu)}};
    if (c.viewerMenu) packed.push_back({"pdf.mnu", MenuBytes(ButtonMenu("Get a viewer", 1))});
    PlayerRun run(disc.Build(packed));
    // Read when the shell is called, so it only needs setting before LaunchButton.
    run.shellResult = {platform::kLaunchNoAssociation, 0};
    ASSERT_TRUE(run.window->Form_Load());
    run.sounds.played.clear();
    run.window->LaunchButton(1);
    FlushDeletes();
    ASSERT_EQ(run.launches.size(), 1u) << c.menuShown;
    // The launch still happens first; the menu or warning follows only from its result.
    EXPECT_EQ(fs::path(run.launches[0].target), disc.Disc() / "doc.pdf");
    EXPECT_EQ(run.window->CurrentMenuName(), c.menuShown);
    EXPECT_EQ(run.sounds.played, c.played) << c.menuShown;
    EXPECT_EQ(run.prompter.Texts(), c.messages) << c.menuShown;
    if (!run.prompter.shown.empty()) {
      EXPECT_EQ(run.prompter.shown[0].kind, core::MessageKind::Warning);
    }
    EXPECT_TRUE(run.window->isVisible());
    EXPECT_FALSE(run.window->isMinimized());
  }
}

// A window whose shell, while it launches the first command, is asked to run object 2 too:
// by a direct call, or by Enter on object 2's shortcut button.
TEST(Commands, ASecondActivationDuringALaunchIsIgnored) {
  // The environment is built by hand so the shell callback can reach the window re-entrantly.
  // window is declared before the lambda that captures it by reference and is assigned afterwards.
  // The nested activation happens only on the first launch, while LaunchButton(1) is still
  // running.
  for (const bool byKey : {false, true}) {
    PlayerDisc disc;
    for (int n = 1; n <= 2; ++n) disc.PutFile("file" + std::to_string(n) + ".txt", "text");
    const fs::path player = disc.Build({{"main.mnu", MenuBytes(ButtonMenu("Main", 2))}});
    ScriptedPrompter prompter;
    RecordingSounds sounds;
    Strings launched;
    std::unique_ptr<TfrmMenuCls> window;
    corvale::player::PlayerEnvironment environment;
    environment.executablePath = player;
    environment.volumeRoot = player.parent_path();
    environment.sounds = &sounds;
    environment.shellExecute = [&](std::string_view, const std::string& target,
                                   const std::vector<std::string>&, const std::string&,
                                   platform::ShowState) {
      launched.push_back(fs::path(target).filename().string());
      if (launched.size() == 1) {
        if (byKey) {
          // Return on object 2's shortcut button is the keyboard route to the same activation.
          QTest::keyClick(window->ShortcutButton(2), Qt::Key_Return);
        } else {
          window->LaunchButton(2);
        }
      }
      return platform::LaunchResult{platform::kLaunchOk, 0};
    };
    // No process counts as running and ending does nothing, so the launch completes without
    // waiting or closing the window.
    environment.processRunning = [](pid_t) { return false; };
    environment.endApplication = [] {};
    window = std::make_unique<TfrmMenuCls>(prompter, std::move(environment));
    ASSERT_TRUE(window->Form_Load());
    sounds.played.clear();
    window->LaunchButton(1);
    // The nested request launched nothing and added no click sound.
    EXPECT_EQ(launched, Strings{"file1.txt"}) << byKey;
    EXPECT_EQ(sounds.played, Strings{"builtin:3"}) << byKey;
    // Once the launch is over, object 2 runs.
    window->LaunchButton(2);
    EXPECT_EQ(launched, (Strings{"file1.txt", "file2.txt"})) << byKey;
  }
}

// Objects 1 to 7 get the listed kinds. Tab visits only those that take the keyboard: graphical,
// text and image objects through shortcut buttons (KeyBtnNNN), Windows buttons themselves
// (WinBtnNNN). Objects 2 and 4 are skipped. Focus wraps from 7 to 1, and Backtab goes back the
// other way.
TEST(Commands, TabWalksTheObjectsThatTakeTheKeyboard) {
  using core::ObjectKind;
  PlayerDisc disc;
  core::TZVMenu menu = PlainMenu("Tabs", 300, 200);
  for (const ObjectKind kind :
       {ObjectKind::GraphicalButton, ObjectKind::PlacedText, ObjectKind::WindowsButton,
        ObjectKind::PlacedShape, ObjectKind::TextButton, ObjectKind::PlacedImage,
        ObjectKind::WindowsButton}) {
    AddObject(menu, GridObject(kind, menu.objectCount + 1));
  }
  PlayerRun run(disc.Build({{"main.mnu", MenuBytes(menu)}}));
  TfrmMenuCls& window = *run.window;
  ASSERT_TRUE(window.Form_Load());
  // Keyboard focus and key clicks need an active window, hence the wait.
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // The first shortcut button has the focus already; start from the last object.
  window.WindowButton(7)->setFocus();
  ASSERT_EQ(window.ActiveObject(), 7);

  struct Step {
    Qt::Key key;
    const char* focus;
    int active;
  };
  const std::vector<Step> steps = {
      {Qt::Key_Tab, "KeyBtn001", 1},     {Qt::Key_Tab, "WinBtn003", 3},
      {Qt::Key_Tab, "KeyBtn005", 5},     {Qt::Key_Tab, "KeyBtn006", 6},
      {Qt::Key_Tab, "WinBtn007", 7},     {Qt::Key_Tab, "KeyBtn001", 1},
      {Qt::Key_Backtab, "WinBtn007", 7}, {Qt::Key_Backtab, "KeyBtn006", 6},
  };
  for (const Step& step : steps) {
    QTest::keyClick(QApplication::focusWidget(), step.key);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), step.focus);
    // The active object and current index must follow focus at every step, and Tab alone must
    // never launch anything.
    EXPECT_EQ(window.ActiveObject(), step.active) << step.focus;
    EXPECT_EQ(window.CurrentIndex(), step.active) << step.focus;
  }
  EXPECT_TRUE(run.launches.empty());
}

}  // namespace
}  // namespace corvale::testing::player
