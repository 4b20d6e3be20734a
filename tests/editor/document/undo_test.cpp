#include "editor/document/undo.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor/document/document_fixture.h"

namespace corvale::editor {
namespace {

using testing::FileBytes;
using testing::menus::SaveMenuBytes;
using testing::menus::SnapshotOptions;

TEST(UndoNames, SnapshotFileNames) {
  EXPECT_EQ(SnapshotFileName(SnapshotKind::Undo, 2, 5), "UD002005.und");
  EXPECT_EQ(SnapshotFileName(SnapshotKind::Redo, 100, 7), "RD100007.und");
  EXPECT_EQ(SnapshotFileName(SnapshotKind::Undo, 1, 999), "UD001999.und");
  EXPECT_EQ(SnapshotFileName(SnapshotKind::Undo, 1, 1000), "UD0011000.und");
}

TEST(UndoNames, FolderBesideTheExecutableOrInTheStateFolder) {
  testing::ScratchFolder folder;
  EXPECT_EQ(UndoFolder(folder.path() / "corvale-editor"), folder.path());
  testing::PutFileBytes(folder.path() / "plain", {1});
  const std::string state = folder.Folder() + "state";
  setenv("XDG_STATE_HOME", state.c_str(), 1);
  const std::filesystem::path undo = UndoFolder(folder.path() / "plain" / "editor");
  unsetenv("XDG_STATE_HOME");
  EXPECT_EQ(undo, std::filesystem::path(state) / "corvale" / "undo");
  EXPECT_TRUE(std::filesystem::is_directory(undo));
}

class UndoTest : public DocumentTest {
 protected:
  UndoTest() : store(folder.path() / "undo", stream) {
    std::filesystem::create_directory(folder.path() / "undo");
    WriteMenu(testing::menus::MakeSmallEveryKindMenu(), "menu.mnu");
    slot = OpenMenuFile(table, folder.Folder(), "menu.mnu", stream);
  }
  // Moving object 1, as a drag does: a snapshot without images, then the change.
  void Move(int left) {
    store.TakeSnapshot(*slot, SnapshotImages::Without);
    slot->menu.Object(1).left = left;
  }
  bool Exists(SnapshotKind kind, int sequence, int slotNumber = 1) {
    return std::filesystem::exists(store.SnapshotPath(kind, slotNumber, sequence));
  }

  UndoStore store;
  DocumentSlot* slot = nullptr;
};

TEST_F(UndoTest, ThreeMovesUndoneAndRedone) {
  ASSERT_NE(slot, nullptr);
  const core::TZVMenu first = slot->menu;
  Move(100);
  Move(200);
  Move(300);
  const core::TZVMenu last = slot->menu;
  EXPECT_EQ(slot->undoCount, 3);
  EXPECT_TRUE(slot->modified);
  EXPECT_TRUE(Exists(SnapshotKind::Undo, 3));

  std::vector<int> cleared;
  UndoHooks hooks;
  hooks.clearSelection = [&](DocumentSlot& s) { cleared.push_back(s.number); };
  slot->selectedObject = 1;
  EXPECT_EQ(store.Undo(*slot, hooks), UndoOutcome::Restored);
  EXPECT_EQ(slot->menu.Object(1).left, 200);
  EXPECT_EQ(slot->selectedObject, kNothingSelected);
  EXPECT_EQ(cleared, std::vector<int>{1});
  EXPECT_EQ(store.Undo(*slot, hooks), UndoOutcome::Restored);
  EXPECT_EQ(store.Undo(*slot, hooks), UndoOutcome::Restored);
  EXPECT_EQ(slot->menu, first);
  EXPECT_EQ(slot->undoCount, 0);
  EXPECT_EQ(slot->redoCount, 3);
  EXPECT_TRUE(Exists(SnapshotKind::Redo, 3));
  EXPECT_EQ(store.Undo(*slot, hooks), UndoOutcome::Nothing);
  EXPECT_EQ(slot->menu, first);

  for (int i = 0; i < 3; ++i) EXPECT_EQ(store.Redo(*slot, hooks), UndoOutcome::Restored);
  EXPECT_EQ(slot->menu, last);
  EXPECT_EQ(slot->undoCount, 3);
  EXPECT_EQ(slot->redoCount, 0);
  EXPECT_EQ(store.Redo(*slot, hooks), UndoOutcome::Nothing);
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(UndoTest, NewChangeDropsTheRedoHistory) {
  ASSERT_NE(slot, nullptr);
  Move(100);
  Move(200);
  ASSERT_EQ(store.Undo(*slot), UndoOutcome::Restored);
  EXPECT_EQ(slot->redoCount, 1);
  Move(250);
  EXPECT_EQ(slot->redoCount, 0);
  EXPECT_EQ(slot->undoCount, 2);
  EXPECT_EQ(store.Redo(*slot), UndoOutcome::Nothing);
  EXPECT_EQ(slot->menu.Object(1).left, 250);
}

// A move's snapshot holds no pictures; undoing it keeps the pictures in memory.
TEST_F(UndoTest, SnapshotWithoutImagesKeepsThePictures) {
  ASSERT_NE(slot, nullptr);
  const core::FrameTable frames = slot->menu.Object(1).frames;
  Move(100);
  const std::vector<std::uint8_t> bytes = FileBytes(store.SnapshotPath(SnapshotKind::Undo, 1, 1));
  ASSERT_GT(bytes.size(), 11u);
  EXPECT_EQ(bytes[9], 0xFF);  // image count -1
  EXPECT_EQ(bytes[10], 0xFF);
  ASSERT_EQ(store.Undo(*slot), UndoOutcome::Restored);
  EXPECT_EQ(slot->menu.Object(1).frames, frames);
  EXPECT_NE(slot->menu.Background(), nullptr);
}

// Object Properties and Delete take snapshots with images: undo brings back the pictures,
// texts, rendered pictures and shape values as they were.
TEST_F(UndoTest, SnapshotWithImagesBringsBackPicturesAndShapes) {
  ASSERT_NE(slot, nullptr);
  const core::TZVMenu before = slot->menu;
  ASSERT_TRUE(store.TakeSnapshot(*slot, SnapshotImages::With));
  EXPECT_NE(FileBytes(store.SnapshotPath(SnapshotKind::Undo, 1, 1))[10], 0xFF);
  core::TZVButton& shape = slot->menu.Object(6);
  ASSERT_EQ(shape.kind, static_cast<int>(core::ObjectKind::PlacedShape));
  shape.shapeParams.lineThickness = 9;
  shape.objectImage = testing::menus::SolidPng(3, 3, 1, 1, 1);
  slot->menu.Object(3).caption = "{\\rtf1 other\\par}";
  slot->menu.Object(3).objectImage = testing::menus::SolidPng(2, 2, 5, 5, 5);
  slot->menu.Object(1).frames.Set(core::ImageState::Up, 0, testing::menus::SolidPicture(5, 5, 7));
  ASSERT_EQ(store.Undo(*slot), UndoOutcome::Restored);
  EXPECT_EQ(slot->menu, before);

  // Delete: the first object goes, undo brings every object back in its place.
  ASSERT_TRUE(store.TakeSnapshot(*slot, SnapshotImages::With));
  slot->menu.objects.erase(slot->menu.objects.begin() + 1);
  slot->menu.objectCount -= 1;
  ASSERT_EQ(store.Undo(*slot), UndoOutcome::Restored);
  EXPECT_EQ(slot->menu, before);
}

TEST_F(UndoTest, UndoOfAnInsertion) {
  ASSERT_NE(slot, nullptr);
  const core::TZVMenu before = slot->menu;
  ASSERT_TRUE(store.TakeSnapshot(*slot, SnapshotImages::With));
  slot->menu.SetObjectCount(before.objectCount + 1);
  slot->menu.Object(before.objectCount + 1) =
      testing::menus::MakeObject(core::ObjectKind::TextButton, 9);
  const core::TZVMenu after = slot->menu;
  ASSERT_EQ(store.Undo(*slot), UndoOutcome::Restored);
  EXPECT_EQ(slot->menu, before);
  ASSERT_EQ(store.Redo(*slot), UndoOutcome::Restored);
  EXPECT_EQ(slot->menu, after);
}

// Nothing is snapshot, undone or redone while a menu file is being read.
TEST_F(UndoTest, NothingWhileTheReaderIsBusy) {
  ASSERT_NE(slot, nullptr);
  Move(100);
  stream.OpenMemory({1, 2, 3});
  EXPECT_FALSE(store.TakeSnapshot(*slot, SnapshotImages::Without));
  EXPECT_EQ(slot->undoCount, 1);
  EXPECT_EQ(store.Undo(*slot), UndoOutcome::Nothing);
  stream.CloseMenuStream();
  EXPECT_EQ(store.Undo(*slot), UndoOutcome::Restored);
  stream.OpenMemory({1, 2, 3});
  EXPECT_EQ(store.Redo(*slot), UndoOutcome::Nothing);
  stream.CloseMenuStream();
}

// No snapshot is taken while an undo runs (an editing handler reached while messages pump).
TEST_F(UndoTest, NoSnapshotWhileRestoring) {
  ASSERT_NE(slot, nullptr);
  Move(100);
  UndoHooks hooks;
  bool tookSnapshot = true;
  hooks.pumpMessages = [&] {
    EXPECT_TRUE(store.Restoring());
    tookSnapshot = store.TakeSnapshot(*slot, SnapshotImages::Without);
    EXPECT_EQ(store.Undo(*slot), UndoOutcome::Nothing);
  };
  EXPECT_EQ(store.Undo(*slot, hooks), UndoOutcome::Restored);
  EXPECT_FALSE(tookSnapshot);
  EXPECT_FALSE(store.Restoring());
  EXPECT_EQ(slot->undoCount, 0);
  EXPECT_EQ(slot->redoCount, 1);
}

// A snapshot that has gone missing is reported by the reader; the counters move all the same.
TEST_F(UndoTest, MissingSnapshot) {
  ASSERT_NE(slot, nullptr);
  Move(100);
  std::filesystem::remove(store.SnapshotPath(SnapshotKind::Undo, 1, 1));
  EXPECT_EQ(store.Undo(*slot), UndoOutcome::Failed);
  EXPECT_EQ(slot->undoCount, 0);
  ASSERT_FALSE(prompter.shown.empty());
  EXPECT_EQ(prompter.shown.back().text, core::kMenuNotFound);
  EXPECT_EQ(slot->menu.Object(1).left, 100);
}

// An undo or redo whose snapshot has gone, or is not a menu any more, leaves the menu as it
// was, rendered pictures included, whether the file it writes on the way has pictures or not,
// and even when that file cannot be written either.
TEST_F(UndoTest, FailedReadLeavesTheMenuAsItWas) {
  ASSERT_NE(slot, nullptr);
  struct Case {
    const char* what;
    SnapshotImages images;
    bool redo;
    bool writeBlocked;
    bool damaged = false;
  };
  const Case cases[] = {
      {"undo of a move", SnapshotImages::Without, false, false},
      {"undo of a change with pictures", SnapshotImages::With, false, false},
      {"redo of a move", SnapshotImages::Without, true, false},
      {"redo of a change with pictures", SnapshotImages::With, true, false},
      {"undo of a move, redo file blocked", SnapshotImages::Without, false, true},
      {"undo with pictures, redo file blocked", SnapshotImages::With, false, true},
      {"undo of a move, snapshot damaged", SnapshotImages::Without, false, false, true},
      {"redo of a move, snapshot damaged", SnapshotImages::Without, true, false, true},
  };
  const core::TZVMenu original = slot->menu;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store.DeleteUndoFiles(*slot);
    slot->menu = original;
    prompter.shown.clear();
    ASSERT_TRUE(store.TakeSnapshot(*slot, c.images));
    slot->menu.Object(1).left += 10;
    if (c.redo) ASSERT_EQ(store.Undo(*slot), UndoOutcome::Restored);
    const core::TZVMenu before = slot->menu;
    const SnapshotKind gone = c.redo ? SnapshotKind::Redo : SnapshotKind::Undo;
    ASSERT_TRUE(std::filesystem::remove(store.SnapshotPath(gone, 1, 1)));
    if (c.damaged) testing::PutFileBytes(store.SnapshotPath(gone, 1, 1), {'M', 'E', 'N', 'X'});
    const std::filesystem::path blocked = store.SnapshotPath(SnapshotKind::Redo, 1, 1);
    if (c.writeBlocked) {
      std::filesystem::create_directory(blocked);
      testing::PutFileBytes(blocked / "inside", {1});
    }
    EXPECT_EQ(c.redo ? store.Redo(*slot) : store.Undo(*slot), UndoOutcome::Failed);
    EXPECT_EQ(slot->menu, before);
    // The redo file's failure is told before the read's.
    const std::vector<std::string> texts = prompter.Texts();
    if (c.damaged) {
      EXPECT_FALSE(texts.empty());
    } else {
      EXPECT_EQ(texts.size(), c.writeBlocked ? 2u : 1u);
      EXPECT_EQ(std::count(texts.begin(), texts.end(), core::kMenuNotFound), 1);
    }
    std::filesystem::remove_all(blocked);
  }
}

TEST_F(UndoTest, ClosingRemovesOnlyThatMenusSnapshots) {
  ASSERT_NE(slot, nullptr);
  DocumentSlot* other = OpenMenuFile(table, folder.Folder(), "menu.mnu", stream);
  ASSERT_NE(other, nullptr);
  Move(100);
  Move(200);
  ASSERT_EQ(store.Undo(*slot), UndoOutcome::Restored);
  store.TakeSnapshot(*other, SnapshotImages::Without);
  testing::PutFileBytes(folder.path() / "undo" / "notes.und", {1});
  store.DeleteUndoFiles(*slot);
  EXPECT_EQ(slot->undoCount, 0);
  EXPECT_EQ(slot->redoCount, 0);
  EXPECT_FALSE(Exists(SnapshotKind::Undo, 1));
  EXPECT_FALSE(Exists(SnapshotKind::Redo, 1));
  EXPECT_TRUE(Exists(SnapshotKind::Undo, 1, 2));
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "undo" / "notes.und"));
  EXPECT_EQ(store.Undo(*slot), UndoOutcome::Nothing);
  EXPECT_EQ(store.Undo(*other), UndoOutcome::Restored);
}

// Each undo and redo leaves the files of the states it stepped over, byte for byte as a
// snapshot of that state, and brings back the menus exactly; also after the redo file was
// written while the undo snapshot was read.
TEST_F(UndoTest, UndoRedoChainsLeaveTheSnapshotsOfEachState) {
  ASSERT_NE(slot, nullptr);
  const core::TZVMenu first = slot->menu;
  Move(100);
  const core::TZVMenu second = slot->menu;
  Move(200);
  const core::TZVMenu third = slot->menu;
  const auto bytesOf = [&](SnapshotKind kind, int sequence) {
    return FileBytes(store.SnapshotPath(kind, 1, sequence));
  };
  const auto withImages = SnapshotOptions(false);
  const auto withoutImages = SnapshotOptions(true);

  struct Step {
    const char* what;
    bool undo;
    const core::TZVMenu& menuAfter;
    SnapshotKind written;
    int sequence;
    const core::TZVMenu& writtenState;
    const core::MenuWriteOptions& options;
  };
  // An undo of a move writes its redo file without pictures; a redo writes its undo snapshot
  // with them, and the undo of that level its redo file too.
  const Step steps[] = {
      {"undo", true, second, SnapshotKind::Redo, 1, third, withoutImages},
      {"redo", false, third, SnapshotKind::Undo, 2, second, withImages},
      {"undo again", true, second, SnapshotKind::Redo, 1, third, withImages},
      {"second undo", true, first, SnapshotKind::Redo, 2, second, withoutImages},
      {"redo after the written redo file", false, second, SnapshotKind::Undo, 1, first, withImages},
      {"last redo", false, third, SnapshotKind::Undo, 2, second, withImages},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    ASSERT_EQ(step.undo ? store.Undo(*slot) : store.Redo(*slot), UndoOutcome::Restored);
    EXPECT_EQ(slot->menu, step.menuAfter);
    EXPECT_EQ(bytesOf(step.written, step.sequence), SaveMenuBytes(step.writtenState, step.options));
  }
  EXPECT_EQ(slot->undoCount, 2);
  EXPECT_EQ(slot->redoCount, 0);
  EXPECT_TRUE(prompter.shown.empty());
}

// A menu grown large since its snapshot: its redo file takes far longer to write than the
// small snapshot takes to read, so it is complete only if the undo waits for it.
class LargeRedoFileTest : public UndoTest {
 protected:
  void GrowAfterSnapshot() {
    store.TakeSnapshot(*slot, SnapshotImages::Without);
    small = slot->menu;
    for (int n = 1; n <= slot->menu.objectCount; ++n) {
      slot->menu.Object(n).command = std::string(2 << 20, static_cast<char>('a' + n));
    }
    large = slot->menu;
  }
  core::TZVMenu small;
  core::TZVMenu large;
};

TEST_F(LargeRedoFileTest, RedoFileCompleteWhenTheUndoReturns) {
  ASSERT_NE(slot, nullptr);
  GrowAfterSnapshot();
  const std::vector<std::uint8_t> expected = SaveMenuBytes(large, SnapshotOptions(true));
  ASSERT_EQ(store.Undo(*slot), UndoOutcome::Restored);
  EXPECT_EQ(FileBytes(store.SnapshotPath(SnapshotKind::Redo, 1, 1)), expected);
  EXPECT_EQ(slot->menu, small);
  ASSERT_EQ(store.Redo(*slot), UndoOutcome::Restored);
  EXPECT_EQ(slot->menu, large);
  EXPECT_TRUE(prompter.shown.empty());
}

// Closing the menu while its redo file is still being written (an editor hook running during
// the undo) leaves none of its snapshot files behind.
TEST_F(LargeRedoFileTest, DeletingTheFilesDuringTheUndoRemovesEveryOne) {
  ASSERT_NE(slot, nullptr);
  GrowAfterSnapshot();
  UndoHooks hooks;
  hooks.clearSelection = [&](DocumentSlot& s) { store.DeleteUndoFiles(s); };
  ASSERT_EQ(store.Undo(*slot, hooks), UndoOutcome::Restored);
  EXPECT_EQ(slot->undoCount, 0);
  EXPECT_EQ(slot->redoCount, 0);
  EXPECT_EQ(store.Redo(*slot), UndoOutcome::Nothing);
  // The next change: nothing of the old history comes back beside its snapshot.
  ASSERT_TRUE(store.TakeSnapshot(*slot, SnapshotImages::Without));
  EXPECT_TRUE(Exists(SnapshotKind::Undo, 1));
  EXPECT_FALSE(Exists(SnapshotKind::Redo, 1));
}

// A redo file that cannot be written: the author is told, the undo itself goes through, and
// the later redo finds the gap and says so; the counters move all the same.
TEST_F(UndoTest, RedoFileThatCannotBeWritten) {
  ASSERT_NE(slot, nullptr);
  Move(100);
  const core::TZVMenu before = slot->menu;
  // A folder in the way of the redo file: no file can be put in its place, not even by root.
  const std::filesystem::path redo = store.SnapshotPath(SnapshotKind::Redo, 1, 1);
  std::filesystem::create_directory(redo);
  testing::PutFileBytes(redo / "inside", {1});
  ASSERT_EQ(store.Undo(*slot), UndoOutcome::Restored);
  EXPECT_NE(slot->menu, before);
  EXPECT_EQ(slot->redoCount, 1);
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text.rfind("The menu file " + redo.string() + " could not be", 0), 0u)
      << prompter.shown[0].text;
  EXPECT_EQ(prompter.shown[0].kind, core::MessageKind::Error);
  EXPECT_EQ(prompter.shown[0].caption, kEditorCaption);

  std::filesystem::remove_all(redo);
  EXPECT_EQ(store.Redo(*slot), UndoOutcome::Failed);
  EXPECT_EQ(slot->redoCount, 0);
  EXPECT_EQ(slot->undoCount, 1);
  ASSERT_EQ(prompter.shown.size(), 2u);
  EXPECT_EQ(prompter.shown[1].text, core::kMenuNotFound);
}

}  // namespace
}  // namespace corvale::editor
