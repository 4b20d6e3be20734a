/*
 * Turns mouse and key events from a page, and from the shared handle and tab-order widgets, into
 * selection and edits. CanvasEvent sorts each event by the item hit. Objects are selected on press
 * and dragged by moves while dragState_ is 0, background clicks clear the selection, and the
 * accessory text, accessory image and clock labels have their own press, move and release
 * handlers. A gesture opens with edit_.BeginGesture, later moves write through edit_.Step, and
 * dragOffset_ keeps the pointer's distance from the item's corner so the item does not jump.
 * Handles reshape editRect_ and hand it to ApplyEditRectangle, and inMove_ keeps a move handler
 * from running again inside its own step.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

#include "editor/editing/canvaseditor.h"

// The mouse and key handling of the canvas: selecting, dragging and resizing objects, moving
// the accessory areas and the clock labels.
namespace corvale::editor {

namespace {

// Reads the number from the last three characters of the object name, so "Handle003" gives 3 and
// "TabOrd100" gives 100; anything else gives -1.
int NumberAtEnd(const QObject* control) {
  bool ok = false;
  const int number = control->objectName().right(3).toInt(&ok);
  return ok ? number : -1;
}

}  // namespace

core::Point CanvasEditor::ModelPointer(MenuCanvas& canvas, const QWidget* control,
                                       QMouseEvent& event) const {
  // The position is first mapped into the page's canvas widget, then Physical turns each
  // coordinate into model units.
  const QPoint at = control->mapTo(canvas.Canvas(), event.position().toPoint());
  return {canvas.Physical(at.x()), canvas.Physical(at.y())};
}

bool CanvasEditor::eventFilter(QObject* watched, QEvent* event) {
  const QString name = watched->objectName();
  // Every event of a handle goes to HandleEvent, and its return value decides whether Qt stops
  // delivering it. Only marker presses are consumed; other marker events pass on.
  if (name.startsWith(QLatin1String("Handle"))) return HandleEvent(NumberAtEnd(watched), event);
  if (name.startsWith(QLatin1String("TabOrd")) && event->type() == QEvent::MouseButtonPress) {
    TabOrderMarkerClick(NumberAtEnd(watched));
    return true;
  }
  return QObject::eventFilter(watched, event);
}

bool CanvasEditor::CanvasEvent(MenuCanvas& canvas, const CanvasItem& item, QEvent* event) {
  DocumentSlot* slot = Slot();
  // Every handler ignores the event when no menu is current (or it is another page's).
  if (slot == nullptr || canvas.Slot() != slot->number) return false;
  const QEvent::Type type = event->type();
  const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
  const bool move = type == QEvent::MouseMove;
  const bool release = type == QEvent::MouseButtonRelease;
  // mouse is dereferenced only in branches reached for mouse-event types.
  auto* mouse = static_cast<QMouseEvent*>(event);
  switch (item.kind) {
    case CanvasItem::Kind::Object:
      if (item.object < 1 || item.object > slot->menu.objectCount) return false;
      if (press) return ObjectPress(canvas, item, *mouse);
      if (move) {
        // A move counts only during a drag (state 0) with a real object selected; otherwise false
        // lets the control handle it.
        if (dragState_ < 0 || slot->selectedObject < 1) return false;
        ObjectMove(canvas, item, *mouse);
        return true;
      }
      if (release) {
        ObjectRelease(canvas, item);
        return true;
      }
      if (type == QEvent::KeyPress) return ObjectKey(item, *static_cast<QKeyEvent*>(event));
      // A context-menu event on an object is consumed, since the press already opened the
      // properties or the editor.
      return type == QEvent::ContextMenu;
    case CanvasItem::Kind::Background:
    case CanvasItem::Kind::Canvas:
    case CanvasItem::Kind::ScrollBox:
      if (type == QEvent::MouseButtonPress) {
        // A press on the background, the canvas or the scroll box clears and hides the selection.
        // false still lets those widgets receive the press.
        ClearSelection(false, true);
        if (mouse->button() == Qt::RightButton && item.kind == CanvasItem::Kind::Background &&
            hooks_.menuProperties) {
          hooks_.menuProperties();
        }
      }
      return false;
    case CanvasItem::Kind::AccessoryText:
    case CanvasItem::Kind::AccessoryImage:
    case CanvasItem::Kind::TimeLabel:
    case CanvasItem::Kind::DateLabel:
      if (type == QEvent::MouseButtonPress) {
        FixedPress(canvas, item, *mouse);
        return true;
      }
      if (move && dragState_ >= 0) {
        FixedMove(canvas, item, *mouse);
        return true;
      }
      if (release) {
        FixedRelease(canvas, item);
        return true;
      }
      return type == QEvent::ContextMenu;
  }
  return false;
}

bool CanvasEditor::ObjectPress(MenuCanvas& canvas, const CanvasItem& item, QMouseEvent& event) {
  DocumentSlot& slot = *Slot();
  const int n = item.object;
  const Qt::MouseButton button = event.button();
  // Other mouse buttons are consumed and do nothing.
  if (button != Qt::LeftButton && button != Qt::RightButton && button != Qt::MiddleButton) {
    return true;
  }
  // Steps common to every button: the object is selected, the handles wait.
  ClearSelection(true, false);
  slot.selectedObject = n;
  ShowIndicators();
  EnableObjectToolbar(true);
  SelectionAround(item.control);
  ShowHandles(false);
  // A push button takes focus so that its arrow keys and Delete reach ObjectKey.
  if (auto* push = qobject_cast<QPushButton*>(item.control)) push->setFocus();

  if (button != Qt::LeftButton) {
    const bool placedText = slot.menu.Object(n).Is(core::ObjectKind::PlacedText);
    // A placed text is edited in place; Shift opens its properties, as for every other kind.
    if (placedText && !(event.modifiers() & Qt::ShiftModifier)) {
      StartTextEditing(n);
      return true;
    }
    ObjectProperties();
    SelectionAround(canvas.ShownControl(n));
    return true;
  }

  dragControl_ = item.control;
  // State -2 lasts while BeginGesture writes its snapshot. pumpMessages can deliver the release
  // meanwhile, and ObjectRelease then turns the state into -3.
  dragState_ = -2;
  edit_.BeginGesture(slot, Snapshot::WithoutImages);
  if (hooks_.pumpMessages) hooks_.pumpMessages();
  if (dragState_ == -3) {
    // Released while the snapshot was written: a click, not a drag.
    dragState_ = -1;
    return true;
  }
  const core::TZVButton& object = slot.menu.Object(n);
  const core::Point pointer = ModelPointer(canvas, item.control, event);
  // Example: a pointer at (130, 45) on an object at (100, 40) gives an offset of (30, 5), and
  // ObjectMove subtracts it so the corner stays that far from the pointer.
  dragOffset_ = {pointer.left - object.left, pointer.top - object.top};
  dragState_ = 0;
  item.control->setCursor(Qt::SizeAllCursor);
  return true;
}

void CanvasEditor::ObjectMove(MenuCanvas& canvas, const CanvasItem& item, QMouseEvent& event) {
  if (inMove_) return;
  inMove_ = true;
  DocumentSlot& slot = *Slot();
  const int n = slot.selectedObject;
  const core::TZVButton& object = slot.menu.Object(n);
  const core::Point pointer = ModelPointer(canvas, item.control, event);
  const EditingSettings settings = Settings();
  // DragTarget is given the snap settings, the object's size and the background size along with
  // the wanted corner.
  const core::Point target = DragTarget(
      {pointer.left - dragOffset_.left, pointer.top - dragOffset_.top}, settings.snapToGrid,
      settings.gridSize, {object.width, object.height}, canvas.BackgroundSize());
  // No step is written when the target equals the current position, so small moves that snap to
  // the same place add nothing.
  if (target.left != object.left || target.top != object.top) {
    edit_.Step(slot,
               [&](core::TZVMenu& menu) {
                 menu.Object(n).left = target.left;
                 menu.Object(n).top = target.top;
               },
               {MenuChange::Scope::Geometry, n});
    canvas.ShowOutline(QRect(target.left, target.top, object.width, object.height));
    ShowIndicators();
  }
  inMove_ = false;
}

void CanvasEditor::ObjectRelease(MenuCanvas& canvas, const CanvasItem& item) {
  DocumentSlot& slot = *Slot();
  // Released while the snapshot is still being written: the press sees it and starts no drag.
  dragState_ = dragState_ == -2 ? -3 : -1;
  dragControl_ = nullptr;
  if (slot.selectedObject < 1 || slot.selectedObject > slot.menu.objectCount) return;
  const core::TZVButton& object = slot.menu.Object(slot.selectedObject);
  // editRect_ holds left, top, right, bottom. Example: an object at (100, 40) sized 80x30 gives
  // {100, 40, 180, 70}.
  editRect_ = {object.left, object.top, object.left + object.width, object.top + object.height};
  ShowHandles(true);
  // With resize false, nothing is written for the object; only the indicators, the handles and the
  // outline follow.
  ApplyEditRectangle(false);
  item.control->setCursor(Qt::PointingHandCursor);
  // The tab-order markers are drawn again because the object may have moved.
  if (tabOrderSlot_ == slot.number) ShowTabOrder(true);
  (void)canvas;
}

bool CanvasEditor::ObjectKey(const CanvasItem& item, QKeyEvent& event) {
  // Only push-button controls take keys, and other keys return false so the control keeps them.
  if (qobject_cast<QPushButton*>(item.control) == nullptr) return false;
  DocumentSlot& slot = *Slot();
  int dx = 0;
  int dy = 0;
  switch (event.key()) {
    case Qt::Key_Left:
      dx = -1;
      break;
    case Qt::Key_Right:
      dx = 1;
      break;
    case Qt::Key_Up:
      dy = -1;
      break;
    case Qt::Key_Down:
      dy = 1;
      break;
    case Qt::Key_Delete:
      Delete();
      return true;
    default:
      return false;
  }
  const int n = item.object;
  // The arrow keys move the button without a snapshot, as a nudge does, but without limits.
  edit_.Change(
      slot, Snapshot::None,
      [&](core::TZVMenu& menu) {
        menu.Object(n).left += dx;
        menu.Object(n).top += dy;
      },
      {MenuChange::Scope::Geometry, n}, false);
  SelectionAround(item.control);
  ShowIndicators();
  item.control->setFocus();
  return true;
}

void CanvasEditor::FixedPress(MenuCanvas& canvas, const CanvasItem& item, QMouseEvent& event) {
  DocumentSlot& slot = *Slot();
  const bool clockLabel =
      item.kind == CanvasItem::Kind::TimeLabel || item.kind == CanvasItem::Kind::DateLabel;
  // A clock label is picked up by any button, the accessory items only by the left button.
  if (!clockLabel && event.button() != Qt::LeftButton) {
    // The accessory image hides on a right click; the accessory text's editing box is part of
    // in-place editing.
    if (item.kind == CanvasItem::Kind::AccessoryImage && event.button() == Qt::RightButton) {
      item.control->hide();
    }
    if (item.kind == CanvasItem::Kind::AccessoryText && event.button() == Qt::RightButton) {
      OpenAccessoryBox();
    }
    return;
  }
  // The outline and handles are hidden only for the accessory image; a clock label and the
  // accessory text keep them.
  ClearSelection(false, !clockLabel && item.kind != CanvasItem::Kind::AccessoryText);
  const QRect bounds = canvas.ModelBounds(item.control);
  if (item.kind == CanvasItem::Kind::AccessoryText) {
    editRect_ = {bounds.left(), bounds.top(), bounds.left() + bounds.width(),
                 bounds.top() + bounds.height()};
    ShowHandles(true);
    canvas.ShowOutline(bounds);
  }
  // kDraggingAccessory makes ApplyEditRectangle treat editRect_ as the accessory area's.
  slot.selectedObject = clockLabel ? kDraggingClockLabel : kDraggingAccessory;
  dragControl_ = item.control;
  edit_.BeginGesture(slot, Snapshot::WithoutImages);
  const core::Point pointer = ModelPointer(canvas, item.control, event);
  // The offset is taken from the control's model bounds, so the item keeps its place under the
  // pointer.
  dragOffset_ = {pointer.left - bounds.left(), pointer.top - bounds.top()};
  dragState_ = 0;
}

void CanvasEditor::FixedMove(MenuCanvas& canvas, const CanvasItem& item, QMouseEvent& event) {
  // Moves reach this handler only for the control the press picked up.
  if (inMove_ || dragControl_ != item.control) return;
  inMove_ = true;
  DocumentSlot& slot = *Slot();
  const core::Point pointer = ModelPointer(canvas, item.control, event);
  const EditingSettings settings = Settings();
  int left = SnapToGrid(pointer.left - dragOffset_.left, settings.snapToGrid, settings.gridSize);
  int top = SnapToGrid(pointer.top - dragOffset_.top, settings.snapToGrid, settings.gridSize);
  switch (item.kind) {
    case CanvasItem::Kind::AccessoryText:
      // The area is clamped at 0 on the left and top and keeps its size. Example: a wanted corner
      // of (-7, 12) with a 120x40 area gives {0, 12, 120, 52}.
      editRect_ = {std::max(0, left), std::max(0, top), std::max(0, left) + editRect_.Width(),
                   std::max(0, top) + editRect_.Height()};
      ApplyEditRectangle(false);
      break;
    case CanvasItem::Kind::AccessoryImage:
      left = std::max(0, left);
      top = std::max(0, top);
      edit_.Step(slot,
                 [&](core::TZVMenu& menu) {
                   menu.accessoryAnimationPos = {left, top};
                 },
                 {MenuChange::Scope::Fixed, 0});
      break;
    case CanvasItem::Kind::TimeLabel:
    case CanvasItem::Kind::DateLabel: {
      // The clock labels snap but may go anywhere; Find Controls brings them back.
      const bool time = item.kind == CanvasItem::Kind::TimeLabel;
      // The clock labels are not clamped.
      edit_.Step(slot,
                 [&](core::TZVMenu& menu) {
                   (time ? menu.timeLabelPos : menu.dateLabelPos) = core::Point{left, top};
                 },
                 {MenuChange::Scope::Fixed, 0});
      break;
    }
    default:
      break;
  }
  inMove_ = false;
}

void CanvasEditor::FixedRelease(MenuCanvas& canvas, const CanvasItem& item) {
  DocumentSlot& slot = *Slot();
  // Only the release of a press that picked this control up (a right click opens the editing
  // box instead, whose selection the release must not clear).
  if (dragControl_ != item.control) return;
  dragState_ = -1;
  dragControl_ = nullptr;
  if (item.kind == CanvasItem::Kind::TimeLabel || item.kind == CanvasItem::Kind::DateLabel) {
    // ClearSelection runs first because it resets selectedObject and switches text formatting off;
    // both are set again below.
    ClearSelection(false, true);
    if (hooks_.enableTextFormatting) hooks_.enableTextFormatting(true);
    slot.selectedObject =
        item.kind == CanvasItem::Kind::TimeLabel ? kTimeLabelSelected : kDateLabelSelected;
    canvas.ShowOutline(canvas.ModelBounds(item.control));
    ShowHandles(false);
    // The clicked label is the text the tool bar formats now.
    if (hooks_.showTextFormat) {
      const bool time = slot.selectedObject == kTimeLabelSelected;
      hooks_.showTextFormat(ReadFontSpec(time ? slot.menu.timeFont : slot.menu.dateFont));
    }
    return;
  }
  // The handles stay and resize the accessory text area.
  slot.selectedObject = kNothingSelected;
}

bool CanvasEditor::HandleEvent(int handle, QEvent* event) {
  DocumentSlot* slot = Slot();
  MenuCanvas* canvas = Canvas();
  // A widget name without a number gives -1 and is ignored.
  if (slot == nullptr || canvas == nullptr || handle < 0) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      heldHandle_ = handle;
      // The press opens the gesture that the following resize steps belong to, and focus moves to
      // the page's canvas widget.
      edit_.BeginGesture(*slot, Snapshot::WithoutImages);
      canvas->Canvas()->setFocus();
      return true;
    case QEvent::MouseMove: {
      // While a handle is held, moves that arrive during a step are consumed; with no handle held
      // they pass.
      if (heldHandle_ < 0 || inMove_) return heldHandle_ >= 0;
      inMove_ = true;
      auto* mouse = static_cast<QMouseEvent*>(event);
      const core::Point pointer = ModelPointer(
          *canvas, static_cast<QWidget*>(handles_[static_cast<std::size_t>(heldHandle_)]), *mouse);
      const EditingSettings settings = Settings();
      // The pointer is moved kHalfHandle right and down before snapping.
      const int x = SnapToGrid(pointer.left + kHalfHandle, settings.snapToGrid, settings.gridSize);
      const int y = SnapToGrid(pointer.top + kHalfHandle, settings.snapToGrid, settings.gridSize);
      // ResizeWithHandle moves the edges that this handle controls, and ApplyEditRectangle(true)
      // writes the new size to the model.
      editRect_ = ResizeWithHandle(editRect_, heldHandle_, x, y);
      ApplyEditRectangle(true);
      inMove_ = false;
      return true;
    }
    case QEvent::MouseButtonRelease: {
      if (heldHandle_ < 0) return false;
      heldHandle_ = -1;
      const int n = slot->selectedObject;
      if (n >= 1 && n <= slot->menu.objectCount) {
        // A placed image is fitted to its new size only on release. A text button is rendered and
        // shown once more.
        if (slot->menu.Object(n).Is(core::ObjectKind::PlacedImage)) FitPlacedImage(n);
        if (slot->menu.Object(n).Is(core::ObjectKind::TextButton)) {
          canvas->RenderTextButton(n);
          canvas->ShowObject(n);
        }
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace corvale::editor
