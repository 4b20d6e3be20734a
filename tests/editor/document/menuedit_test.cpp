// Changes through menuedit: snapshot, change, modified mark and note, and undo through it.
#include "editor/document/menuedit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "editor/document/document_fixture.h"

namespace corvale::editor {
namespace {

class MenuEditTest : public DocumentTest {
 protected:
  // Members start in declaration order, so store exists before edit takes it; the fixture then
  // opens a three-button menu as slot.
  MenuEditTest() : store(folder.path(), stream), edit(store) {
    WriteMenu(testing::menus::MakeButtonMenu(3), "menu.mnu");
    slot = OpenMenuFile(table, folder.Folder(), "menu.mnu", stream);
    // Every note the editor sends is kept, so tests can check the scope and object reported for
    // each change.
    edit.SetListener([this](DocumentSlot&, const MenuChange& change) { notes.push_back(change); });
  }
  // One undo level without images, reported as a geometry change to object 1.
  void MoveFirst(int left) {
    edit.Change(*slot, Snapshot::WithoutImages,
                [left](core::TZVMenu& m) { m.Object(1).left = left; },
                {MenuChange::Scope::Geometry, 1});
  }

  UndoStore store;
  MenuEdit edit;
  DocumentSlot* slot = nullptr;
  std::vector<MenuChange> notes;
};

TEST_F(MenuEditTest, EachKindOfChangeTakesItsSnapshotAndMark) {
  ASSERT_NE(slot, nullptr);
  struct Case {
    Snapshot snapshot;
    bool markModified;
    int undoLevels;
    bool modified;
  };
  // The snapshot alone decides whether an undo level is added; markModified alone decides the
  // modified mark.
  const std::vector<Case> cases = {
      {Snapshot::WithImages, true, 1, true},
      {Snapshot::WithoutImages, true, 1, true},
      {Snapshot::None, true, 0, true},    // an expiry change
      {Snapshot::None, false, 0, false},  // a nudge
  };
  for (const Case& c : cases) {
    slot->modified = false;
    const int before = slot->undoCount;
    edit.Change(
        *slot, c.snapshot, [](core::TZVMenu& m) { m.Object(2).top += 1; },
        {MenuChange::Scope::Geometry, 2}, c.markModified);
    EXPECT_EQ(slot->undoCount - before, c.undoLevels);
    EXPECT_EQ(slot->modified, c.modified);
    ASSERT_FALSE(notes.empty());
    // Each case reports object 2, whatever snapshot it takes.
    EXPECT_EQ(notes.back().object, 2);
  }
}

TEST_F(MenuEditTest, AGestureLeavesOneLevelHoweverManyStepsItTakes) {
  ASSERT_NE(slot, nullptr);
  const int start = slot->menu.Object(1).left;
  slot->modified = false;
  // BeginGesture takes the single snapshot. The steps that follow add no levels but each sends a
  // note, so five steps give five notes and one level.
  edit.BeginGesture(*slot, Snapshot::WithoutImages);
  EXPECT_TRUE(slot->modified);  // a click without a move is a change to save
  for (int step = 1; step <= 5; ++step) {
    edit.Step(*slot, [step](core::TZVMenu& m) { m.Object(1).left = 100 + step; },
              {MenuChange::Scope::Geometry, 1});
  }
  EXPECT_EQ(slot->undoCount, 1);
  EXPECT_EQ(notes.size(), 5u);
  EXPECT_EQ(edit.Undo(*slot), UndoOutcome::Restored);
  EXPECT_EQ(slot->menu.Object(1).left, start);
  // Undo reports the whole menu as changed, not the object the gesture moved.
  EXPECT_EQ(notes.back().scope, MenuChange::Scope::Menu);
  EXPECT_EQ(edit.Redo(*slot), UndoOutcome::Restored);
  // Redo gives back the last step's value, 100 + 5.
  EXPECT_EQ(slot->menu.Object(1).left, 105);
}

TEST_F(MenuEditTest, RedoBringsBackFramesAddedWithoutALevelOfTheirOwn) {
  ASSERT_NE(slot, nullptr);
  MoveFirst(50);
  // A paste: a new object with its frames, no undo level.
  core::TZVButton pasted = slot->menu.Object(2);
  pasted.left = 99;
  // The paste takes no snapshot, so undoing the move to 50 also removes the pasted fourth object.
  edit.Change(*slot, Snapshot::None,
              [&](core::TZVMenu& m) {
                m.SetObjectCount(m.objectCount + 1);
                m.Object(m.objectCount) = pasted;
              },
              {MenuChange::Scope::Objects, 4});
  const core::TZVMenu edited = slot->menu;
  ASSERT_EQ(edit.Undo(*slot), UndoOutcome::Restored);
  EXPECT_EQ(slot->menu.objectCount, 3);
  ASSERT_EQ(edit.Redo(*slot), UndoOutcome::Restored);
  // Redo must restore the menu as it stood at the undo, pasted object included.
  EXPECT_EQ(slot->menu, edited);
  // A move alone: the undo keeps the frames in memory and the page's pictures with them.
  MoveFirst(70);
  ASSERT_EQ(edit.Undo(*slot), UndoOutcome::Restored);
  // Undoing a level taken without images tells the page its frames were kept.
  EXPECT_TRUE(notes.back().framesKept);
  ASSERT_EQ(edit.Redo(*slot), UndoOutcome::Restored);
  EXPECT_EQ(slot->menu.Object(1).left, 70);
  // Object 4's frames survive an undo and redo of a level without images.
  EXPECT_EQ(slot->menu.Object(4).frames, pasted.frames);
}

TEST_F(MenuEditTest, ASnapshotRemovedBehindTheEditorsBackLosesNothingElse) {
  ASSERT_NE(slot, nullptr);
  MoveFirst(50);
  MoveFirst(60);
  // This is the file of the second, newest level, taken before the move to 60.
  std::filesystem::remove(store.SnapshotPath(SnapshotKind::Undo, slot->number, 2));
  const std::size_t notesBefore = notes.size();
  // The reader says the snapshot is missing; the menu stays as it was.
  EXPECT_EQ(edit.Undo(*slot), UndoOutcome::Failed);
  EXPECT_EQ(slot->menu.Object(1).left, 60);
  EXPECT_FALSE(prompter.shown.empty());
  // A failed undo still sends a note.
  EXPECT_GT(notes.size(), notesBefore);
  // The level below is still there.
  EXPECT_EQ(edit.Undo(*slot), UndoOutcome::Restored);
  // The remaining level was taken before the move to 50, so object 1 returns to the button menu's
  // starting position.
  EXPECT_EQ(slot->menu.Object(1).left, testing::menus::MakeButtonMenu(3).Object(1).left);
}

}  // namespace
}  // namespace corvale::editor
