// The plain rules of the installer: entry checks, log lookups, folders, the gradient.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "setup/gradient.h"
#include "setup/setupfolders.h"
#include "setup/setuplog.h"
#include "setup/validation.h"
#include "support/scripted_prompter.h"

namespace corvale::setup {
namespace {

using core::MessageKind;

// One text to check and the answer expected; kind is compared only in the group name test, since
// every install path refusal is expected as an error.
struct CheckCase {
  std::string text;
  std::optional<std::string> refusal;  // nothing: accepted
  MessageKind kind = MessageKind::Error;
};

const std::string kPathChars = "The path cannot contain any of the following characters: *?\"'<>|.";
const std::string kGroupChars =
    "A program group name cannot contain any of the following characters: \\/:*?\"'<>|.";

TEST(SetupRulesTest, InstallPathChecks) {
  // With the root slash this is exactly 255 characters and is accepted; deep + "b" makes 256 and
  // is refused.
  const std::string deep = "/" + std::string(254, 'a');  // 255 characters
  std::vector<CheckCase> cases{
      {"/opt/Autorun Corvale 8", std::nullopt},
      {deep, std::nullopt},
      {deep + "b", "The path must be less than 255 characters long."},
      {"", "You must enter a path."},
      {"opt/Corvale", "Invalid installation path entered."},
      {"C:\\Program Files", "Invalid installation path entered."},
      // Surrounding blanks are no part of the path.
      {" \t/opt/Autorun Corvale 8  ", std::nullopt},
      {" " + deep + " ", std::nullopt},
      {"   ", "You must enter a path."},
  };
  // 254 "ü" after the root: 255 characters in 509 bytes still pass.
  std::string umlauts = "/";
  // umlauts + "x" reaches 256 characters and is refused with the same message as plain letters, so
  // the limit counts characters and not bytes.
  for (int i = 0; i < 254; ++i) umlauts += "\xC3\xBC";
  cases.push_back({umlauts, std::nullopt});
  cases.push_back({umlauts + "x", "The path must be less than 255 characters long."});
  // Each forbidden character after a valid prefix gets the same message, which lists all of them.
  for (const char c : std::string("*?\"'<>|"))
    cases.push_back({"/opt/a" + std::string(1, c), kPathChars});
  // Inside the entry a line break would start a line of its own in setup.log.
  for (const char* control : {"\n", "\r", "\t", "\x1b", "\x7f", "\x01"}) {
    // Control characters get the forbidden-character message too, although that message does not
    // list them.
    cases.push_back({"/opt/a" + std::string(control) + "b", kPathChars});
  }

  // ASSERT stops the whole test at the first case whose acceptance differs, so message mismatches
  // are reported only for cases that agree on being refused.
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.text);
    const auto refusal = CheckInstallPath(c.text);
    ASSERT_EQ(refusal.has_value(), c.refusal.has_value());
    if (refusal) {
      EXPECT_EQ(refusal->text, *c.refusal);
      EXPECT_EQ(refusal->kind, MessageKind::Error);
    }
  }
}

TEST(SetupRulesTest, GroupNameChecks) {
  // 254 less the length of the system folder "/usr".
  std::vector<CheckCase> cases{
      {"Autorun Corvale", std::nullopt},
      {std::string(250, 'g'), std::nullopt},
      {std::string(251, 'g'), "A program group name must be less than 250 characters long."},
      {"", "You must enter a group name.", MessageKind::Warning},
      {"Tools: Menus", kGroupChars},
      {"  Games ", std::nullopt},
      {"  ", "You must enter a group name.", MessageKind::Warning},
      // Dots alone name the applications folder, its parent or nothing of its own.
      {".", kGroupChars},
      {"..", kGroupChars},
      {" ... ", kGroupChars},
      {".Games", std::nullopt},
      {"v1.0", std::nullopt},
  };
  // The group check also refuses backslash, slash and colon, which the path check lets through.
  for (const char c : std::string("\\/:*?\"'<>|")) {
    cases.push_back({"Group" + std::string(1, c), kGroupChars});
  }
  for (const char* control : {"\n", "\r", "\t", "\x1b", "\x7f", "\x01"}) {
    cases.push_back({"Gro" + std::string(control) + "up", kGroupChars});
  }
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.text);
    const auto refusal = CheckGroupName(c.text);
    ASSERT_EQ(refusal.has_value(), c.refusal.has_value());
    if (refusal) {
      EXPECT_EQ(refusal->text, *c.refusal);
      // Kind matters here: an empty or blank group name is a warning, every other refusal an
      // error.
      EXPECT_EQ(refusal->kind, c.kind);
    }
  }
  // "/usr/lib/x" is 10 characters, so the limit drops to 254 - 10 = 244 and 245 letters are
  // refused with that number in the message.
  EXPECT_EQ(CheckGroupName(std::string(245, 'g'), "/usr/lib/x")->text,
            "A program group name must be less than 244 characters long.");
}

// The scripted prompter records each message shown: accepted entries show nothing, and each
// refused entry shows one message, in the order validated.
TEST(SetupRulesTest, ValidationShowsItsMessageWithTheSetupCaption) {
  testing::ScriptedPrompter prompter;
  EXPECT_TRUE(ValidateInstallPath("/opt/x", prompter));
  EXPECT_TRUE(ValidateGroupName("Menus", prompter));
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_FALSE(ValidateGroupName("", prompter));
  EXPECT_FALSE(ValidateInstallPath("", prompter));
  ASSERT_EQ(prompter.shown.size(), 2u);
  EXPECT_EQ(prompter.shown[0].kind, MessageKind::Warning);
  EXPECT_EQ(prompter.shown[1].text, "You must enter a path.");
  EXPECT_EQ(prompter.shown[1].kind, MessageKind::Error);
  // The caption is the setup title, not the message text.
  EXPECT_EQ(prompter.shown[1].caption, "Autorun Corvale Software Setup");
}

// Keys match regardless of case ("created file (1)"), values lose their surrounding blanks
// ("/x/two"), the first match wins over the later "(1)", "(1)" does not match "(10)", and an
// absent key, an empty value or an empty log all give "".
TEST(SetupRulesTest, LogLookupIgnoresCaseAndTakesTheFirstMatch) {
  const std::vector<std::string> log{
      "Setup start: 1/2/26 10:00:00", "Installation Path: /home/a/.local/opt/Autorun Corvale 8/",
      "Created File (2):   /x/two  ", "created file (1): /x/one",
      "Created file (10): /x/ten",    "Created file (1): /x/second one",
      "Created folder (1):",
  };
  EXPECT_EQ(LookupLogValue(log, kInstallationPathKey), "/home/a/.local/opt/Autorun Corvale 8/");
  EXPECT_EQ(LookupLogValue(log, CreatedFileKey(1)), "/x/one");
  EXPECT_EQ(LookupLogValue(log, CreatedFileKey(2)), "/x/two");
  EXPECT_EQ(LookupLogValue(log, CreatedFileKey(10)), "/x/ten");
  EXPECT_EQ(LookupLogValue(log, CreatedFileKey(3)), "");
  EXPECT_EQ(LookupLogValue(log, CreatedFolderKey(1)), "");
  EXPECT_EQ(LookupLogValue({}, kInstallationPathKey), "");
}

// A line Setup never writes makes the whole log suspect; gaps in the numbers do not, the
// lookups stop there.
TEST(SetupRulesTest, LogLinesSetupCannotHaveWrittenAreFound) {
  // Sixteen lines the installer can write: the blank line, the upper-case key and file number 2
  // skipped between 1 and 3 are all accepted.
  const std::vector<std::string> written{
      "Setup start: 1/2/2026 10:00:00",    "Desktop directory detected as: /home/a/Desktop/",
      "Installation Path: /opt/C/",        "Beginning folder creation",
      "Looking for Next Slash in /opt/C/", "Slash Location: 5",
      "Looking at folder: /opt/C",         "Creating folder: /opt/C",
      "Created folder (1): /opt/C",        "Beginning File Extraction, please wait...",
      "CREATED FILE (1): /opt/C/a",        "Created file (3): /opt/C/b",
      "File extraction complete.",         "",
      "Created association: .mnu",         "Setup End: 1/2/2026 10:00:01",
  };
  EXPECT_EQ(FindForeignLine(written), "");
  const std::vector<std::pair<std::string, std::string>> foreign{
      {"X/", "line 17 (\"X/\")"},
      {"Created file (3): /opt/C/again", "line 17 (\"Created file (3): /opt/C/again\")"},
      {"Created file (2): /opt/C/back", "line 17 (\"Created file (2): /opt/C/back\")"},
      {"Created file (04): /opt/C/d", "line 17 (\"Created file (04): /opt/C/d\")"},
      {"Created file (4): relative", "line 17 (\"Created file (4): relative\")"},
      {"Created file (4):/opt/C/d", "line 17 (\"Created file (4):/opt/C/d\")"},
      {"Created file (4): /opt/C/\x1b[2Jd", "line 17 (\"Created file (4): /opt/C/?[2Jd\")"},
      {"Installation Path: /opt/D/", "line 17 (\"Installation Path: /opt/D/\")"},
      {"File extraction complete. And more", "line 17 (\"File extraction complete. And more\")"},
      {"Created association: .txt", "line 17 (\"Created association: .txt\")"},
      {std::string(100, 'x'), "line 17 (\"" + std::string(80, 'x') + "...\")"},
  };
  for (const auto& [line, found] : foreign) {
    std::vector<std::string> log = written;
    log.push_back(line);
    EXPECT_EQ(FindForeignLine(log), found);
  }
  // Folder numbers count apart from file numbers.
  std::vector<std::string> log = written;
  // Folder 2 after folder 1 is in order although file 3 came last.
  log.push_back("Created folder (2): /opt/C/d");
  EXPECT_EQ(FindForeignLine(log), "");
}

TEST(SetupRulesTest, FolderForms) {
  // A slash is added only when the path does not already end with one; a doubled slash is kept as
  // it is.
  const std::vector<std::pair<std::string, std::string>> trailing{
      {"/opt/x", "/opt/x/"}, {"/opt/x/", "/opt/x/"}, {"/", "/"}, {"/opt/x//", "/opt/x//"}};
  for (const auto& [path, expected] : trailing) EXPECT_EQ(WithTrailingBackslash(path), expected);
  // The folder keeps its trailing slash.
  EXPECT_EQ(FolderOf("/a/b/setup"), "/a/b/");

  const std::string userDirs =
      "# written by xdg-user-dirs-update\n"
      "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
      "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n";
  // $HOME in the user-dirs text is replaced by the home passed in.
  EXPECT_EQ(DesktopFromUserDirs(userDirs, "/home/a"), "/home/a/Schreibtisch");
  // Escaped quotes inside the value are unescaped and the trailing slash is dropped.
  EXPECT_EQ(DesktopFromUserDirs("XDG_DESKTOP_DIR=\"/data/My \\\"Desk\\\"/\"\n", "/home/a"),
            "/data/My \"Desk\"");
  // A relative value, or no desktop line at all, gives an empty result.
  EXPECT_EQ(DesktopFromUserDirs("XDG_DESKTOP_DIR=\"Desktop\"\n", "/home/a"), "");
  EXPECT_EQ(DesktopFromUserDirs("", "/home/a"), "");
}

TEST(SetupRulesTest, GradientRowsFollowTheirFormula) {
  struct Case {
    Rgb top, bottom;
    int row, height;
    Rgb expected;
  };
  const std::vector<Case> cases{
      {kSideBarTop, kSideBarBottom, 0, 306, {0, 102, 204}},
      // t = 0.5: green 76.5 and blue 178.5 are cut.
      {kSideBarTop, kSideBarBottom, 153, 306, {0, 76, 178}},
      // Red 248.5 and 1.5 go to the even neighbour; green 247.5 is cut.
      {kPageTop, {245, 243, 238}, 1, 2, {248, 247, 246}},
      {{0, 0, 0}, {3, 3, 3}, 1, 2, {2, 1, 1}},
      // The last row stops short of the bottom colour: t = 57 / 58.
      {kPageTop, kPageBottom, 57, 58, {244, 243, 238}},
  };
  // In the fourth case all three channels are 1.5, yet red becomes 2 while green and blue become
  // 1: the same split by channel that the comments above describe.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(GradientRowColour(c.top, c.bottom, c.row, c.height), c.expected);
  }
  // The picture's rows use the same colours as GradientRowColour at height 306: row 153 matches
  // the second case, checked at column 2, and row 0 at column 0.
  const QImage picture = GradientPicture(QSize(3, 306), kSideBarTop, kSideBarBottom);
  EXPECT_EQ(picture.pixel(2, 153), qRgb(0, 76, 178));
  EXPECT_EQ(picture.pixel(0, 0), qRgb(0, 102, 204));
}

}  // namespace
}  // namespace corvale::setup
