#pragma once

#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QScrollArea>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "core/formats/menu.h"
#include "editor/canvas/canvaspixmaps.h"
#include "editor/canvas/imagecontrol.h"
#include "pictures/framecache.h"

// The page contents of one document slot: the menu shown at its real size on a canvas inside a
// scroll box, with one control per object, the accessory text and image areas and the clock
// labels.
namespace corvale::editor {

// The slot's controls as a new slot builds them, before a menu sets them (model pixels).
inline constexpr QRect kNewAccessoryTextBounds{40, 40, 200, 100};
inline constexpr QRect kNewTimeLabelBounds{20, 200, 60, 17};
inline constexpr QRect kNewDateLabelBounds{95, 200, 60, 17};
// A new button's size, and the push button's bounds before it is moved to its place.
inline constexpr int kNewObjectWidth = 97;
inline constexpr int kNewObjectHeight = 25;
inline constexpr QRect kNewWindowButtonBounds{200, 60, 97, 25};
// Record 201 is the spare the object clipboard works in; it has controls like any object.
inline constexpr int kSpareObject = core::kMaxEditorObjects + 1;

// The hint of an object's control by kind, as the author sees it ("\r" breaks the line);
// empty for a value outside the kinds.
const char* ObjectHint(int kind);
inline constexpr const char* kWindowsButtonHint = "Windows Button\r Right-click to edit";
inline constexpr const char* kAccessoryImageHint =
    "Accessory Image\r (Shows dynamic button content)";
inline constexpr const char* kAccessoryTextHint =
    "Accessory Text\r (Shows dynamic button content)\r Right-click to edit.";
inline constexpr const char* kTimeLabelHint = "Dynamic Time\r (Shows current time)";
inline constexpr const char* kDateLabelHint = "Dynamic Date\r (Shows current date)";
// A hint as a tool tip shows it: each "\r" becomes a line break.
QString HintToolTip(const char* hint);

// Gives a new object its starting values: 97 x 25 at the cascade offset, caption "Button " + n.
void InitNewObject(core::TZVButton& object, int number, int cascadeOffset);

// What a mouse or key event of the canvas landed on.
struct CanvasItem {
  enum class Kind {
    ScrollBox,  // the scroll box around the frame
    Canvas,     // the canvas where no control covers it (a menu without background)
    Background,
    Object,  // an object's push-button or image control
    AccessoryText,
    AccessoryImage,
    TimeLabel,
    DateLabel,
  };
  Kind kind = Kind::ScrollBox;
  int object = 0;  // Object: the number its control's name ends in
  QWidget* control = nullptr;
};

// The selection outline control of a canvas (canvasselection.cpp).
QWidget* MakeSelectionOutline(QWidget* parent);

class MenuCanvas : public QScrollArea {
  Q_OBJECT

 public:
  // Called first for every mouse event (press, release, double click, move, enter, leave,
  // context menu) and key press of the canvas's controls; true consumes the event (a consumed
  // move does not change the hover object). Selecting, dragging and resizing hook in here.
  using MouseHandler = std::function<bool(const CanvasItem& item, QEvent* event)>;
  using Clock = std::function<QDateTime()>;

  // Builds the slot's page: scroll box, frame shadow, frame, canvas, background, accessory
  // image and text controls, time and date labels, each at its creation bounds.
  MenuCanvas(int slot, core::TZVMenu& menu, QWidget* parent = nullptr);
  ~MenuCanvas() override;

  int Slot() const { return slot_; }
  core::TZVMenu& Menu() const { return menu_; }
  // The slot's three-digit number as control names carry it ("003").
  QString SlotNumber() const;

  // After a read or an undo: shows the background at its size, the accessory areas, the clock
  // labels and every object 1..objectCount (keeping the controls of numbers that still exist,
  // freeing those beyond the count). Pictures are turned into pixmaps once, and only those
  // shown.
  // keepPixmaps: the frames are those already shown (an undo that kept them).
  void ShowMenu(bool keepPixmaps = false);
  // Builds the push-button and image controls of object n (1..201) from the model as it stands
  // (position, size, kind, picture); replaces controls the object already had.
  void CreateObjectControls(int object);
  // Frees the controls of object n; a no-op when it has none.
  void RemoveObjectControls(int object);
  // Every object shows its picture or caption by kind at its size; the push button is visible
  // only for Windows buttons, the image control for every other kind.
  void RefreshObjectControls();
  // One object, as RefreshObjectControls does it (without rendering), also taking its position
  // from the model.
  void ShowObject(int object);
  // The image a text picture was encoded from: when exactly that picture is next shown (an
  // object's or an accessory picture), the image is taken instead of decoding the picture.
  void OfferRenderedImage(const core::PngPicture& picture, QImage image);
  // Renders a text button's caption at its size into its objectImage, with the menu's accessory
  // backdrop colour and shadow depth.
  void RenderTextButton(int object);
  // The object's image control shows its Up frame `frame` (tag = frame). Another frame than 0
  // is a mark that Timer1 takes back with RestoreObjectFrames.
  void SetObjectFrame(int object, int frame);
  // Stores a copy of the picture in the object's frame slot (object 0: the menu's pictures) and
  // shows it where the control shows that frame.
  void SetObjectFrame(int object, core::ImageState state, int frame, const core::Bitmap& picture);
  // Image controls that show another Up frame than 0 show frame 0 again.
  void RestoreObjectFrames();
  // The model's pictures of an object changed: its pixmaps are made again when next shown.
  void ForgetPictures(int object);
  // Objects numbered first or higher hold other records now.
  void ForgetPicturesFrom(int first);

  // A page that is not shown holds no frame pixmaps, and its menu keeps its frames deflated;
  // showing the page again makes the pixmaps of what it shows.
  void ReleaseFramePictures();
  void RestoreFramePictures();
  bool FramePicturesReleased() const { return picturesReleased_; }

  // The clock labels: current time (long format) and date (short format); Timer1's tick.
  void UpdateClockLabels();
  // Positions, fonts, colour and visibility of the clock labels from the model; true when the
  // fonts or the colour changed (the labels' sizes then follow their texts again).
  bool ApplyClockLabels();
  // Accessory text area bounds from the model; it shows the menu's default image.
  void ApplyAccessoryArea();
  // Content preview: object n's accessory image (0: the menu's default) in the accessory text
  // area, rendered again first when stale; its accessory frame 0 in the accessory image control.
  void ShowAccessoryContent(int object);
  // The object whose accessory content is shown: 0 the menu's default, -1 forgotten.
  int HoverObject() const { return hoverObject_; }
  // The next hover of any button is news again (after the button dialog closed).
  void ForgetHoverObject();
  // Marks an accessory picture for rendering before it is next shown (0: the menu's default).
  void MarkAccessoryForRendering(int object);
  // Renders object n's accessoryText (0: defaultMenuText) at the accessory area's size.
  void RenderAccessoryImage(int object);

  // Objects as the model now has them: controls for every object 1..objectCount (made when
  // missing), none beyond; each shown by kind at its place (after insertions, deletions and
  // reorderings).
  // onlyChanged: objects whose controls already show their record are left as they are.
  void ShowObjects(bool onlyChanged = false);
  // Only the place and size of object n's controls, from the model (a drag step).
  void PlaceObject(int object);
  // The accessory areas and the clock labels at their places from the model.
  void PlaceFixedControls();
  // The background's size in menu pixels (the canvas's when the menu has no background yet).
  core::Point BackgroundSize() const;
  // A control's bounds in menu pixels.
  QRect ModelBounds(const QWidget* control) const;
  // Places a control at bounds given in menu pixels.
  void SetModelBounds(QWidget* control, const QRect& bounds) const;

  // The selection outline `shpSelection`: a dotted line 2 pixels outside the item at `bounds`
  // (menu pixels), above the background and below the objects.
  void ShowOutline(const QRect& bounds);
  void HideOutline();
  // Timer1's blink: the line shown and hidden in turn while an object is selected.
  void BlinkOutline();
  QWidget* Outline() const { return outline_; }
  // Puts one of the shared controls (handles, tab-order markers) on this canvas at a place in
  // menu pixels, in front of everything.
  void Adopt(QWidget* control, core::Point at);

  // Controls.
  QWidget* Canvas() const { return canvas_; }
  QFrame* Frame() const { return frame_; }
  QWidget* FrameShadow() const { return frameShadow_; }
  ImageControl* BackgroundControl() const { return background_; }
  ImageControl* AccessoryImageControl() const { return accessoryImage_; }
  ImageControl* AccessoryTextControl() const { return accessoryText_; }
  QLabel* TimeLabel() const { return timeLabel_; }
  QLabel* DateLabel() const { return dateLabel_; }
  // `WinBtn` + slot + n and `ImgBtn` + slot + n; null when the object has no controls.
  QPushButton* WindowButton(int object) const;
  ImageControl* ImageButton(int object) const;
  // The control the object's kind shows (push button for a Windows button).
  QWidget* ShownControl(int object) const;
  // The object number a control's name ends in; -1 for another control.
  static int ObjectNumber(const QObject* control);
  CanvasItem ItemOf(QObject* control) const;

  // Model pixels and control coordinates: pictures are drawn pixel for pixel on any screen.
  qreal PixelRatio() const { return pixelRatio_; }
  int Logical(int pixels) const;
  int Physical(int logical) const;

  void SetMouseHandler(MouseHandler handler) { mouseHandler_ = std::move(handler); }
  // The clock labels' time source (the system clock unless set).
  void SetClock(Clock clock);

 signals:
  // The hover object changed: the button now previewed, or -1 when the preview went back to
  // the menu's default.
  void hoverObjectChanged(int object);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // What an object's controls show of its record, so that showing the menu again after an
  // undo touches only the objects whose record differs.
  struct ShownObject {
    bool valid = false;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int kind = 0;
    std::string caption;           // Windows buttons
    core::PngPicture objectImage;  // text buttons, placed texts and shapes
    bool operator==(const ShownObject&) const = default;
  };
  struct ObjectControls {
    QPointer<QPushButton> winBtn;
    QPointer<ImageControl> imgBtn;
    ShownObject shown;
  };
  static ShownObject ShownOf(const core::TZVButton& record);
  // Objects whose controls already show their record as it stands are left alone.
  bool ShowsRecord(int object) const;

  void BuildPage();
  void WatchControl(QWidget* control);
  void TrackHover(const CanvasItem& item);
  void RaiseFixedControls();
  void LowerBackdrop();
  void ResizeCanvas(QSize size);
  QPixmap FramePixmap(int object, core::ImageState state, int frame);
  // The image controls of the objects that show a frame: graphical buttons and placed images.
  std::vector<std::pair<int, ImageControl*>> FrameControls() const;
  QPixmap PngPixmap(const core::PngPicture& picture);
  bool ValidObject(int object) const;
  bool ModelHas(int object) const;

  int slot_;
  core::TZVMenu& menu_;
  qreal pixelRatio_ = 1.0;
  MouseHandler mouseHandler_;
  Clock clock_;
  pictures::FramePixmapCache frameCache_;
  std::vector<ObjectControls> objects_;  // index 0 unused; up to the spare record
  // A picture just rendered and the image it came from (OfferRenderedImage).
  core::PngPicture offeredPicture_;
  QImage offeredImage_;
  std::vector<bool> accessoryStale_;  // index 0: the menu's default image
  int hoverObject_ = 0;
  // What the accessory text area shows: the object, and the default picture when it is 0.
  int shownAccessory_ = -1;
  core::PngPicture shownDefault_;
  // The clock labels' style as last applied: restyling a label lays it out again.
  struct ClockStyle {
    core::FontSpec timeFont;
    core::FontSpec dateFont;
    std::uint32_t colour = 0;
    qreal ratio = 0;
    bool operator==(const ClockStyle&) const = default;
  };
  std::optional<ClockStyle> clockStyle_;
  bool picturesReleased_ = false;

  QWidget* page_ = nullptr;  // the scroll box's contents
  QWidget* frameShadow_ = nullptr;
  QFrame* frame_ = nullptr;
  QWidget* canvas_ = nullptr;
  ImageControl* background_ = nullptr;
  QWidget* outline_ = nullptr;
  ImageControl* accessoryImage_ = nullptr;
  ImageControl* accessoryText_ = nullptr;
  QLabel* timeLabel_ = nullptr;
  QLabel* dateLabel_ = nullptr;
};

}  // namespace corvale::editor
