/*
 * Tests of menu file names, the messages that quote them, the folder menu list, and opening menu
 * files into slots. Open tests run through the fixture's scripted prompter, so every message shown
 * is recorded and can be compared. They also use the optional hooks, which report when a slot is
 * created, when its caption changes and when it closes. They check which failures use up a slot
 * number and which leave the table untouched.
 */
#include "editor/document/menufiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/document/document_fixture.h"

namespace corvale::editor {
namespace {

using testing::FileBytes;

// SaveAsFileName cuts the last path part from its first dot and appends ".mnu", unless that part
// already ends in ".mnu" in lower case.
TEST(MenuNames, SaveAsNaming) {
  struct Case {
    const char* chosen;
    const char* saved;
  };
  for (const Case& c : std::vector<Case>{
           {"/home/a/Main", "/home/a/Main.mnu"},                // no extension: appended
           {"/home/a/Main.txt", "/home/a/Main.mnu"},            // another extension: replaced
           {"/home/a/Main.mnu", "/home/a/Main.mnu"},            // kept as typed
           {"/home/a/Main.MNU", "/home/a/Main.mnu"},            // the ending is case-sensitive
           {"/home/a/Main.backup.txt", "/home/a/Main.mnu"},     // from the first dot on
           {"/home/my.menus/Main", "/home/my.menus/Main.mnu"},  // a folder's dot stays
           {"/home/my.menus/Main.x", "/home/my.menus/Main.mnu"},
           {"Main", "Main.mnu"},
           {"/home/a/.mnu", "/home/a/.mnu"}}) {
    EXPECT_EQ(SaveAsFileName(c.chosen), c.saved) << c.chosen;
  }
}

// IsMenuFileName accepts ".mnu" in any case, even alone. A new menu's "Menu 3" name and a
// ".mnu.bak" ending are refused.
TEST(MenuNames, SaveWritesDirectlyOnlyToMenuFiles) {
  struct Case {
    const char* fileName;
    bool menuFile;
  };
  for (const Case& c : std::vector<Case>{{"a.mnu", true},
                                         {"a.MNU", true},
                                         {"a.Mnu", true},
                                         {".mnu", true},
                                         {"Menu 3", false},
                                         {"a.mnu.bak", false},
                                         {"mnu", false},
                                         {"", false}}) {
    EXPECT_EQ(IsMenuFileName(c.fileName), c.menuFile) << c.fileName;
  }
}

TEST(MenuNames, Messages) {
  // A single name is quoted inside the sentence; a listed path follows two carriage returns.
  EXPECT_EQ(MenuNotFoundMessage("x.mnu"), "The menu \"x.mnu\" could no be found.");
  EXPECT_EQ(ListedMenuMissingMessage("/m/x.mnu"),
            "The following menu could no be found:\r\r/m/x.mnu");
  // The split is at the last separator, which stays on the folder, so the dot in "a.b" has no
  // effect.
  const FolderAndName parts = SplitMenuPath("/a.b/c.mnu");
  EXPECT_EQ(parts.folder, "/a.b/");
  EXPECT_EQ(parts.name, "c.mnu");
}

// Odd numbers are "MenuNN.MNU" and even ones "menuNN.mnu". In plain byte order every upper-case
// name would sort first and item 1 would be Menu03, so menu02 shows that case is ignored. Writing
// in reverse shows creation order plays no part.
TEST(MenuList, FirstTwentyInFileListOrder) {
  testing::ScratchFolder folder;
  // 25 menus in mixed case, written in reverse order, and files the list leaves out.
  for (int i = 25; i >= 1; --i) {
    char name[32];
    std::snprintf(name, sizeof name, i % 2 == 0 ? "menu%02d.mnu" : "Menu%02d.MNU", i);
    testing::PutFileBytes(folder.path() / name, {1});
  }
  testing::PutFileBytes(folder.path() / "notes.txt", {1});
  testing::PutFileBytes(folder.path() / "a.mnu.txt", {1});
  // A folder named "aaa.mnu" would sort first if listed, so Menu01 at the top shows folders are
  // left out.
  std::filesystem::create_directory(folder.path() / "aaa.mnu");
  const MenuList list = ListMenus(folder.Folder());
  // 25 menus are present, but only the first 20 are kept.
  ASSERT_EQ(list.items.size(), 20u);
  EXPECT_EQ(list.items[0].name, "Menu01.MNU");
  EXPECT_EQ(list.items[1].name, "menu02.mnu");
  EXPECT_EQ(list.items[19].name, "menu20.mnu");
  EXPECT_EQ(list.items[19].path, folder.Folder() + "menu20.mnu");
  // The folder may also be given without its trailing separator.
  EXPECT_EQ(ListMenus(folder.path().string()).items[0].path, folder.Folder() + "Menu01.MNU");
}

// An empty folder and a missing folder both give an empty list, without a message.
TEST(MenuList, NoMenusFound) {
  testing::ScratchFolder folder;
  testing::PutFileBytes(folder.path() / "readme.txt", {1});
  EXPECT_TRUE(ListMenus(folder.Folder()).items.empty());
  EXPECT_TRUE(ListMenus(folder.Folder() + "missing/").items.empty());
  EXPECT_STREQ(kNoMenusFound, "No menus found");
}

using OpenMenu = DocumentTest;

TEST_F(OpenMenu, ReadsIntoANewSlot) {
  const core::TZVMenu original = testing::menus::MakeSmallEveryKindMenu();
  WriteMenu(original, "main.mnu");
  // Slot 1 is taken, so the opened file must get slot 2.
  table.CreateSlot();  // slot 1 holds a new menu already
  std::vector<int> created;
  std::vector<std::string> captions;
  DocumentHooks hooks;
  hooks.slotCreated = [&](DocumentSlot& slot) {
    created.push_back(slot.number);
    // The page is built before the menu is read.
    EXPECT_EQ(slot.fileName, "main.mnu");
  };
  hooks.captionChanged = [&](DocumentSlot& slot) { captions.push_back(slot.tabCaption); };
  // Without the trailing separator the folder is taken as a folder all the same.
  DocumentSlot* slot = OpenMenuFile(table, folder.path().string(), "main.mnu", stream, hooks);
  ASSERT_NE(slot, nullptr);
  // slotCreated fires once, and captionChanged fires once with the final caption.
  EXPECT_EQ(created, std::vector<int>{2});
  EXPECT_EQ(slot->number, 2);
  EXPECT_EQ(slot->fileName, "main.mnu");
  EXPECT_EQ(slot->folder, folder.Folder());
  // A menu read from disk counts as saved and unmodified.
  EXPECT_TRUE(slot->savedBefore);
  EXPECT_FALSE(slot->modified);
  EXPECT_EQ(slot->tabCaption, "main.mnu (Test Menu)");
  EXPECT_EQ(captions, std::vector<std::string>{"main.mnu (Test Menu)"});
  EXPECT_EQ(slot->menu.objectCount, original.objectCount);
  EXPECT_EQ(slot->menu.title, original.title);
  EXPECT_EQ(*slot->menu.Background(), *original.Background());
  EXPECT_EQ(slot->menu.Object(1).frames, original.Object(1).frames);
  EXPECT_TRUE(prompter.shown.empty());

  // The same file again gets a second page.
  DocumentSlot* again = OpenMenuFile(table, folder.Folder(), "main.mnu", stream);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->number, 3);
}

TEST_F(OpenMenu, MissingOrForeignFileTakesNoSlot) {
  testing::PutFileBytes(folder.path() / "junk.mnu", {'J', 'U', 'N', 'K', 9, 9, 9, 9, 9});
  // Each failure is reported before any slot is taken: one message for a missing file, two for a
  // foreign one.
  EXPECT_EQ(OpenMenuFile(table, folder.Folder(), "gone.mnu", stream), nullptr);
  EXPECT_EQ(OpenMenuFile(table, folder.Folder(), "junk.mnu", stream), nullptr);
  EXPECT_EQ(table.SlotsUsed(), 0);
  ASSERT_EQ(prompter.shown.size(), 3u);
  EXPECT_EQ(prompter.shown[0].text, core::kMenuNotFound);
  EXPECT_EQ(prompter.shown[0].caption, kEditorCaption);
  EXPECT_EQ(prompter.shown[1].text, core::kNotAMenuMessage);
  EXPECT_EQ(prompter.shown[2].text, core::kMenuCouldNotBeReadEditor);
}

// A menu whose pictures are damaged before the background is read cannot be shown: its slot
// was handed out and is closed again, and its number is not used again.
TEST_F(OpenMenu, MenuWithoutBackgroundClosesItsSlot) {
  const core::TZVMenu original = testing::menus::MakeMenu();
  const std::string path = WriteMenu(original, "broken.mnu");
  std::vector<std::uint8_t> bytes = FileBytes(path);
  const std::int64_t images = testing::menus::ImageRecordsStart(bytes, false);
  ASSERT_GT(images, 0);
  // The background record's tag is overwritten, so the read fails after the slot already exists.
  bytes[static_cast<std::size_t>(images)] = 99;  // the background record's tag
  testing::PutFileBytes(path, bytes);
  std::vector<int> closed;
  DocumentHooks hooks;
  hooks.slotClosed = [&](DocumentSlot& slot) { closed.push_back(slot.number); };
  EXPECT_EQ(OpenMenuFile(table, folder.Folder(), "broken.mnu", stream, hooks), nullptr);
  // The slot is closed through the hook, and slot 1 stays closed in the table.
  EXPECT_EQ(closed, std::vector<int>{1});
  EXPECT_TRUE(table.Slot(1)->closed);
  EXPECT_EQ(prompter.shown.back().text, core::kNoBackgroundMessage);
  // The closed number is used up, so the next slot is 2.
  EXPECT_EQ(table.CreateSlot()->number, 2);
}

TEST_F(OpenMenu, TheHundredAndFirstMenuIsRefused) {
  WriteMenu(testing::menus::MakeMenu(), "main.mnu");
  while (!table.Full()) table.CreateSlot();
  EXPECT_EQ(OpenMenuFile(table, folder.Folder(), "main.mnu", stream), nullptr);
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, kTooManyMenusMessage);
  // A full table is reported as information rather than an error.
  EXPECT_EQ(prompter.shown[0].kind, core::MessageKind::Information);
}

}  // namespace
}  // namespace corvale::editor
