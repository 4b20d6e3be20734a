#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor/document/document_fixture.h"
#include "editor/document/menufiles.h"

namespace corvale::editor {
namespace {

using core::MessageAnswer;
using testing::FileBytes;

class SaveMenuTest : public DocumentTest {
 protected:
  // A new menu in a fresh slot, with a background so that it can be saved, and an exit button.
  DocumentSlot& NewMenu() {
    DocumentSlot& slot = *table.CreateSlot();
    GivePlainBackground(slot.menu);
    slot.menu.title = "Start";
    slot.menu.SetObjectCount(1);
    slot.menu.Object(1) = testing::menus::MakeExitButton(1);
    return slot;
  }
  // The Save As dialog, answering with the names in order; nothing when they run out.
  AskSaveName Dialog(std::vector<std::string> names) {
    return [this, names = std::move(names)](DocumentSlot& slot) -> std::optional<std::string> {
      asked.push_back(slot.number);
      if (asked.size() > names.size()) return std::nullopt;
      return names[asked.size() - 1];
    };
  }
  std::vector<int> asked;
};

// A menu the writer made, opened and saved again, gives the same bytes.
TEST_F(SaveMenuTest, OpenThenSaveGivesIdenticalBytes) {
  const std::string path = WriteMenu(testing::menus::MakeSmallEveryKindMenu(), "every.mnu");
  DocumentSlot* slot = OpenMenuFile(table, folder.Folder(), "every.mnu", stream);
  ASSERT_NE(slot, nullptr);
  const std::vector<std::uint8_t> before = FileBytes(path);
  slot->modified = true;
  std::vector<std::string> statuses;
  DocumentHooks hooks;
  hooks.setSavingText = [&](std::string_view text, int) { statuses.emplace_back(text); };
  EXPECT_EQ(SaveMenu(*slot, stream, hooks), SaveResult::Saved);
  EXPECT_FALSE(slot->modified);
  EXPECT_EQ(statuses, std::vector<std::string>{"Saved!"});
  EXPECT_EQ(FileBytes(path), before);
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(SaveMenuTest, NewMenuNeedsANameThenSavesAsAMenuFile) {
  DocumentSlot& slot = NewMenu();
  EXPECT_EQ(SaveMenu(slot, stream), SaveResult::NeedsName);
  EXPECT_TRUE(asked.empty());
  std::vector<std::string> captions;
  DocumentHooks hooks;
  hooks.captionChanged = [&](DocumentSlot& s) { captions.push_back(s.tabCaption); };
  EXPECT_EQ(SaveOrSaveAs(slot, stream, Dialog({folder.Folder() + "Start.txt"}), hooks),
            SaveResult::Saved);
  EXPECT_EQ(asked, std::vector<int>{1});
  EXPECT_EQ(slot.fileName, "Start.mnu");
  EXPECT_EQ(slot.folder, folder.Folder());
  EXPECT_TRUE(slot.savedBefore);
  EXPECT_FALSE(slot.modified);
  EXPECT_EQ(slot.tabCaption, "Start.mnu (Start)");
  EXPECT_EQ(captions, std::vector<std::string>{"Start.mnu (Start)"});
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "Start.mnu"));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "Start.txt"));
}

// Save writes a ".MNU" file under its own name; Save As with ".MNU" typed writes ".mnu".
TEST_F(SaveMenuTest, UpperCaseEnding) {
  WriteMenu(testing::menus::MakeSmallEveryKindMenu(), "OLD.MNU");
  DocumentSlot* slot = OpenMenuFile(table, folder.Folder(), "OLD.MNU", stream);
  ASSERT_NE(slot, nullptr);
  slot->menu.title = "Changed";
  EXPECT_EQ(SaveMenu(*slot, stream), SaveResult::Saved);
  EXPECT_EQ(slot->fileName, "OLD.MNU");
  core::TZVMenu reread;
  core::SilentPrompter silent;
  core::MenuStream other(silent, "Test");
  ASSERT_TRUE(core::ReadMenuFile(other, reread, "OLD.MNU", folder.Folder(), false));
  EXPECT_EQ(reread.title, "Changed");

  EXPECT_EQ(SaveMenuAs(*slot, folder.Folder() + "NEW.MNU", stream), SaveResult::Saved);
  EXPECT_EQ(slot->fileName, "NEW.mnu");
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "NEW.mnu"));
}

// A name the ".mnu" rule changes may name a menu that exists, which the file dialog never asked
// about: it is replaced only when the author says so.
TEST_F(SaveMenuTest, SaveAsAsksBeforeReplacingAMenuTheRuleNames) {
  const std::string path = WriteMenu(testing::menus::MakeSmallEveryKindMenu(), "accent.mnu");
  const std::vector<std::uint8_t> before = FileBytes(path);
  DocumentSlot& slot = NewMenu();
  for (const char* typed : {"accent", "accent.txt", "accent.MNU"}) {
    prompter.Answer(MessageAnswer::No);
    EXPECT_EQ(SaveMenuAs(slot, folder.Folder() + typed, stream), SaveResult::Cancelled) << typed;
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_EQ(prompter.shown.back().text, core::kOverwriteQuestion) << typed;
    EXPECT_EQ(FileBytes(path), before) << typed;
    EXPECT_FALSE(slot.savedBefore) << typed;
  }
  prompter.Answer(MessageAnswer::Yes);
  EXPECT_EQ(SaveMenuAs(slot, folder.Folder() + "accent", stream), SaveResult::Saved);
  EXPECT_NE(FileBytes(path), before);
  EXPECT_EQ(slot.fileName, "accent.mnu");
  // The dialog itself asked about the very name it returns.
  const std::size_t questions = prompter.shown.size();
  EXPECT_EQ(SaveMenuAs(slot, folder.Folder() + "accent.mnu", stream), SaveResult::Saved);
  EXPECT_EQ(prompter.shown.size(), questions);
}

// Titles are Windows-1252 in the menu; the tab shows them as text, after opening and saving.
TEST_F(SaveMenuTest, TabCaptionsShowTitlesAsText) {
  core::TZVMenu menu = testing::menus::MakeSmallEveryKindMenu();
  menu.title = "Corvale Sampl\xE9";
  WriteMenu(menu, "accent.mnu");
  DocumentSlot* slot = OpenMenuFile(table, folder.Folder(), "accent.mnu", stream);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->tabCaption, "accent.mnu (Corvale Sampl\xC3\xA9)");
  slot->modified = true;
  EXPECT_EQ(SaveMenu(*slot, stream), SaveResult::Saved);
  EXPECT_EQ(slot->tabCaption, "accent.mnu (Corvale Sampl\xC3\xA9)");
}

// A save that cannot be completed keeps the old file as it was and the slot modified.
TEST_F(SaveMenuTest, FailedSaveKeepsTheOldFile) {
  const std::string path = WriteMenu(testing::menus::MakeSmallEveryKindMenu(), "keep.mnu");
  const std::vector<std::uint8_t> before = FileBytes(path);
  DocumentSlot* slot = OpenMenuFile(table, folder.Folder(), "keep.mnu", stream);
  ASSERT_NE(slot, nullptr);

  // 1. The author declines the read-only question.
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  slot->menu.title = "Lost";
  slot->modified = true;
  prompter.Answer(MessageAnswer::No);
  EXPECT_EQ(SaveMenu(*slot, stream), SaveResult::Failed);
  EXPECT_TRUE(slot->modified);
  EXPECT_EQ(prompter.shown.front().text, core::kReadOnlyQuestion);
  EXPECT_EQ(prompter.shown.back().text, kSaveProblemMessage);
  EXPECT_EQ(prompter.shown.back().kind, core::MessageKind::Information);
  EXPECT_EQ(FileBytes(path), before);
  std::filesystem::permissions(path, std::filesystem::perms(0644));

  // 2. The menu cannot be stored (no background).
  slot->menu.Object(0).frames.Clear();
  EXPECT_EQ(SaveMenu(*slot, stream), SaveResult::Failed);
  EXPECT_TRUE(slot->modified);
  EXPECT_EQ(FileBytes(path), before);

  // 3. The folder is gone: its place is taken by a plain file.
  DocumentSlot& fresh = NewMenu();
  testing::PutFileBytes(folder.path() / "plain", {1});
  EXPECT_EQ(SaveMenuAs(fresh, folder.Folder() + "plain/x.mnu", stream), SaveResult::Failed);
  EXPECT_TRUE(fresh.modified);
  EXPECT_FALSE(fresh.savedBefore);
  EXPECT_EQ(prompter.shown.back().text.rfind(kSaveProblemMessage, 0), 0u);
}

// Close Menu's question: Yes saves (Save As for a new menu), No closes, Cancel keeps it open.
TEST_F(SaveMenuTest, CloseQuestion) {
  struct Case {
    MessageAnswer answer;
    bool closes;
    bool saved;
  };
  for (const Case& c : std::vector<Case>{{MessageAnswer::Yes, true, true},
                                         {MessageAnswer::No, true, false},
                                         {MessageAnswer::Cancel, false, false}}) {
    DocumentSlot& slot = NewMenu();
    const std::string name = "close" + std::to_string(slot.number);
    prompter.Answer(c.answer);
    asked.clear();
    EXPECT_EQ(ConfirmClose(slot, stream, Dialog({folder.Folder() + name})), c.closes);
    EXPECT_EQ(prompter.shown.back().text,
              "Do you want to save the changes you made to Menu " + std::to_string(slot.number));
    EXPECT_EQ(prompter.shown.back().buttons, core::MessageButtons::YesNoCancel);
    EXPECT_EQ(prompter.shown.back().kind, core::MessageKind::Warning);
    EXPECT_EQ(std::filesystem::exists(folder.path() / (name + ".mnu")), c.saved);
    EXPECT_EQ(slot.modified, !c.saved);
  }
  // A menu without changes is closed without asking; a cancelled Save As keeps the menu open
  // with its changes, and so does a save that fails.
  const std::size_t shown = prompter.shown.size();
  DocumentSlot& clean = NewMenu();
  clean.modified = false;
  EXPECT_TRUE(ConfirmClose(clean, stream, Dialog({})));
  EXPECT_EQ(prompter.shown.size(), shown);
  DocumentSlot& unnamed = NewMenu();
  prompter.Answer(MessageAnswer::Yes);
  asked.clear();
  EXPECT_FALSE(ConfirmClose(unnamed, stream, Dialog({})));
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_TRUE(unnamed.modified);
  DocumentSlot& unstorable = NewMenu();
  unstorable.menu.Object(0).frames.Clear();  // no background: cannot be stored
  prompter.Answer(MessageAnswer::Yes);
  asked.clear();
  EXPECT_FALSE(ConfirmClose(unstorable, stream, Dialog({folder.Folder() + "unstorable"})));
  EXPECT_TRUE(unstorable.modified);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "unstorable.mnu"));
}

TEST_F(SaveMenuTest, SaveAllSavesEveryModifiedOpenMenu) {
  WriteMenu(testing::menus::MakeSmallEveryKindMenu(), "a.mnu");
  DocumentSlot* opened = OpenMenuFile(table, folder.Folder(), "a.mnu", stream);  // slot 1
  ASSERT_NE(opened, nullptr);
  opened->menu.title = "Edited";
  opened->modified = true;
  DocumentSlot& unchanged = NewMenu();  // slot 2
  unchanged.modified = false;
  DocumentSlot& closed = NewMenu();  // slot 3
  table.CloseSlot(closed.number);
  NewMenu();  // slot 4
  NewMenu();  // slot 5: its Save As is cancelled
  std::vector<int> activated;
  SaveAllMenus(table, stream, Dialog({folder.Folder() + "four"}),
               [&](DocumentSlot& slot) { activated.push_back(slot.number); });
  EXPECT_EQ(activated, (std::vector<int>{1, 4, 5}));
  EXPECT_EQ(asked, (std::vector<int>{4, 5}));
  EXPECT_FALSE(opened->modified);
  EXPECT_FALSE(table.Slot(4)->modified);
  EXPECT_TRUE(table.Slot(5)->modified);
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "four.mnu"));
}

}  // namespace
}  // namespace corvale::editor
