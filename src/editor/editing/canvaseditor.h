#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/formats/menu.h"
#include "core/foundation/prompter.h"
#include "core/graphics/scaling.h"
#include "editor/canvas/menucanvas.h"
#include "editor/document/documentslot.h"
#include "editor/document/menuedit.h"
#include "editor/document/objectedits.h"
#include "editor/editing/objectclipboard.h"
#include "editor/editing/propertiesdialogs.h"

class QMouseEvent;
class QKeyEvent;

// The canvas tools (select, drag, resize, nudge), the edit commands (insert, delete, order,
// clipboard, tab order, find controls, AutoSeek) and the selection they work on.
namespace corvale::editor {

// Special values of selectedObject besides an object's number.
inline constexpr int kDraggingAccessory = -20;
inline constexpr int kDraggingClockLabel = -40;
inline constexpr int kTimeLabelSelected = -4;
inline constexpr int kDateLabelSelected = -5;

inline constexpr const char* kNoObjectSelected = "There is currently no object selected.";
inline constexpr const char* kNoObjectClockSelected =
    "There is currently no object selected.\r\rTo format the time or date, you can use the "
    "formatting option in the formatting toolbar.";
inline constexpr const char* kTooManyButtons =
    "You cannot add more than 200 objects.\r\n\r\nTry organising your buttons into submenus "
    "instead.";
inline constexpr const char* kTooManyObjects =
    "You cannot add more than 200 objects to a single menu.";
inline constexpr const char* kNotImageBased = "The current object is not image based.";
inline constexpr const char* kOnlyGraphicalButtons =
    "This function only works on graphical buttons.";
inline constexpr const char* kFindControlsQuestion =
    "This function allows you to retrieve controls which have become lost. This can include "
    "buttons, accessory text and image as well as the date and time. The controls will "
    "automatically be placed on the form if it is deemed that they are lost.\r\n\r\nDo you wish "
    "to continue?";
inline constexpr const char* kFindControlsComplete = "Find controls complete.";
inline constexpr const char* kSearchingCaption = "Searching for best location...";

// What the editing layer asks of the main window.
struct EditingHooks {
  std::function<DocumentSlot*()> currentDocument;
  std::function<MenuCanvas*(int slot)> canvasOf;
  std::function<core::MessageAnswer(const std::string& text, core::MessageKind kind,
                                    core::MessageButtons buttons)>
      ask;
  std::function<void()> beep;
  std::function<void()> pumpMessages;
  // Label2 and Label3, and whether the Object tool bar's buttons are enabled.
  std::function<void(const QString& number, const QString& bounds)> showIndicators;
  std::function<void(bool on)> enableObjectToolbar;
  std::function<void(bool on)> enableTextFormatting;
  std::function<void(int tip)> showTip;
  // The Show/Set Tab Order button's pressed state.
  std::function<void(bool pressed)> setTabOrderButton;
  // Timer1 paused while AutoSeek runs.
  std::function<void(bool running)> runClock;
  // A right click on the background opens the menu's properties.
  std::function<void()> menuProperties;
  std::function<QWidget*()> window;
  // The editor-wide colour values and settings the properties dialogs read.
  std::function<ColourValues*()> colours;
  std::function<EditorSettings*()> settings;
};

// Snapping and placement settings as the main window holds them.
struct EditingSettings {
  bool snapToGrid = true;
  int gridSize = 6;
  bool autoPlaceButtons = false;
};

class CanvasEditor : public QObject {
  Q_OBJECT

 public:
  CanvasEditor(EditingHooks hooks, MenuEdit& edit, QObject* parent = nullptr);
  ~CanvasEditor() override;

  void SetSettings(std::function<EditingSettings()> settings) { settings_ = std::move(settings); }
  // The eight handles (Handle000..007) and the 100 tab-order markers (TabOrd001..100), parked on
  // drawer while no canvas uses them.
  void SetSharedControls(std::vector<QWidget*> handles, std::vector<QWidget*> markers,
                         QWidget* drawer);
  // A new page: its mouse and key events come here.
  void AttachCanvas(MenuCanvas& canvas);
  // The page is about to go: the shared controls on it return to the drawer.
  void DetachCanvas(MenuCanvas& canvas);
  // The page shows a change made through menuedit.
  void ShowChange(DocumentSlot& slot, const MenuChange& change);

  // Selection.
  void SelectObject(int object);
  // Clears the selection; keepVariables leaves selectedObject and the indicators, hide hides
  // the outline and the handles.
  void ClearSelection(bool keepVariables, bool hide);
  void ApplyEditRectangle(bool resize);
  void ShowHandles(bool on);
  void EnableObjectToolbar(bool on);
  const EditRect& EditRectangle() const { return editRect_; }

  // Commands.
  void InsertButton();
  void InsertImage();
  void InsertText();
  void InsertShape();
  void ObjectProperties();
  void OriginalImageSize();
  void Nudge(int dx, int dy);
  void StepSelection(SelectStep step);
  void Delete();
  void Copy();
  void Cut();
  void Paste();
  void BringToFront();
  void SendToBack();
  void BringForward();
  void SendBackward();
  void Undo();
  void Redo();
  void FindControls();
  void ShowTabOrder(bool on);
  // The Show/Set Tab Order button was toggled.
  void SwitchTabOrder(bool on);
  void TabOrderMarkerClick(int marker);
  int TabOrderSlot() const { return tabOrderSlot_; }
  void AutoSeek();

  // Timer1: clock labels, the outline's blink, buttons showing another frame.
  void Timer1_Timer();
  // Timer3: the countdown to drawing a resized shape again.
  void Timer3_Timer();

  // The drag state: -1 idle, -2 snapshot being taken, -3 released meanwhile, 0 dragging.
  int DragState() const { return dragState_; }
  const ObjectClipboard& Clipboard() const { return clipboard_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  DocumentSlot* Slot() const;
  MenuCanvas* Canvas() const;
  EditingSettings Settings() const;
  bool CanvasEvent(MenuCanvas& canvas, const CanvasItem& item, QEvent* event);
  bool ObjectPress(MenuCanvas& canvas, const CanvasItem& item, QMouseEvent& event);
  void ObjectMove(MenuCanvas& canvas, const CanvasItem& item, QMouseEvent& event);
  void ObjectRelease(MenuCanvas& canvas, const CanvasItem& item);
  bool ObjectKey(const CanvasItem& item, QKeyEvent& event);
  void FixedPress(MenuCanvas& canvas, const CanvasItem& item, QMouseEvent& event);
  void FixedMove(MenuCanvas& canvas, const CanvasItem& item, QMouseEvent& event);
  void FixedRelease(MenuCanvas& canvas, const CanvasItem& item);
  bool HandleEvent(int handle, QEvent* event);
  // The model point under the pointer of a mouse event on a canvas control.
  core::Point ModelPointer(MenuCanvas& canvas, const QWidget* control, QMouseEvent& event) const;
  void ShowIndicators();
  void SelectionAround(QWidget* control);
  void PlaceHandles();
  void ParkHandles();
  void ParkMarkers();
  void RenderPlacedText(core::TZVButton& object) const;
  void FitPlacedImage(int object);
  // Insert Image / Text / Shape.
  void InsertPlaced(core::ObjectKind kind);
  // The new object's properties dialog; false when it was cancelled and the object was taken
  // out again.
  PropertiesContext DialogContext(const DocumentSlot& slot) const;
  bool ConfirmNewObject(int object, bool buttonDialog);
  void RemoveNewObject(int object);
  void Reorder(std::optional<int> (*command)(core::TZVMenu&, int));
  void RunAutoSeek(DocumentSlot& slot, MenuCanvas& canvas, int object);

  EditingHooks hooks_;
  MenuEdit& edit_;
  // The object properties dialog's choices, kept while the editor runs.
  std::unique_ptr<ObjectPropsSession> objectSession_;
  std::function<EditingSettings()> settings_;
  std::vector<QPointer<QWidget>> handles_;
  std::vector<QPointer<QWidget>> markers_;
  QPointer<QWidget> drawer_;
  ObjectClipboard clipboard_;
  core::Scaler scaler_;

  EditRect editRect_;
  int dragState_ = -1;
  core::Point dragOffset_;
  QPointer<QWidget> dragControl_;
  int heldHandle_ = -1;
  bool inMove_ = false;        // the re-entry flag of a mouse-move step
  bool applyingRect_ = false;  // nested ApplyEditRectangle calls are ignored
  bool handlesShown_ = false;
  int cascadeOffset_ = 0;
  int lastButtonKind_ = 0;
  int shapeCountdown_ = -1;
  int tabOrderSlot_ = -1;
  int tabClicks_ = 0;
};

}  // namespace corvale::editor
