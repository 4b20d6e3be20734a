/*
 * Routes every edit of a slot's menu through MenuEdit. It takes the requested UndoStore snapshot
 * first, applies the change, updates the slot's modified and picturesChanged marks, and tells the
 * listener. Gestures split this up: BeginGesture takes the snapshot once, and Step applies each
 * move without one. Undo and Redo delegate to the store and, when something was restored, report a
 * whole-menu change.
 */
#include "editor/document/menuedit.h"

namespace corvale::editor {

void MenuEdit::Take(DocumentSlot& slot, Snapshot snapshot) {
  // Snapshot::None skips the store entirely, so no undo level is added.
  if (snapshot == Snapshot::None) return;
  undo_.TakeSnapshot(
      slot, snapshot == Snapshot::WithImages ? SnapshotImages::With : SnapshotImages::Without);
}

void MenuEdit::Notify(DocumentSlot& slot, const MenuChange& change) {
  // Without a listener, changes happen silently.
  if (listener_) listener_(slot, change);
}

void MenuEdit::Change(DocumentSlot& slot, Snapshot snapshot,
                      const std::function<void(core::TZVMenu&)>& change, MenuChange note,
                      bool markModified) {
  // The snapshot is taken before the change, so an undo returns the menu to its state before this
  // edit.
  Take(slot, snapshot);
  change(slot.menu);
  if (markModified) slot.modified = true;
  // Only Object, Objects and Menu scopes set picturesChanged; a Geometry or Fixed change leaves
  // the flag as it was.
  if (note.MayTouchFrames()) slot.picturesChanged = true;
  Notify(slot, note);
}

void MenuEdit::BeginGesture(DocumentSlot& slot, Snapshot snapshot) {
  Take(slot, snapshot);
  // A snapshot marks the menu modified; a gesture without one (while restoring) does not.
  if (snapshot != Snapshot::None && !undo_.Restoring()) slot.modified = true;
}

void MenuEdit::Step(DocumentSlot& slot, const std::function<void(core::TZVMenu&)>& change,
                    MenuChange note) {
  // No snapshot and no modified mark here; they come from the BeginGesture that opened the
  // gesture.
  change(slot.menu);
  if (note.MayTouchFrames()) slot.picturesChanged = true;
  Notify(slot, note);
}

UndoOutcome MenuEdit::Undo(DocumentSlot& slot, const UndoHooks& hooks) {
  const UndoOutcome outcome = undo_.Undo(slot, hooks);
  // Nothing restored means nothing to tell. Otherwise the note covers the whole menu, and
  // framesKept tells the listener whether the pictures it shows are still valid.
  if (outcome != UndoOutcome::Nothing) {
    Notify(slot, {MenuChange::Scope::Menu, 0, undo_.LastRestoreKeptFrames()});
  }
  return outcome;
}

UndoOutcome MenuEdit::Redo(DocumentSlot& slot, const UndoHooks& hooks) {
  const UndoOutcome outcome = undo_.Redo(slot, hooks);
  if (outcome != UndoOutcome::Nothing) {
    Notify(slot, {MenuChange::Scope::Menu, 0, undo_.LastRestoreKeptFrames()});
  }
  return outcome;
}

}  // namespace corvale::editor
