// Menu files under unlucky conditions: more objects than the editor admits, saves killed half
// way, a save that fails, and another editor saving the same menu.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor/document/document_fixture.h"
#include "editor/document/menufiles.h"

namespace corvale::editor {
namespace {

namespace fs = std::filesystem;
using core::MessageAnswer;
using testing::FileBytes;

// A windows button with a command: not an exit button.
core::TZVButton PlainButton(int n) {
  core::TZVButton button = testing::menus::MakeObject(core::ObjectKind::WindowsButton, n);
  button.command = "readme.txt";
  button.exitOnClick = 0;
  return button;
}

// objects 1..count-1 plain buttons, the last an exit button.
core::TZVMenu ButtonsThenExit(int count) {
  core::TZVMenu menu = testing::menus::MakeMenu();
  menu.SetObjectCount(count);
  for (int n = 1; n < count; ++n) menu.Object(n) = PlainButton(n);
  menu.Object(count) = testing::menus::MakeExitButton(count);
  return menu;
}

// A file of 255 objects, the exit button last, made of the core writer's records: the writer
// itself stores at most 200.
std::vector<std::uint8_t> MenuOf255Objects() {
  using testing::menus::ImageRecordsStart;
  using testing::menus::SaveMenuBytes;
  const std::vector<std::uint8_t> full = SaveMenuBytes(ButtonsThenExit(200));
  core::TZVMenu shorter = ButtonsThenExit(200);
  shorter.SetObjectCount(198);
  const auto s198 = static_cast<std::size_t>(ImageRecordsStart(SaveMenuBytes(shorter), false));
  shorter = ButtonsThenExit(200);
  shorter.SetObjectCount(199);
  const auto s199 = static_cast<std::size_t>(ImageRecordsStart(SaveMenuBytes(shorter), false));
  const auto s200 = static_cast<std::size_t>(ImageRecordsStart(full, false));
  EXPECT_TRUE(s198 > 0 && s198 < s199 && s199 < s200);

  std::vector<std::uint8_t> bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(s199));
  bytes[8] = 255;  // the head's object count
  for (int n = 200; n < 255; ++n) {
    bytes.insert(bytes.end(), full.begin() + static_cast<std::ptrdiff_t>(s198),
                 full.begin() + static_cast<std::ptrdiff_t>(s199));
  }
  bytes.insert(bytes.end(), full.begin() + static_cast<std::ptrdiff_t>(s199), full.end());
  return bytes;
}

int ObjectsInFile(const std::vector<std::uint8_t>& bytes) { return bytes.at(8); }

using FileHazardsTest = DocumentTest;

// Opening says how many objects were left out; Save asks before cutting the file down: Yes
// replaces it, No goes to Save As, Cancel leaves everything as it was.
TEST_F(FileHazardsTest, MenuWithMoreObjectsThanTheEditorAdmits) {
  const fs::path path = folder.path() / "many.mnu";
  testing::PutFileBytes(path, MenuOf255Objects());
  const std::vector<std::uint8_t> original = FileBytes(path);

  struct Case {
    MessageAnswer answer;
    SaveResult result;
    int objectsInFile;  // afterwards
    bool saveAsAsked;
  };
  for (const Case& c : std::vector<Case>{{MessageAnswer::Cancel, SaveResult::Cancelled, 255, false},
                                         {MessageAnswer::No, SaveResult::Saved, 255, true},
                                         {MessageAnswer::Yes, SaveResult::Saved, 200, false}}) {
    testing::PutFileBytes(path, original);
    prompter.shown.clear();
    DocumentSlot* slot = OpenMenuFile(table, folder.Folder(), "many.mnu", stream);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->menu.objectCount, 200);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, ObjectsDroppedMessage(255, 55));
    EXPECT_NE(prompter.shown[0].text.find("55"), std::string::npos);

    slot->modified = true;
    prompter.Answer(c.answer);
    bool saveAsAsked = false;
    const std::string other = folder.Folder() + "other" + std::to_string(slot->number) + ".mnu";
    const SaveResult result =
        SaveOrSaveAs(*slot, stream, [&](DocumentSlot&) -> std::optional<std::string> {
          saveAsAsked = true;
          return other;
        });
    EXPECT_EQ(result, c.result);
    ASSERT_GE(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[1].text, ObjectsDroppedSaveQuestion(255, 55));
    EXPECT_EQ(prompter.shown[1].buttons, core::MessageButtons::YesNoCancel);
    EXPECT_EQ(saveAsAsked, c.saveAsAsked);
    EXPECT_EQ(ObjectsInFile(FileBytes(path)), c.objectsInFile);
    if (c.saveAsAsked) {
      EXPECT_EQ(FileBytes(path), original);
      EXPECT_EQ(ObjectsInFile(FileBytes(other)), 200);
    }
    // Once the file holds what the editor has, saving asks nothing more.
    if (result == SaveResult::Saved) {
      const std::size_t asked = prompter.shown.size();
      slot->modified = true;
      EXPECT_EQ(SaveMenu(*slot, stream), SaveResult::Saved);
      for (std::size_t i = asked; i < prompter.shown.size(); ++i) {
        EXPECT_NE(prompter.shown[i].text, ObjectsDroppedSaveQuestion(255, 55));
      }
    } else {
      EXPECT_TRUE(slot->modified);
    }
  }
}

// Opening a menu removes what killed saves of that menu left beside it: exactly the writer's
// temporary names, a minute old or more, also beside the file a link names.
TEST_F(FileHazardsTest, OpeningRemovesStaleSaveFiles) {
  WriteMenu(testing::menus::MakeSmallEveryKindMenu(), "m.mnu");
  fs::create_directory(folder.path() / "real");
  WriteMenu(testing::menus::MakeSmallEveryKindMenu(), "real/t.mnu");
  fs::create_symlink(folder.path() / "real" / "t.mnu", folder.path() / "link.mnu");
  const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
  struct Leftover {
    const char* name;
    bool old;
    bool removed;
  };
  const std::vector<Leftover> leftovers = {
      {".m.mnu.0123456789abcdef.tmp", true, true},
      {"real/.t.mnu.fedcba9876543210.tmp", true, true},
      {".m.mnu.0123456789abcdee.tmp", false, false},  // a save may still be running
      {".m.mnu.0123456789ABCDEF.tmp", true, false},   // not the writer's digits
      {".m.mnu.0123.tmp", true, false},               // too short
      {"m.mnu.0123456789abcdef.tmp", true, false},    // not hidden
      {".n.mnu.0123456789abcdef.tmp", true, false},   // another menu's
      {".m.mnu.0123456789abcdef.tmp.keep", true, false},
  };
  for (const Leftover& l : leftovers) {
    testing::PutFileBytes(folder.path() / l.name, {1, 2, 3});
    if (l.old) fs::last_write_time(folder.path() / l.name, old);
  }
  ASSERT_NE(OpenMenuFile(table, folder.Folder(), "m.mnu", stream), nullptr);
  ASSERT_NE(OpenMenuFile(table, folder.Folder(), "link.mnu", stream), nullptr);
  for (const Leftover& l : leftovers) {
    EXPECT_EQ(fs::exists(folder.path() / l.name), !l.removed) << l.name;
  }
}

// A save that fails says why, in the system's words; a later failure of another kind does not
// repeat the earlier cause.
TEST_F(FileHazardsTest, FailedSaveNamesTheCause) {
  fs::create_directory(folder.path() / "sub");
  WriteMenu(testing::menus::MakeSmallEveryKindMenu(), "sub/gone.mnu");
  DocumentSlot* slot = OpenMenuFile(table, folder.Folder() + "sub/", "gone.mnu", stream);
  ASSERT_NE(slot, nullptr);
  // The folder is replaced by a plain file: the temporary file cannot be made.
  fs::remove_all(folder.path() / "sub");
  testing::PutFileBytes(folder.path() / "sub", {1});
  slot->modified = true;
  EXPECT_EQ(SaveMenu(*slot, stream), SaveResult::Failed);
  EXPECT_EQ(prompter.shown.back().text,
            std::string(kSaveProblemMessage) + "\r\r" + std::strerror(ENOTDIR));
  EXPECT_TRUE(slot->modified);

  // A menu the format cannot hold: the writer said why; no file system cause to add.
  fs::remove(folder.path() / "sub");
  fs::create_directory(folder.path() / "sub");
  slot->menu.Object(0).frames.Clear();
  EXPECT_EQ(SaveMenu(*slot, stream), SaveResult::Failed);
  EXPECT_EQ(prompter.shown.back().text, kSaveProblemMessage);
}

// Two editors open the same menu; A saves. B's save asks before replacing A's work: No keeps
// B's copy unsaved and A's file as it is, Yes replaces it. B's own earlier save is no reason
// to ask.
TEST_F(FileHazardsTest, SavingOverAnotherEditorsSaveAsksFirst) {
  const std::string path = WriteMenu(testing::menus::MakeSmallEveryKindMenu(), "shared.mnu");
  const auto readTitle = [&] {
    core::TZVMenu menu;
    core::SilentPrompter silent;
    core::MenuStream reader(silent, "Test");
    EXPECT_TRUE(core::ReadMenuFile(reader, menu, "shared.mnu", folder.Folder(), false));
    return menu.title;
  };
  for (const MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
    testing::ScriptedPrompter promptsA;
    core::MenuStream streamA(promptsA, kEditorCaption);
    DocumentTable editorA;
    DocumentSlot* a = OpenMenuFile(editorA, folder.Folder(), "shared.mnu", streamA);
    DocumentSlot* b = OpenMenuFile(table, folder.Folder(), "shared.mnu", stream);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    b->menu.title = "B";
    b->modified = true;
    EXPECT_EQ(SaveMenu(*b, stream), SaveResult::Saved);  // nothing changed behind B yet
    a->menu.title = "A";
    a->modified = true;
    // A read the file before B's save: A is asked as well.
    promptsA.Answer(MessageAnswer::Yes);
    EXPECT_EQ(SaveMenu(*a, streamA), SaveResult::Saved);
    ASSERT_EQ(promptsA.shown.size(), 1u);
    EXPECT_EQ(promptsA.shown[0].text, kChangedOnDiskQuestion);

    b->menu.title = "B again";
    b->modified = true;
    prompter.shown.clear();
    prompter.Answer(answer);
    const bool replace = answer == MessageAnswer::Yes;
    // Not replacing leads to Save As.
    EXPECT_EQ(SaveMenu(*b, stream), replace ? SaveResult::Saved : SaveResult::NeedsName);
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_EQ(prompter.shown[0].text, kChangedOnDiskQuestion);
    EXPECT_EQ(prompter.shown[0].kind, core::MessageKind::Warning);
    EXPECT_EQ(prompter.shown[0].buttons, core::MessageButtons::YesNo);
    EXPECT_EQ(b->modified, !replace);
    EXPECT_EQ(readTitle(), replace ? "B again" : "A");
  }
}

// Another program rewrites the file in place with the same size and puts the old time back:
// still a change. New permissions alone are not.
TEST_F(FileHazardsTest, RewriteInPlaceWithTheOldTimeIsStillAChange) {
  const std::string path = WriteMenu(testing::menus::MakeSmallEveryKindMenu(), "same.mnu");
  DocumentSlot* slot = OpenMenuFile(table, folder.Folder(), "same.mnu", stream);
  ASSERT_NE(slot, nullptr);
  EXPECT_FALSE(ChangedOnDisk(*slot));
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_FALSE(ChangedOnDisk(*slot));
  const auto time = fs::last_write_time(path);
  std::vector<std::uint8_t> bytes = FileBytes(path);
  bytes[bytes.size() / 2] ^= 0x01;
  std::FILE* file = std::fopen(path.c_str(), "r+b");
  ASSERT_NE(file, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  fs::last_write_time(path, time);
  EXPECT_TRUE(ChangedOnDisk(*slot));
  // A file that is gone is not "changed": saving puts it back without a question.
  fs::remove(path);
  EXPECT_FALSE(ChangedOnDisk(*slot));
  slot->modified = true;
  EXPECT_EQ(SaveMenu(*slot, stream), SaveResult::Saved);
  EXPECT_TRUE(prompter.shown.empty());
}

// Reloading an unchanged menu whose file another editor saved brings that editor's work into
// the same slot.
TEST_F(FileHazardsTest, ReloadTakesTheFileAsItIsNow) {
  WriteMenu(testing::menus::MakeSmallEveryKindMenu(), "r.mnu");
  DocumentSlot* slot = OpenMenuFile(table, folder.Folder(), "r.mnu", stream);
  ASSERT_NE(slot, nullptr);
  const int number = slot->number;
  core::TZVMenu changed = ButtonsThenExit(3);
  changed.title = "Changed elsewhere";
  WriteMenu(changed, "r.mnu");
  EXPECT_TRUE(ChangedOnDisk(*slot));
  ASSERT_TRUE(ReloadMenuFile(*slot, stream));
  EXPECT_EQ(slot->number, number);
  EXPECT_EQ(slot->menu.title, "Changed elsewhere");
  EXPECT_EQ(slot->menu.objectCount, 3);
  EXPECT_EQ(slot->tabCaption, "r.mnu (Changed elsewhere)");
  EXPECT_FALSE(slot->modified);
  EXPECT_FALSE(ChangedOnDisk(*slot));
}

}  // namespace
}  // namespace corvale::editor
