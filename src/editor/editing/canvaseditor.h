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
#include "editor/dialogs/buttonprops/runbuttonprops.h"
#include "editor/document/documentslot.h"
#include "editor/document/menuedit.h"
#include "editor/document/objectedits.h"
#include "editor/editing/objectclipboard.h"
#include "editor/editing/propertiesdialogs.h"
#include "editor/editing/textformat.h"

class QMouseEvent;
class QKeyEvent;
class QLabel;
class QTextEdit;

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
  // The formatting tool bar shows the format of the text being formatted.
  std::function<void(const ShownTextFormat& format)> showTextFormat;
  // The status bar's version display again, and the hover object forgotten (after the button
  // properties dialog's OK).
  std::function<void()> resetStatusBar;
};

// Tool-bar target codes of the colour drop-downs.
inline constexpr int kShadowColourTarget = 4;
inline constexpr int kTextColourTarget = 18;
inline constexpr int kTextColourTargetToo = 19;
inline constexpr int kClockColourTarget = 28;
inline constexpr int kClockColourTargetToo = 29;
inline constexpr int kSeeThroughTarget = 31;
inline constexpr int kSeeThroughTargetToo = 32;

// The accessory editing box's buttons, told apart by the last two digits of their names.
inline constexpr int kBoxPrevious = 67;
inline constexpr int kBoxNext = 68;
inline constexpr int kBoxClose = 65;
inline constexpr const char* kDefaultTextLabel = "Default Text";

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
  // What Insert Button gives the next button: its kind (the last button kind) and a text
  // button's caption and size.
  const NewButtonDefaults& DefaultsForNewButtons() const { return newButtonDefaults_; }
  // The button properties dialog, built ahead of its first opening.
  void PrepareButtonDialog();
  void AutoSeek();

  // Timer1: clock labels, the outline's blink, buttons showing another frame.
  void Timer1_Timer();
  // Timer3: the countdown to drawing a resized shape again.
  void Timer3_Timer();

  // In-place text editing: the one rich-text editor RichAccEdit over a placed text or over
  // the accessory text area (the editing box with its tool bar ToolBar6).
  void StartTextEditing(int object);
  void OpenAccessoryBox();
  // Previous (67), Next (68) and Close Editing Box (65).
  void AccessoryBoxButton(int which);
  // Stores the editor's text, renders it into its picture (one undo level when the text
  // changed) and puts the editor away. Nothing when no text is being edited.
  void FinishTextEditing();
  bool TextEditing() const;
  QTextEdit* RichAccEdit() const;
  QWidget* AccessoryToolBar() const;
  // What the editor holds: an object's number, 0 the default accessory text, -1 nothing.
  int EditedText() const { return editTarget_; }

  // The formatting tool bar: applied to the clock label selected (-4, -5), else to the
  // in-place editor's selection.
  void ApplyTextChange(const TextChange& change);
  void ApplyAlignment(Qt::Alignment alignment);
  // The format of the text being formatted, when there is one.
  std::optional<ShownTextFormat> TextFormat() const;
  // A colour accepted in a drop-down, for a tool-bar target code (4, 18/19, 28/29, 31/32;
  // transparentIndex for the see-through codes). Other codes change nothing but the
  // modified mark.
  void ApplyPickedColour(int target, QColor colour, bool snapshot, int transparentIndex = -1);
  void SetShadowDepth(int depth);
  // Show/Hide Time (time) and Show/Hide Date.
  void ShowClockLabel(bool time, bool visible);
  bool Applying() const { return applying_; }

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
  PropertiesContext DialogContext(const DocumentSlot& slot);
  bool ConfirmNewObject(int object, bool buttonDialog);
  void RemoveNewObject(int object);
  void Reorder(std::optional<int> (*command)(core::TZVMenu&, int));
  void RunAutoSeek(DocumentSlot& slot, MenuCanvas& canvas, int object);
  void EnsureTextEditor();
  void PlaceTextEditor(MenuCanvas& canvas, const QRect& target, const std::string& rtf);
  void LoadEditorText(const std::string& rtf, qreal pixelRatio);
  // Stores the editor's text into what it holds, when it changed since it was loaded; true
  // when it did.
  bool StoreEditorText();
  void EditorTextChanged();
  void EditorSelectionChanged();
  void ParkTextEditor(bool toDrawer);
  void RerenderTexts(DocumentSlot& slot, MenuCanvas& canvas, Snapshot snapshot,
                     const std::function<void(core::TZVMenu&)>& change);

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
  NewButtonDefaults newButtonDefaults_;
  // The button properties dialog, kept between openings.
  std::unique_ptr<ButtonPropsSession> buttonSession_;
  int shapeCountdown_ = -1;
  int tabOrderSlot_ = -1;
  int tabClicks_ = 0;

  QPointer<QTextEdit> richAccEdit_;
  QPointer<QWidget> toolBar6_;
  QPointer<QLabel> label4_;
  DocumentSlot* editSlot_ = nullptr;
  QPointer<MenuCanvas> editCanvas_;
  int editTarget_ = -1;
  bool boxOpen_ = false;
  bool loadingText_ = false;
  bool textChanged_ = false;
  bool finishing_ = false;
  bool applying_ = false;  // the applying guard of the formatting tool bar
};

}  // namespace corvale::editor
