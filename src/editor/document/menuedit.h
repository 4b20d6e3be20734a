#pragma once

#include <functional>

#include "editor/document/documentslot.h"
#include "editor/document/undo.h"

// The one way a menu changes while it is edited: the snapshot the operation calls for, the
// change itself, the modified mark, and a note to whoever shows the menu.
namespace corvale::editor {

// Which snapshot an operation takes before it changes the menu.
enum class Snapshot { None, WithoutImages, WithImages };

// What a change touched, so that the page shows it again no more than it must.
struct MenuChange {
  enum class Scope {
    Geometry,  // object `object` moved or was resized
    Object,    // object `object` changed in any way (pictures, kind, caption)
    Objects,   // objects were added, removed or reordered
    Fixed,     // the accessory areas or the clock labels moved or were resized
    Settings,  // menu values that nothing on the page shows (screen position, expiry)
    Menu,      // anything: the whole menu (after undo or redo)
  };
  Scope scope = Scope::Menu;
  int object = 0;
  // Menu after an undo or redo whose snapshot had no frames: the pictures shown stay valid.
  bool framesKept = false;
  // Whether a change of this scope may have touched a frame.
  bool MayTouchFrames() const {
    return scope == Scope::Object || scope == Scope::Objects || scope == Scope::Menu;
  }
};

class MenuEdit {
 public:
  using Listener = std::function<void(DocumentSlot& slot, const MenuChange& change)>;

  explicit MenuEdit(UndoStore& undo) : undo_(undo) {}

  // Told after every change and every undo or redo.
  void SetListener(Listener listener) { listener_ = std::move(listener); }

  // Snapshot → change → modified → notify. With Snapshot::None the menu is still marked
  // modified when markModified is set (a nudge or a paste is not).
  void Change(DocumentSlot& slot, Snapshot snapshot,
              const std::function<void(core::TZVMenu&)>& change, MenuChange note,
              bool markModified = true);
  // The snapshot of a gesture that changes the menu step by step afterwards (a drag takes it on
  // mouse-down; a click without a move still leaves the undo level and the modified mark).
  void BeginGesture(DocumentSlot& slot, Snapshot snapshot);
  // One step of a gesture: change and notify, without a snapshot or a modified mark of its own.
  void Step(DocumentSlot& slot, const std::function<void(core::TZVMenu&)>& change, MenuChange note);

  UndoOutcome Undo(DocumentSlot& slot, const UndoHooks& hooks = {});
  UndoOutcome Redo(DocumentSlot& slot, const UndoHooks& hooks = {});

  UndoStore& Store() { return undo_; }

 private:
  void Take(DocumentSlot& slot, Snapshot snapshot);
  void Notify(DocumentSlot& slot, const MenuChange& change);

  UndoStore& undo_;
  Listener listener_;
};

}  // namespace corvale::editor
