/*
 * Tests how the build check judges a menu's button commands. CommandNeed turns one command into
 * the menu, file or folder it needs, or into nothing to check. FindMissingNeeds looks up each
 * button's need among the packed menu names and in a disc folder. MissingNeedText words each miss
 * as a warning. ReadMenuForCheck loads a menu file for the check and gives nothing for a file that
 * is not a menu. The MissingNeedsTest fixture builds a fresh menu and disc layout for each test,
 * so the cases do not share state.
 */
#include "core/formats/buildcheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/menu_fixtures.h"
#include "support/temp_files.h"

namespace corvale::core {
namespace {

namespace fs = std::filesystem;
using namespace corvale::testing;

// Traced from the table: "Sub.MNU" becomes a Menu need in lower case, while file names keep their
// case. A leading '%' is dropped, and so is one backslash after it, and '/' becomes '\'.
// "%sub.mnu" stays a menu with its '%' kept. A name with a folder part, such as "menus\sub.mnu",
// is a File. A trailing separator makes a Folder without it. Web and mail forms, '$' and '*'
// commands, a bare '%', rooted paths and drive letters give nothing.
TEST(CommandNeedTest, FollowsThePlayersRulesForCommands) {
  struct Case {
    const char* command;
    std::optional<ButtonNeed> need;
  };
  const std::vector<Case> cases = {
      {"", std::nullopt},
      {"*", std::nullopt},
      {"$Hello\xB6world.mnu", std::nullopt},
      {"%NOPROC%%CD%:\\setup.exe", std::nullopt},
      {"http://www.example.com/", std::nullopt},
      {"WWW.example.com", std::nullopt},
      {"ftp://files/a.zip", std::nullopt},
      {"mailto:someone@example.com", std::nullopt},
      {"Sub.MNU", ButtonNeed{NeedKind::Menu, "sub.mnu"}},
      {"%readme.txt", ButtonNeed{NeedKind::File, "readme.txt"}},
      {"%docs/Manual.pdf", ButtonNeed{NeedKind::File, "docs\\Manual.pdf"}},
      {"%\\readme.txt", ButtonNeed{NeedKind::File, "readme.txt"}},
      {"%sub.mnu", ButtonNeed{NeedKind::Menu, "%sub.mnu"}},  // the player looks this name up
      {"menus\\sub.mnu", ButtonNeed{NeedKind::File, "menus\\sub.mnu"}},
      {"setup.exe", ButtonNeed{NeedKind::File, "setup.exe"}},
      {"docs\\", ButtonNeed{NeedKind::Folder, "docs"}},
      {"%extras/", ButtonNeed{NeedKind::Folder, "extras"}},
      {"%", std::nullopt},
      {"\\docs\\manual.pdf", std::nullopt},
      {"/docs/manual.pdf", std::nullopt},
      {"D:\\setup.exe", std::nullopt},
      {"c:notes.txt", std::nullopt},
  };
  // SCOPED_TRACE adds the command to any failure, since the table rows carry no other label.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(CommandNeed(c.command), c.need);
  }
}

// A disc folder with a few files, and a menu whose buttons each name one thing.
class MissingNeedsTest : public ::testing::Test {
 protected:
  // The layout tests letter case (ReadMe.TXT), nesting (Docs/deep), a dot-named folder that the
  // search skips, and a folder named like a file (folder.txt).
  void SetUp() override {
    fs::create_directories(disc_.path() / "Docs" / "deep");
    fs::create_directories(disc_.path() / ".hidden");
    PutFileBytes(disc_.path() / "ReadMe.TXT", {'r'});
    PutFileBytes(disc_.path() / "Docs" / "manual.pdf", {'m'});
    PutFileBytes(disc_.path() / "Docs" / "deep" / "moved.pdf", {'m'});
    PutFileBytes(disc_.path() / ".hidden" / "secret.txt", {'s'});
    fs::create_directories(disc_.path() / "folder.txt");
  }

  // The missing needs of one menu, packed as main.mnu beside the named menus, whose buttons
  // have the commands (objects of the given kind).
  std::vector<MissingNeed> Check(const std::vector<std::string>& commands,
                                 const std::vector<std::string>& otherPackedMenus = {},
                                 ObjectKind kind = ObjectKind::GraphicalButton) {
    // Objects are numbered from 1, so command i goes to object i+1. Every object gets the same
    // kind, so one call tests a single kind.
    menu_ = menus::MakeButtonMenu(static_cast<int>(commands.size()));
    for (std::size_t i = 0; i < commands.size(); ++i) {
      menu_.Object(static_cast<int>(i) + 1).kind = static_cast<std::int32_t>(kind);
      menu_.Object(static_cast<int>(i) + 1).command = commands[i];
    }
    // Only main.mnu carries a menu to check. The other names are passed with a null menu, so they
    // count only as menus present in the package.
    std::vector<PackedMenu> packed{{"main.mnu", &menu_}};
    for (const std::string& name : otherPackedMenus) packed.push_back({name, nullptr});
    return FindMissingNeeds(packed, disc_.path());
  }

  ScratchFolder disc_;
  TZVMenu menu_;
};

// Each row runs Check afresh with one button, so at most one miss can be reported.
TEST_F(MissingNeedsTest, EachCommandIsMetOrReported) {
  struct Case {
    const char* command;
    bool reported;
  };
  const std::vector<Case> cases = {
      {"%readme.txt", false},        // letter case does not matter, as on the disc
      {"%docs/MANUAL.pdf", false},   // in a folder
      {"docs\\manual.pdf", false},   // relative to the player's folder
      {"%moved.pdf", false},         // the player's search finds it below its folder
      {"%other\\moved.pdf", false},  // ... also under another folder name
      {"%missing.txt", true},
      {"%docs\\missing.pdf", true},
      {"%secret.txt", true},    // hidden folders are not searched
      {"%folder.txt", false},   // the player's search takes a folder of the name too
      {"%docs\\", false},       // a folder target
      {"%docs\\deep/", false},  // a folder target
      {"%extras\\", true},      // folders are opened, never searched for
      {"%readme.txt\\", true},  // a file is no folder
      {"main.mnu", false},      // a menu of the package
      {"SUB.mnu", false},
      {"other.mnu", true},
      {"http://www.example.com/", false},
      {"\\not\\checked.txt", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // The package also holds "sub.mnu " with a trailing space. "SUB.mnu" is expected to be met, so
    // the package lookup ignores letter case and that space.
    const std::vector<MissingNeed> missing = Check({c.command}, {"sub.mnu "});
    EXPECT_EQ(missing.size(), c.reported ? 1u : 0u);
  }
}

// Buttons 1 to 5 in command order. "%readme.txt" is met on the disc and "$Hello" needs nothing.
// That leaves buttons 2, 3 and 5, listed in button order. Each text keeps the command as written,
// so the folder shows as "extras/".
TEST_F(MissingNeedsTest, ListsEveryMissingNeedOfTheButtonsInOrderWithALine) {
  const std::vector<MissingNeed> missing =
      Check({"%readme.txt", "sub.mnu", "%gone.txt", "$Hello", "%extras/"});
  ASSERT_EQ(missing.size(), 3u);
  EXPECT_EQ(missing[0], (MissingNeed{"main.mnu", 2, "sub.mnu", {NeedKind::Menu, "sub.mnu"}}));
  EXPECT_EQ(missing[1].button, 3);
  EXPECT_EQ(missing[2].button, 5);
  EXPECT_EQ(MissingNeedText(missing[0]),
            "main.mnu, button 2 (sub.mnu): the menu sub.mnu is not in the package");
  EXPECT_EQ(MissingNeedText(missing[1]),
            "main.mnu, button 3 (%gone.txt): the file gone.txt is not beside the application");
  EXPECT_EQ(MissingNeedText(missing[2]),
            "main.mnu, button 5 (%extras/): the folder extras/ is not beside the application");
}

// The first three kinds are buttons, and only their commands are checked. Placed objects with the
// same missing file give no miss.
TEST_F(MissingNeedsTest, OnlyButtonsCount) {
  const struct {
    ObjectKind kind;
    bool reported;
  } cases[] = {{ObjectKind::GraphicalButton, true}, {ObjectKind::WindowsButton, true},
               {ObjectKind::TextButton, true},      {ObjectKind::PlacedImage, false},
               {ObjectKind::PlacedText, false},     {ObjectKind::PlacedShape, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    EXPECT_EQ(Check({"%gone.txt"}, {}, c.kind).size(), c.reported ? 1u : 0u);
  }
}

// Covers three inputs: a saved menu is read back with its commands, five bytes of text are
// refused, and an absent file is refused.
TEST(ReadMenuForCheckTest, ReadsTheCommandsOfAMenuFileAndRefusesOtherFiles) {
  ScratchFolder folder;
  TZVMenu menu = menus::MakeButtonMenu(2);
  menu.Object(2).command = "%readme.txt";
  PutFileBytes(folder.path() / "a.mnu", menus::SaveMenuBytes(menu));
  PutFileBytes(folder.path() / "notes.mnu", {'n', 'o', 't', 'e', 's'});

  const std::optional<TZVMenu> read = ReadMenuForCheck(folder.path() / "a.mnu");
  ASSERT_TRUE(read.has_value());
  ASSERT_EQ(read->objectCount, 2);
  EXPECT_EQ(read->Object(2).command, "%readme.txt");
  EXPECT_FALSE(ReadMenuForCheck(folder.path() / "notes.mnu").has_value());
  EXPECT_FALSE(ReadMenuForCheck(folder.path() / "none.mnu").has_value());
}

}  // namespace
}  // namespace corvale::core
