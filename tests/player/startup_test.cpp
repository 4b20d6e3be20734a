/*
 * Tests the player window's start-up: how a menu name is cut out of a command-line argument, how
 * Form_Load behaves when the player file carries no package, which packed menu it opens, when it
 * asks for the source drive, which start sound it plays, and how it reads the error-report
 * switches and the icon. Each test packs menus behind a template with PlayerDisc and builds a
 * PlayerRun. The run's scripted prompter, recorded sounds and counters let the test read back
 * every message, sound and end-of-application call after Form_Load returns.
 */
#include "player/startup.h"

#include <gtest/gtest.h>

#include <QImage>

#include "player_fixture.h"

namespace corvale::testing::player {
namespace {

using corvale::player::MenuNameFromArgument;

// The expected names are whatever follows the last backslash, slash or colon. So "a:b:c\\d:e.mnu"
// gives "e.mnu", and "menus\\", which ends in a separator, gives an empty name.
TEST(MenuNameFromArgument, CutsFoldersAndDrives) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"D:\\menus\\Sub.MNU", "Sub.MNU"},
      {"C:Sub.mnu", "Sub.mnu"},
      {"sub.mnu", "sub.mnu"},
      {"a:b:c\\d:e.mnu", "e.mnu"},
      {"menus\\", ""},
      // Host paths, as a Linux shell passes them.
      {"./Autorun menus/sub.mnu", "sub.mnu"},
      {"/media/cd/Sub.MNU", "Sub.MNU"},
      {"/media/cd\\x:menus/sub.mnu", "sub.mnu"},
  };
  for (const auto& [argument, name] : cases) {
    // Streaming the argument names the failing case in the test output.
    EXPECT_EQ(MenuNameFromArgument(argument), name) << argument;
  }
}

// bytes is the whole player file; firstMessage is the error expected before the shared "Error in
// loading internal menu." text.
struct BareCase {
  const char* label;
  std::vector<std::uint8_t> bytes;
  const char* firstMessage;
};

// A trailer of four bytes at the end of bytes.
std::vector<std::uint8_t> WithTrailer(std::vector<std::uint8_t> bytes, std::uint32_t value) {
  // The lowest byte goes first, so the value is stored little-endian: 11 appends 0B 00 00 00 after
  // the template.
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  return bytes;
}

TEST(FormLoad, StopsWhenThePlayerCarriesNoPackage) {
  // The template alone and a zero trailer both fail as an invalid address. A trailer of 11 gets
  // past that check and fails when the package is read.
  const std::vector<BareCase> cases = {
      {"bare template", PlayerDisc::DefaultTemplate(), "Invalid menu address."},
      {"trailer zero", WithTrailer(PlayerDisc::DefaultTemplate(), 0), "Invalid menu address."},
      // The trailer points into the template, where there is no "FPAK".
      {"no FPAK", WithTrailer(PlayerDisc::DefaultTemplate(), 11),
       "Could not retrieve packed files"},
  };
  for (const BareCase& c : cases) {
    // A fresh disc per case keeps each case's Autorun file apart from the others.
    PlayerDisc disc;
    PlayerRun run(disc.BuildBare(c.bytes));
    EXPECT_FALSE(run.window->Form_Load()) << c.label;
    // ASSERT stops the whole test on a wrong message list, before the per-message checks run on
    // unexpected entries.
    ASSERT_EQ(run.prompter.Texts(),
              (std::vector<std::string>{c.firstMessage, "Error in loading internal menu."}))
        << c.label;
    for (const auto& shown : run.prompter.shown) {
      EXPECT_EQ(shown.kind, core::MessageKind::Error);
      EXPECT_EQ(shown.caption, "Autorun Corvale");
    }
    // The end-of-application hook must fire exactly once and the window must stay hidden.
    EXPECT_EQ(run.ended, 1) << c.label;
    EXPECT_FALSE(run.window->isVisible());
  }
}

TEST(FormLoad, LoadsTheFirstEntryOrTheMenuNamedOnTheCommandLine) {
  PlayerDisc disc;
  // Main.mnu is packed first, so it is the entry opened when no argument names a menu.
  const auto player = disc.Build({{"Main.mnu", MenuBytes(ButtonMenu("Main", 2))},
                                  {"Sub.mnu", MenuBytes(ButtonMenu("Sub", 1))}});
  {
    PlayerRun run(player);
    ASSERT_TRUE(run.window->Form_Load());
    EXPECT_EQ(run.window->Menu().title, "Main");
    // Both folders are expected as "D:\\": the disc folder is presented under a drive letter, not
    // as its host path.
    EXPECT_EQ(run.window->ProgramFolder(), "D:\\");
    EXPECT_EQ(run.window->SourceFolder(), "D:\\");
    EXPECT_TRUE(run.window->isVisible());
    EXPECT_TRUE(run.prompter.shown.empty());
    // A second start-up does nothing.
    EXPECT_TRUE(run.window->Form_Load());
    EXPECT_EQ(run.window->Menu().title, "Main");
  }
  // Windows, drive-relative and host-path arguments in different letter case all open "Sub.mnu",
  // so "SUB.MNU" must match the packed name regardless of case.
  for (const char* argument :
       {"D:\\menus\\SUB.MNU", "C:sub.mnu", "./Autorun menus/sub.mnu", "/media/cd/sub.mnu"}) {
    PlayerRun run(player, {argument});
    ASSERT_TRUE(run.window->Form_Load());
    EXPECT_EQ(run.window->Menu().title, "Sub") << argument;
  }
}

TEST(FormLoad, ClosesWhenTheNamedMenuIsNotInThePackage) {
  PlayerDisc disc;
  // Form_Load still returns true here. The failure shows only as two messages, a hidden window and
  // a later end of application.
  PlayerRun run(disc.Build({{"main.mnu", MenuBytes(ButtonMenu("Main", 1))}}), {"other.mnu"});
  ASSERT_TRUE(run.window->Form_Load());
  EXPECT_EQ(run.prompter.Texts(),
            (std::vector<std::string>{"Could not locate specified package:\r\rother.mnu",
                                      "Menu could not be read."}));
  EXPECT_FALSE(run.window->isVisible());
  // The end is polled for up to the default 3000 ms instead of checked at once, so it need not
  // happen inside Form_Load.
  EXPECT_TRUE(WaitUntil([&] { return run.ended == 1; }));
}

TEST(FormLoad, AsksForTheSourceDriveWhenTheMarkerSaysSo) {
  struct Case {
    const char* marker;
    std::optional<std::string> answer;
    const char* sourceFolder;
    bool asked;
  };
  // The marker's first line, once spaces are trimmed, must be "?" to ask: " ? \r\nignored" asks.
  // Answering "E:" gives "E:\\", and a nullopt answer leaves "D:\\". "E:" or an empty marker never
  // asks.
  const std::vector<Case> cases = {
      {" ? \r\nignored", std::string("E:"), "E:\\", true},
      {"?", std::nullopt, "D:\\", true},
      {"E:", std::string("F:"), "D:\\", false},
      {"", std::string("F:"), "D:\\", false},
  };
  for (const Case& c : cases) {
    PlayerDisc disc;
    const auto player = disc.Build({{"main.mnu", MenuBytes(ButtonMenu("Main", 1))}});
    disc.PutFile("remotezvlaunch.txt", c.marker);
    bool asked = false;
    std::string initial;
    PlayerRun run(player, {},
                  [&](std::string_view caption, std::string_view prompt, std::string_view first) {
                    asked = true;
                    initial = first;
                    EXPECT_EQ(caption, "Source Drive Letter");
                    EXPECT_EQ(prompt, "Please enter the drive letter the target disc is in:");
                    return c.answer;
                  });
    ASSERT_TRUE(run.window->Form_Load());
    EXPECT_EQ(asked, c.asked) << c.marker;
    if (c.asked) {
      // The prompt is expected to offer the current source folder as its starting text.
      EXPECT_EQ(initial, "D:\\");
    }
    EXPECT_EQ(run.window->SourceFolder(), c.sourceFolder) << c.marker;
  }
}

TEST(FormLoad, AHostFolderGivenAtThePromptBecomesTheNextDrive) {
  PlayerDisc disc;
  const auto player = disc.Build({{"main.mnu", MenuBytes(ButtonMenu("Main", 1))}});
  disc.PutFile("remotezvlaunch.txt", "?");
  // The parent of the disc folder is a real host folder, so it can be given as an answer in place
  // of a drive letter.
  const std::string other = disc.Disc().parent_path().string();
  PlayerRun run(player, {}, [&](auto, auto, auto) { return std::optional<std::string>(other); });
  ASSERT_TRUE(run.window->Form_Load());
  // The folder is mapped to E:, the letter after the disc's D:, and Drives() must map E back to
  // that folder.
  EXPECT_EQ(run.window->SourceFolder(), "E:\\");
  EXPECT_EQ(run.window->Drives().DriveFolder('E'), fs::path(other));
}

TEST(FormLoad, PlaysTheStartSoundFromTheDiscOrTheBuiltInOne) {
  // A start.wav beside the player wins over the built-in sound. With neither the file nor
  // builtInSounds, nothing plays. The file only needs to exist, since RecordingSounds never reads
  // it.
  for (const bool builtIn : {true, false}) {
    for (const bool startFile : {true, false}) {
      PlayerDisc disc;
      core::TZVMenu menu = ButtonMenu("Main", 1);
      menu.builtInSounds = builtIn ? 1 : 0;
      const auto player = disc.Build({{"main.mnu", MenuBytes(menu)}});
      if (startFile) disc.PutFile("start.wav", "RIFF");
      PlayerRun run(player);
      ASSERT_TRUE(run.window->Form_Load());
      std::vector<std::string> expected;
      if (startFile) {
        expected = {"file:start.wav"};
      } else if (builtIn) {
        expected = {"builtin:1"};
      }
      EXPECT_EQ(run.sounds.played, expected) << builtIn << startFile;
    }
  }
}

TEST(FormLoad, ReadsTheErrorReportSwitches) {
  PlayerDisc disc;
  const auto player = disc.Build({{"main.mnu", MenuBytes(ButtonMenu("Main", 1))}});
  {
    // Without err.txt both switches default to reporting.
    PlayerRun run(player);
    ASSERT_TRUE(run.window->Form_Load());
    EXPECT_TRUE(run.window->ErrorReports().reportMissingFile);
    EXPECT_TRUE(run.window->ErrorReports().reportMissingViewer);
  }
  // The file's two lines, "False" and "0", turn both switches off.
  disc.PutFile("err.txt", "False\r\n0\r\n");
  PlayerRun run(player);
  ASSERT_TRUE(run.window->Form_Load());
  EXPECT_FALSE(run.window->ErrorReports().reportMissingFile);
  EXPECT_FALSE(run.window->ErrorReports().reportMissingViewer);
}

TEST(FormLoad, TakesTheIconBesideThePlayer) {
  PlayerDisc disc;
  const auto player = disc.Build({{"main.mnu", MenuBytes(ButtonMenu("Main", 1))}});
  QImage icon(32, 32, QImage::Format_ARGB32);
  icon.fill(QColor(200, 10, 20));
  // The icon must sit beside the player under the player's own name with an .ico extension; the
  // centre pixel is later compared with the fill colour.
  ASSERT_TRUE(icon.save(QString::fromStdString((disc.Disc() / "Autorun.ico").string()), "ICO"));
  PlayerRun run(player);
  ASSERT_TRUE(run.window->Form_Load());
  const QImage shown = run.window->windowIcon().pixmap(32, 32).toImage();
  ASSERT_FALSE(shown.isNull());
  EXPECT_EQ(shown.pixelColor(16, 16), QColor(200, 10, 20));
}

}  // namespace
}  // namespace corvale::testing::player
