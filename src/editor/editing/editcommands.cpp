/*
 * Carries out the canvas editor's commands on the current document slot's menu, records them
 * through edit_ and then refreshes the canvas, the selection and the edit rectangle. Each command
 * first takes Slot() and Canvas() and returns quietly when either is missing. Objects are numbered
 * from 1, and slot->selectedObject holds the selected number or one of the clock-label or
 * nothing-selected values. An insertion appends the object, lets the properties dialog confirm it
 * or remove it, and then takes its own undo level so that undo returns the menu as it was before
 * the object. Undo and Redo pass edit_ a hook that clears the selection.
 */
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextEdit>

#include "core/graphics/shaperender.h"
#include "editor/editing/canvaseditor.h"
#include "editor/editing/propertiesdialogs.h"

// The edit commands: insert, object properties, original size, nudge, first to last, delete,
// the object clipboard, the ordering commands, undo and redo.
namespace corvale::editor {

namespace {

using core::ObjectKind;

// When the ask hook is not set, the message is dropped and nothing is shown.
void Inform(const EditingHooks& hooks, const std::string& text) {
  if (hooks.ask) hooks.ask(text, core::MessageKind::Information, core::MessageButtons::Ok);
}

// These three kinds open Button Properties; every other kind opens the object properties dialog.
bool IsButtonKind(const core::TZVButton& object) {
  return object.Is(ObjectKind::GraphicalButton) || object.Is(ObjectKind::WindowsButton) ||
         object.Is(ObjectKind::TextButton);
}

}  // namespace

void CanvasEditor::InsertButton() {
  DocumentSlot* slot = Slot();
  MenuCanvas* canvas = Canvas();
  if (slot == nullptr || canvas == nullptr) return;
  // The limit is checked before anything changes, so a full menu leaves the selection and cascade
  // offset as they were.
  if (slot->menu.objectCount >= core::kMaxEditorObjects) {
    hooks_.ask(kTooManyButtons, core::MessageKind::Warning, core::MessageButtons::Ok);
    return;
  }
  ClearSelection(false, false);
  const core::Point area = canvas->BackgroundSize();
  cascadeOffset_ = NextCascadeOffset(cascadeOffset_, area.left, area.top);
  // Objects are numbered from 1, so with 3 objects the new one is number 4.
  const int n = slot->menu.objectCount + 1;
  core::TZVButton object =
      NewObject(static_cast<ObjectKind>(newButtonDefaults_.kind), n, cascadeOffset_);
  if (object.Is(ObjectKind::TextButton)) {
    // A text button starts as "Set as Default" left it.
    if (!newButtonDefaults_.caption.empty()) object.caption = newButtonDefaults_.caption;
    // Both sizes must be positive; a default with a zero width or height keeps the size NewObject
    // gave.
    if (newButtonDefaults_.width > 0 && newButtonDefaults_.height > 0) {
      object.width = newButtonDefaults_.width;
      object.height = newButtonDefaults_.height;
    }
  }
  edit_.Step(*slot, [&](core::TZVMenu& menu) { AppendObject(menu, std::move(object)); },
             {MenuChange::Scope::Objects, n});
  // The text button is rendered and shown before its dialog opens, so the dialog works on a
  // visible control.
  if (slot->menu.Object(n).Is(ObjectKind::TextButton)) {
    canvas->RenderTextButton(n);
    canvas->ShowObject(n);
  }
  SelectObject(n);
  // On cancel ConfirmNewObject has already deleted the object and cleared the selection.
  if (!ConfirmNewObject(n, true)) return;
  SelectObject(n);
  // The confirmed kind becomes the kind of the next inserted button.
  newButtonDefaults_.kind = slot->menu.Object(n).kind;
  // The insertion's own level: the menu as it was before the new object.
  core::TZVButton added = std::move(slot->menu.Object(n));
  // The object is detached and the count set back to n - 1 before BeginGesture, so the level
  // records the menu without it; appending it first would put the object into its own undo level.
  slot->menu.SetObjectCount(n - 1);
  edit_.BeginGesture(*slot, Snapshot::WithImages);
  AppendObject(slot->menu, std::move(added));
  canvas->ShowObject(n);
  SelectionAround(canvas->ShownControl(n));
  ShowHandles(false);
  // Auto placement applies only to graphical buttons, and only when the setting is on.
  if (Settings().autoPlaceButtons && slot->menu.Object(n).Is(ObjectKind::GraphicalButton)) {
    AutoSeek();
  }
}

void CanvasEditor::InsertImage() { InsertPlaced(ObjectKind::PlacedImage); }
void CanvasEditor::InsertText() { InsertPlaced(ObjectKind::PlacedText); }
void CanvasEditor::InsertShape() { InsertPlaced(ObjectKind::PlacedShape); }

// Used for placed images, texts and shapes; unlike InsertButton it applies no stored defaults.
void CanvasEditor::InsertPlaced(ObjectKind kind) {
  DocumentSlot* slot = Slot();
  MenuCanvas* canvas = Canvas();
  if (slot == nullptr || canvas == nullptr) return;
  if (slot->menu.objectCount >= core::kMaxEditorObjects) {
    hooks_.ask(kTooManyObjects, core::MessageKind::Warning, core::MessageButtons::Ok);
    return;
  }
  // Images and shapes leave their level before anything changes; a text after its dialog.
  if (kind != ObjectKind::PlacedText) edit_.BeginGesture(*slot, Snapshot::WithImages);
  ClearSelection(false, false);
  const core::Point area = canvas->BackgroundSize();
  cascadeOffset_ = NextCascadeOffset(cascadeOffset_, area.left, area.top);
  const int n = slot->menu.objectCount + 1;
  core::TZVButton object = NewObject(kind, n, cascadeOffset_);
  // Shapes and texts get their pictures before they are appended, so the canvas shows them at
  // once.
  if (kind == ObjectKind::PlacedShape) core::RenderShape(object);
  if (kind == ObjectKind::PlacedText) RenderPlacedText(object);
  edit_.Step(*slot, [&](core::TZVMenu& menu) { AppendObject(menu, std::move(object)); },
             {MenuChange::Scope::Objects, n});
  SelectObject(n);
  if (!ConfirmNewObject(n, false)) return;
  // A text took no level at the start, so it takes one now in the same way as InsertButton:
  // detach, shrink the count, begin the gesture, append again.
  if (kind == ObjectKind::PlacedText) {
    core::TZVButton added = std::move(slot->menu.Object(n));
    slot->menu.SetObjectCount(n - 1);
    edit_.BeginGesture(*slot, Snapshot::WithImages);
    AppendObject(slot->menu, std::move(added));
  }
  canvas->ShowObject(n);
  SelectObject(n);
}

// Each pointer that comes from a hook is null when that hook is not set.
PropertiesContext CanvasEditor::DialogContext(const DocumentSlot& slot) {
  PropertiesContext context;
  context.parent = hooks_.window ? hooks_.window() : nullptr;
  context.menu = &slot.menu;
  // A menu that was never saved gets no folder.
  if (slot.savedBefore) context.menuFolder = slot.folder;
  context.colours = hooks_.colours ? hooks_.colours() : nullptr;
  context.settings = hooks_.settings ? hooks_.settings() : nullptr;
  context.objectSession = objectSession_.get();
  // The lambda captures this, so the context works only while this editor exists.
  context.tell = [this](const std::string& text) { Inform(hooks_, text); };
  context.showTip = hooks_.showTip;
  context.ask = hooks_.ask;
  context.buttonSession = buttonSession_.get();
  context.newButtonDefaults = &newButtonDefaults_;
  context.resetStatusBar = hooks_.resetStatusBar;
  return context;
}

bool CanvasEditor::ConfirmNewObject(int n, bool buttonDialog) {
  // Callers have already checked Slot() for null.
  DocumentSlot& slot = *Slot();
  PropertiesContext context = DialogContext(slot);
  bool makeDefault = false;
  context.objectIndex = n;
  // The dialog can only raise the local flag; the default button changes inside the Step below,
  // together with the confirmed record.
  context.makeDefaultButton = [&makeDefault] { makeDefault = true; };
  std::optional<core::TZVButton> confirmed;
  if (buttonDialog) {
    // Object Properties leaves a level with the new object before its dialog opens.
    edit_.BeginGesture(slot, Snapshot::WithImages);
    confirmed = RunButtonProperties(context, slot.menu.Object(n), true);
  } else {
    confirmed = RunObjectProperties(context, slot.menu.Object(n), true);
  }
  if (!confirmed) {
    RemoveNewObject(n);
    return false;
  }
  edit_.Step(slot,
             [&](core::TZVMenu& menu) {
               // The confirmed record replaces the whole object, so any field the dialog changed
               // goes in at once.
               menu.Object(n) = std::move(*confirmed);
               if (makeDefault) menu.defaultButton = n;
             },
             {MenuChange::Scope::Object, n});
  return true;
}

// The deletion is recorded as a Step, and the selection is cleared without keeping the handles.
void CanvasEditor::RemoveNewObject(int n) {
  DocumentSlot& slot = *Slot();
  edit_.Step(slot, [n](core::TZVMenu& menu) { DeleteObject(menu, n); },
             {MenuChange::Scope::Objects, n});
  ClearSelection(false, true);
}

void CanvasEditor::ObjectProperties() {
  DocumentSlot* slot = Slot();
  MenuCanvas* canvas = Canvas();
  if (slot == nullptr || canvas == nullptr) return;
  const int n = slot->selectedObject;
  // An invalid number may be a selected clock label, which gets its own message.
  if (n <= 0 || n > slot->menu.objectCount) {
    const bool clock =
        n == kTimeLabelSelected || n == kDateLabelSelected || n == kDraggingClockLabel;
    Inform(hooks_, clock ? kNoObjectClockSelected : kNoObjectSelected);
    return;
  }
  PropertiesContext context = DialogContext(*slot);
  bool makeDefault = false;
  context.objectIndex = n;
  context.makeDefaultButton = [&makeDefault] { makeDefault = true; };
  const core::TZVButton& object = slot->menu.Object(n);
  const std::optional<core::TZVButton> confirmed =
      IsButtonKind(object) ? RunButtonProperties(context, object, false)
                           : RunObjectProperties(context, object, false);
  // On cancel the menu is left unchanged and no snapshot is taken.
  if (confirmed) {
    edit_.Change(*slot, Snapshot::WithImages,
                 [&](core::TZVMenu& menu) {
                   menu.Object(n) = *confirmed;
                   if (makeDefault) menu.defaultButton = n;
                 },
                 {MenuChange::Scope::Object, n});
    canvas->MarkAccessoryForRendering(n);
  }
  // The edit rectangle is rebuilt from the object whether or not the dialog was confirmed.
  const core::TZVButton& shown = slot->menu.Object(n);
  editRect_ = {shown.left, shown.top, shown.left + shown.width, shown.top + shown.height};
  ApplyEditRectangle(false);
}

void CanvasEditor::OriginalImageSize() {
  DocumentSlot* slot = Slot();
  MenuCanvas* canvas = Canvas();
  if (slot == nullptr || canvas == nullptr) return;
  const int n = slot->selectedObject;
  if (n <= 0 || n > slot->menu.objectCount) {
    Inform(hooks_, kNoObjectSelected);
    return;
  }
  const core::TZVButton& object = slot->menu.Object(n);
  // The Up picture's first frame sets the size.
  const core::Bitmap* picture = object.frames.Get(core::ImageState::Up, 0);
  const bool imageBased =
      object.Is(ObjectKind::GraphicalButton) || object.Is(ObjectKind::PlacedImage);
  if (!imageBased) {
    Inform(hooks_, kNotImageBased);
    return;
  }
  // An image object with no Up picture, or an empty one, is left unchanged without a message.
  if (picture == nullptr || picture->Empty()) return;
  // An object at (10, 20) with a 64 x 48 picture gets the rectangle (10, 20, 74, 68).
  editRect_ = {object.left, object.top, object.left + picture->width, object.top + picture->height};
  ApplyEditRectangle(true);
  if (object.Is(ObjectKind::PlacedImage)) FitPlacedImage(n);
}

void CanvasEditor::Nudge(int dx, int dy) {
  DocumentSlot* slot = Slot();
  MenuCanvas* canvas = Canvas();
  if (slot == nullptr || canvas == nullptr) return;
  const int n = slot->selectedObject;
  if (n < 1 || n > slot->menu.objectCount) return;
  const core::TZVButton& object = slot->menu.Object(n);
  const core::Point target = NudgeTarget({object.left, object.top}, dx, dy,
                                         {object.width, object.height}, canvas->BackgroundSize());
  // A nudge leaves no undo level and no modified mark.
  edit_.Change(
      *slot, Snapshot::None,
      [&](core::TZVMenu& menu) {
        menu.Object(n).left = target.left;
        menu.Object(n).top = target.top;
      },
      {MenuChange::Scope::Geometry, n}, false);
  // Only the position moves; the width and height stay the object's own.
  editRect_ = {target.left, target.top, target.left + object.width, target.top + object.height};
  ApplyEditRectangle(false);
}

void CanvasEditor::StepSelection(SelectStep step) {
  DocumentSlot* slot = Slot();
  if (slot == nullptr) return;
  const StepResult result =
      editor::StepSelection(step, slot->selectedObject, slot->menu.objectCount);
  if (result.beep && hooks_.beep) hooks_.beep();
  // A result below 1 means there is nothing to select, so the current selection stays.
  if (result.object < 1) return;
  ClearSelection(true, false);
  SelectObject(result.object);
}

void CanvasEditor::Delete() {
  if (TextEditing()) {
    // While a text is edited in place, Delete deletes in the text.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // The Delete key is sent to the in-place editor so it removes text there rather than the
    // object.
    QCoreApplication::sendEvent(richAccEdit_, &press);
    return;
  }
  DocumentSlot* slot = Slot();
  MenuCanvas* canvas = Canvas();
  if (slot == nullptr || canvas == nullptr) return;
  const int n = slot->selectedObject;
  // Deleting a clock label only turns off its display flag; the label stays in the menu and can be
  // shown again.
  if (n == kTimeLabelSelected || n == kDateLabelSelected) {
    // The label is hidden as Show/Hide Time or Date hides it.
    edit_.Change(
        *slot, Snapshot::WithoutImages,
        [n](core::TZVMenu& menu) { (n == kTimeLabelSelected ? menu.showTime : menu.showDate) = 0; },
        {MenuChange::Scope::Menu, 0});
    ClearSelection(false, true);
    return;
  }
  if (n <= 0 || n > slot->menu.objectCount) {
    Inform(hooks_, kNoObjectSelected);
    return;
  }
  edit_.Change(*slot, Snapshot::WithImages, [n](core::TZVMenu& menu) { DeleteObject(menu, n); },
               {MenuChange::Scope::Objects, n});
  // The selection is reset before ClearSelection so the deleted number is not kept.
  slot->selectedObject = kNothingSelected;
  ClearSelection(false, true);
}

void CanvasEditor::Copy() {
  DocumentSlot* slot = Slot();
  if (slot == nullptr) return;
  const int n = slot->selectedObject;
  if (n < 1 || n > slot->menu.objectCount) return;
  const core::TZVButton& object = slot->menu.Object(n);
  // The clipboard holds one object and its copy position; each Copy replaces both.
  clipboard_.record = object;
  clipboard_.copiedAt = {object.left, object.top};
}

void CanvasEditor::Cut() {
  DocumentSlot* slot = Slot();
  // Copy must come before Delete, because Delete removes the record Copy reads.
  if (slot == nullptr || slot->selectedObject < 1) return;
  Copy();
  Delete();
}

void CanvasEditor::Paste() {
  DocumentSlot* slot = Slot();
  MenuCanvas* canvas = Canvas();
  if (slot == nullptr || canvas == nullptr || clipboard_.Empty()) return;
  if (slot->menu.objectCount >= core::kMaxEditorObjects) {
    hooks_.ask(kTooManyObjects, core::MessageKind::Warning, core::MessageButtons::Ok);
    return;
  }
  const int n = slot->menu.objectCount + 1;
  core::TZVButton pasted = clipboard_.record;
  // The position is worked out from where the object was copied, the menu and the background size.
  const core::Point at = PastePosition(slot->menu, clipboard_.copiedAt, canvas->BackgroundSize());
  pasted.left = at.left;
  pasted.top = at.top;
  // No undo level; the new object is a change to save all the same.
  edit_.Change(
      *slot, Snapshot::None, [&](core::TZVMenu& menu) { AppendObject(menu, std::move(pasted)); },
      {MenuChange::Scope::Objects, n}, true);
  canvas->RefreshObjectControls();
  SelectObject(n);
  // A Windows button also takes keyboard focus once it is selected.
  if (slot->menu.Object(n).Is(ObjectKind::WindowsButton)) canvas->WindowButton(n)->setFocus();
  const core::TZVButton& object = slot->menu.Object(n);
  editRect_ = {object.left, object.top, object.left + object.width, object.top + object.height};
  ShowHandles(true);
  ApplyEditRectangle(false);
}

// The command reorders the menu and returns the moved object's new number, or nothing.
void CanvasEditor::Reorder(std::optional<int> (*command)(core::TZVMenu&, int)) {
  DocumentSlot* slot = Slot();
  if (slot == nullptr) return;
  const int i = slot->selectedObject;
  if (i < 1 || i > slot->menu.objectCount) return;
  // The direction comes from which function was passed: with 5 objects BringForward on object 5
  // beeps, and SendBackward on object 1 beeps.
  const bool towardsFront = command == &editor::BringToFront || command == &editor::BringForward;
  if (i == (towardsFront ? slot->menu.objectCount : 1)) {
    if (hooks_.beep) hooks_.beep();
    return;
  }
  ClearSelection(false, true);
  std::optional<int> selected;
  // The records move with their pictures: a snapshot without them would give the pictures
  // back to the wrong objects.
  edit_.Change(*slot, Snapshot::WithImages,
               [&](core::TZVMenu& menu) { selected = command(menu, i); },
               {MenuChange::Scope::Objects, 1});
  // With no new number the selection stays cleared.
  if (!selected) return;
  SelectObject(*selected);
  const core::TZVButton& object = slot->menu.Object(*selected);
  editRect_ = {object.left, object.top, object.left + object.width, object.top + object.height};
  ShowHandles(true);
  ApplyEditRectangle(false);
  EnableObjectToolbar(true);
  // The tab order display is redrawn only when it is shown for this slot.
  if (tabOrderSlot_ == slot->number) ShowTabOrder(true);
}

void CanvasEditor::BringToFront() { Reorder(&editor::BringToFront); }
void CanvasEditor::SendToBack() { Reorder(&editor::SendToBack); }
void CanvasEditor::BringForward() { Reorder(&editor::BringForward); }
void CanvasEditor::SendBackward() { Reorder(&editor::SendBackward); }

void CanvasEditor::Undo() {
  DocumentSlot* slot = Slot();
  if (slot == nullptr) return;
  UndoHooks hooks;
  hooks.pumpMessages = hooks_.pumpMessages;
  // Undo and redo clear the selection before the menu changes under it.
  hooks.clearSelection = [this](DocumentSlot&) { ClearSelection(false, true); };
  edit_.Undo(*slot, hooks);
}

void CanvasEditor::Redo() {
  DocumentSlot* slot = Slot();
  if (slot == nullptr) return;
  UndoHooks hooks;
  hooks.pumpMessages = hooks_.pumpMessages;
  hooks.clearSelection = [this](DocumentSlot&) { ClearSelection(false, true); };
  edit_.Redo(*slot, hooks);
}

}  // namespace corvale::editor
