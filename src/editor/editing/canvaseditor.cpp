/*
 * Keeps the editor's selection and shows, on a page, the menu changes that MenuEdit reports. The
 * current document and its page are reached only through EditingHooks, so most methods look both
 * up first and do nothing when either is missing. The selection lives in the slot's selectedObject
 * as an object number or a special value, and the resize rectangle lives in editRect_. The eight
 * handles and the tab-order markers are shared widgets that move between pages and the drawer.
 * ShowChange redraws as little as a MenuChange's scope needs, and the two timers blink the outline
 * and redraw a resized shape once resizing pauses.
 */
#include "editor/editing/canvaseditor.h"

#include <QEvent>
#include <QLabel>
#include <QTextEdit>
#include <QTimer>

#include "core/graphics/shaperender.h"
#include "editor/dialogs/objectprops/tform2.h"
#include "richtext/renderpng.h"

// The selection and how a page shows the changes made through menuedit.
namespace corvale::editor {

namespace {

// The handles sit at the four corners and four side midpoints, in clockwise order from the
// top-left, matching the places array in PlaceHandles.
constexpr int kHandleCount = 8;
// Top and left handles sit 4 units outside the rectangle. Bottom and right handles sit 3 units in
// from the right or bottom coordinate, and middle handles are centred by subtracting 3.
constexpr int kHandleOutside = 4;
constexpr int kHandleInside = 3;

// For example, BoundsText(10, 20, 100, 50) gives "L 10, T 20, W 100, H 50".
QString BoundsText(int left, int top, int width, int height) {
  return QString("L %1, T %2, W %3, H %4").arg(left).arg(top).arg(width).arg(height);
}

}  // namespace

namespace {
// How long after a page appears the button dialog is built ahead of its first opening.
constexpr int kPrepareButtonDialogMs = 1500;
}  // namespace

// Both dialog sessions exist from construction on, so the other methods use them without null
// checks.
CanvasEditor::CanvasEditor(EditingHooks hooks, MenuEdit& edit, QObject* parent)
    : QObject(parent),
      hooks_(std::move(hooks)),
      edit_(edit),
      objectSession_(std::make_unique<ObjectPropsSession>()),
      buttonSession_(std::make_unique<ButtonPropsSession>()) {
  // Until SetSettings is called, Settings() returns the defaults: snap on, grid 6, no automatic
  // placement.
  settings_ = [] { return EditingSettings{}; };
}

CanvasEditor::~CanvasEditor() = default;

DocumentSlot* CanvasEditor::Slot() const {
  return hooks_.currentDocument ? hooks_.currentDocument() : nullptr;
}

MenuCanvas* CanvasEditor::Canvas() const {
  DocumentSlot* slot = Slot();
  // The page is looked up by the current slot's number. The result is null when there is no
  // current document or no canvasOf hook.
  return slot != nullptr && hooks_.canvasOf ? hooks_.canvasOf(slot->number) : nullptr;
}

EditingSettings CanvasEditor::Settings() const { return settings_(); }

// The lists hold QPointers, so a widget deleted elsewhere reads as null and the loops over these
// lists skip it. The editor filters each widget's events: eventFilter sends Handle events to
// HandleEvent and TabOrd presses to TabOrderMarkerClick.
void CanvasEditor::SetSharedControls(std::vector<QWidget*> handles, std::vector<QWidget*> markers,
                                     QWidget* drawer) {
  drawer_ = drawer;
  handles_.assign(handles.begin(), handles.end());
  markers_.assign(markers.begin(), markers.end());
  for (QWidget* control : handles) control->installEventFilter(this);
  for (QWidget* control : markers) control->installEventFilter(this);
}

void CanvasEditor::AttachCanvas(MenuCanvas& canvas) {
  // The page pointer is captured so each event carries its page; CanvasEvent then drops events
  // from any page other than the current document's.
  canvas.SetMouseHandler([this, page = &canvas](const CanvasItem& item, QEvent* event) {
    return CanvasEvent(*page, item, event);
  });
  // With a menu open the author will soon want a button's properties: the dialog is built
  // while the editor waits for input rather than when it is asked for.
  if (!buttonSession_->Prepared()) {
    // The timer uses this editor as its context object, so Qt drops the call if the editor is
    // gone. Every page attached before Prepared() turns true schedules a call of its own.
    QTimer::singleShot(kPrepareButtonDialogMs, this, &CanvasEditor::PrepareButtonDialog);
  }
}

void CanvasEditor::PrepareButtonDialog() {
  // Nothing is prepared without a window hook, and the next AttachCanvas checks Prepared() again.
  if (hooks_.window) buttonSession_->Prepare(hooks_.window());
}

void CanvasEditor::DetachCanvas(MenuCanvas& canvas) {
  // The shared controls must not go with the page.
  for (const auto& control : handles_) {
    // Qt deletes child widgets with their parent, so the handles and markers on this page's canvas
    // widget are moved to drawer_ first.
    if (control && control->parentWidget() == canvas.Canvas()) control->setParent(drawer_);
  }
  for (const auto& control : markers_) {
    if (control && control->parentWidget() == canvas.Canvas()) control->setParent(drawer_);
  }
  if (richAccEdit_ && richAccEdit_->parentWidget() == canvas.Canvas()) ParkTextEditor(true);
  // tabOrderSlot_ is -1 while tab order is shown on no page.
  if (tabOrderSlot_ == canvas.Slot()) tabOrderSlot_ = -1;
  // A drag whose control lies in this page's window is abandoned by returning to the idle state,
  // -1.
  if (dragControl_ && dragControl_->window() == canvas.window()) dragState_ = -1;
}

void CanvasEditor::ShowChange(DocumentSlot& slot, const MenuChange& change) {
  MenuCanvas* canvas = hooks_.canvasOf ? hooks_.canvasOf(slot.number) : nullptr;
  if (canvas == nullptr) return;
  switch (change.scope) {
    case MenuChange::Scope::Geometry:
      // Geometry only moves or resizes the control, and no pictures are rebuilt.
      canvas->PlaceObject(change.object);
      break;
    case MenuChange::Scope::Object:
      // The object's cached pictures are dropped, so ShowObject builds them again from the model.
      canvas->ForgetPictures(change.object);
      canvas->ShowObject(change.object);
      break;
    case MenuChange::Scope::Objects:
      // Records from this number on moved: their pixmaps are made again.
      canvas->ForgetPicturesFrom(std::max(1, change.object));
      canvas->ShowObjects();
      // The object numbers have shifted, so tab-order markers shown on this page are drawn again.
      if (tabOrderSlot_ == slot.number) ShowTabOrder(true);
      break;
    case MenuChange::Scope::Fixed:
      canvas->PlaceFixedControls();
      break;
    case MenuChange::Scope::Settings:
      // Settings changes show nothing on the page.
      break;
    case MenuChange::Scope::Menu:
      canvas->ShowMenu(change.framesKept);
      if (tabOrderSlot_ == slot.number) ShowTabOrder(true);
      break;
  }
}

void CanvasEditor::ShowIndicators() {
  DocumentSlot* slot = Slot();
  const int n = slot != nullptr ? slot->selectedObject : kNothingSelected;
  if (!hooks_.showIndicators) return;
  // Both indicators read "(na)" when there is no document, when nothing is selected, or when a
  // clock-label or drag value is selected.
  if (slot == nullptr || n < 1 || n > slot->menu.objectCount) {
    hooks_.showIndicators(QStringLiteral("(na)"), QStringLiteral("(na)"));
    return;
  }
  const core::TZVButton& object = slot->menu.Object(n);
  hooks_.showIndicators(QString::number(n),
                        BoundsText(object.left, object.top, object.width, object.height));
}

void CanvasEditor::EnableObjectToolbar(bool on) {
  if (hooks_.enableObjectToolbar) hooks_.enableObjectToolbar(on);
}

void CanvasEditor::SelectionAround(QWidget* control) {
  MenuCanvas* canvas = Canvas();
  if (canvas == nullptr || control == nullptr) return;
  // The outline uses the control's bounds mapped back into model coordinates.
  canvas->ShowOutline(canvas->ModelBounds(control));
}

void CanvasEditor::SelectObject(int object) {
  DocumentSlot* slot = Slot();
  MenuCanvas* canvas = Canvas();
  if (slot == nullptr || canvas == nullptr) return;
  // An out-of-range number, including any special value, leaves the selection unchanged.
  if (object < 1 || object > slot->menu.objectCount) return;
  slot->selectedObject = object;
  ShowIndicators();
  EnableObjectToolbar(true);
  SelectionAround(canvas->ShownControl(object));
  // Selecting shows the outline but hides the handles; ObjectRelease shows them again.
  ShowHandles(false);
}

void CanvasEditor::ClearSelection(bool keepVariables, bool hide) {
  // Clearing the selection ends an edit in place (the editing box closes with it).
  FinishTextEditing();
  // FinishTextEditing has already run, even when no document is current.
  DocumentSlot* slot = Slot();
  MenuCanvas* canvas = Canvas();
  if (slot == nullptr || canvas == nullptr) return;
  if (!keepVariables) {
    const int n = slot->selectedObject;
    if (n >= 1 && n <= slot->menu.objectCount &&
        slot->menu.Object(n).Is(core::ObjectKind::GraphicalButton)) {
      // A graphical button may be showing another frame, so it is set back to frame 0 before it
      // stops being the selection.
      canvas->SetObjectFrame(n, 0);
    }
    slot->selectedObject = kNothingSelected;
    ShowIndicators();
    EnableObjectToolbar(false);
    canvas->HideOutline();
  }
  // With keepVariables set and hide clear, only the text-formatting switch below changes.
  if (hide) {
    canvas->HideOutline();
    ShowHandles(false);
  }
  // Text formatting is switched off on every call that finds a slot and a page. FixedRelease turns
  // it back on after selecting a clock label.
  if (hooks_.enableTextFormatting) hooks_.enableTextFormatting(false);
}

void CanvasEditor::ShowHandles(bool on) {
  // handlesShown_ lets ApplyEditRectangle move the handles only while they are visible.
  handlesShown_ = on;
  if (on) {
    PlaceHandles();
  } else {
    ParkHandles();
  }
}

void CanvasEditor::ParkHandles() {
  for (const auto& handle : handles_) {
    if (handle) handle->hide();
  }
}

// Unlike ParkHandles, the markers are also handed back to drawer_, when it still exists.
void CanvasEditor::ParkMarkers() {
  for (const auto& marker : markers_) {
    if (!marker) continue;
    marker->hide();
    if (drawer_ && marker->parentWidget() != drawer_) marker->setParent(drawer_);
  }
}

void CanvasEditor::PlaceHandles() {
  MenuCanvas* canvas = Canvas();
  if (canvas == nullptr) return;
  const EditRect& r = editRect_;
  const int top = r.top - kHandleOutside;
  const int bottom = r.bottom - kHandleInside;
  const int middleRow = r.top + r.Height() / 2 - kHandleInside;
  const int left = r.left - kHandleOutside;
  const int right = r.right - kHandleInside;
  const int middleColumn = r.left + r.Width() / 2 - kHandleInside;
  // Example: r = {10, 20, 110, 70} puts the top row at 16, the middle row at 42 and the bottom row
  // at 67, and the left column at 6, the middle column at 57 and the right column at 107.
  const core::Point places[kHandleCount] = {
      {left, top},     {middleColumn, top},    {right, top},   {right, middleRow},
      {right, bottom}, {middleColumn, bottom}, {left, bottom}, {left, middleRow}};
  // When fewer than eight handle widgets were given, only those are placed; null ones are skipped.
  for (int i = 0; i < kHandleCount && i < static_cast<int>(handles_.size()); ++i) {
    if (handles_[static_cast<std::size_t>(i)]) {
      canvas->Adopt(handles_[static_cast<std::size_t>(i)], places[i]);
    }
  }
}

void CanvasEditor::RenderPlacedText(core::TZVButton& object) const {
  const DocumentSlot* slot = Slot();
  // An object with zero or negative width or height keeps its old objectImage.
  if (slot == nullptr || object.width <= 0 || object.height <= 0) return;
  // A placed text keeps its text where buttons keep their accessory text.
  object.objectImage = richtext::RenderRichTextPng(
      object.accessoryText, object.width, slot->menu.accessoryBackColour.Colour(),
      richtext::MenuShadowDepth(slot->menu.accessoryShadow), object.height);
}

void CanvasEditor::ApplyEditRectangle(bool resize) {
  DocumentSlot* slot = Slot();
  MenuCanvas* canvas = Canvas();
  if (slot == nullptr || canvas == nullptr) return;
  const EditRect r = editRect_;
  if (hooks_.showIndicators) {
    // The indicators follow editRect_ before the re-entry guard, so a nested call still updates
    // them.
    hooks_.showIndicators(
        slot->selectedObject >= 1 ? QString::number(slot->selectedObject) : QStringLiteral("(na)"),
        BoundsText(r.left, r.top, r.Width(), r.Height()));
  }
  // A call made while another is applying the rectangle (for example from a redraw inside Step)
  // stops here.
  if (applyingRect_) return;
  applyingRect_ = true;
  if (handlesShown_) PlaceHandles();
  const int n = slot->selectedObject;
  if (n >= 1 && n <= slot->menu.objectCount) {
    // For an object, resize false writes nothing to the model; only the outline follows, as after
    // a drag that Step already wrote.
    if (resize) {
      edit_.Step(*slot,
                 [&](core::TZVMenu& menu) {
                   core::TZVButton& object = menu.Object(n);
                   object.left = r.left;
                   object.top = r.top;
                   object.width = r.Width();
                   object.height = r.Height();
                 },
                 {MenuChange::Scope::Geometry, n});
      core::TZVButton& object = slot->menu.Object(n);
      // Text buttons and placed texts are rendered again at their new size immediately. A shape is
      // only scheduled, and each further resize resets the countdown to 20, so Timer3 draws it
      // once resizing pauses.
      if (object.Is(core::ObjectKind::TextButton)) {
        canvas->RenderTextButton(n);
        canvas->ShowObject(n);
      } else if (object.Is(core::ObjectKind::PlacedText)) {
        RenderPlacedText(object);
        canvas->ShowObject(n);
      } else if (object.Is(core::ObjectKind::PlacedShape)) {
        shapeCountdown_ = 20;
      }
    }
    canvas->ShowOutline(QRect(r.left, r.top, r.Width(), r.Height()));
  } else if (n == kNothingSelected || n == kDraggingAccessory) {
    // The rectangle is the accessory text area's.
    edit_.Step(*slot,
               [&](core::TZVMenu& menu) {
                 menu.accessoryArea.left = r.left;
                 menu.accessoryArea.top = r.top;
                 // The accessory area always moves with the rectangle, but takes the new size only
                 // when resize is set.
                 if (resize) {
                   menu.accessoryArea.width = r.Width();
                   menu.accessoryArea.height = r.Height();
                 }
               },
               {MenuChange::Scope::Fixed, 0});
    if (resize) {
      // The accessory text is rendered again only when its size changed.
      canvas->MarkAccessoryForRendering(0);
      canvas->ShowAccessoryContent(0);
    }
    canvas->ShowOutline(QRect(r.left, r.top, r.Width(), r.Height()));
  }
  applyingRect_ = false;
}

void CanvasEditor::FitPlacedImage(int n) {
  DocumentSlot* slot = Slot();
  MenuCanvas* canvas = Canvas();
  if (slot == nullptr || canvas == nullptr || n < 1 || n > slot->menu.objectCount) return;
  core::TZVButton& object = slot->menu.Object(n);
  const core::Bitmap* source = object.frames.Get(core::ImageState::Up, 0);
  // Fitting applies only to a placed image that has a non-empty Up frame 0.
  if (!object.Is(core::ObjectKind::PlacedImage) || source == nullptr || source->Empty()) return;
  // The smaller ratio fits the picture inside the object while keeping its shape. For example, a
  // 200x100 source in a 150x150 object gives scale 0.75, so the picture becomes 150x75, truncated
  // to whole pixels.
  const double scale = std::min(static_cast<double>(object.width) / source->width,
                                static_cast<double>(object.height) / source->height);
  const int width = static_cast<int>(source->width * scale);
  const int height = static_cast<int>(source->height * scale);
  // A fit that truncates to zero in either direction changes nothing.
  if (width < 1 || height < 1) return;
  core::Bitmap fitted;
  scaler_.ScaleSmooth(*source, fitted, width, true, height);
  // The fitted picture goes to Up frame 1 and frame 0 is left as it was, so each fit scales from
  // the same source.
  edit_.Step(
      *slot,
      [&](core::TZVMenu& menu) { menu.Object(n).frames.Set(core::ImageState::Up, 1, fitted); },
      {MenuChange::Scope::Object, n});
}

void CanvasEditor::Timer1_Timer() {
  MenuCanvas* canvas = Canvas();
  DocumentSlot* slot = Slot();
  if (canvas == nullptr || slot == nullptr) return;
  canvas->UpdateClockLabels();
  // The outline blinks only while a real object (number 1 or more) is selected, not a clock label
  // or drag value.
  if (slot->selectedObject >= 1) canvas->BlinkOutline();
  canvas->RestoreObjectFrames();
}

void CanvasEditor::Timer3_Timer() {
  // A countdown of -1 is idle. After a resize sets it to 20, the shape is drawn on the 21st tick,
  // when it reaches 0, and then it drops to -1 and stops.
  if (shapeCountdown_ < 0) return;
  if (shapeCountdown_ == 0) {
    DocumentSlot* slot = Slot();
    MenuCanvas* canvas = Canvas();
    const int n = slot != nullptr ? slot->selectedObject : -1;
    // The shape is drawn only if the selection is still a placed shape when the countdown runs
    // out.
    if (canvas != nullptr && n >= 1 && n <= slot->menu.objectCount &&
        slot->menu.Object(n).Is(core::ObjectKind::PlacedShape)) {
      core::RenderShape(slot->menu.Object(n));
      canvas->ShowObject(n);
    }
  }
  --shapeCountdown_;
}

}  // namespace corvale::editor
