/*
 * Keeps one pair of controls for each menu object on the canvas and keeps them in step with the
 * object records in menu_. A push button serves Windows buttons and an image control serves every
 * other kind. CreateObjectControls builds a pair, ShowObject copies a record's bounds and picture
 * onto it and notes what it showed in ShownObject, and ShowsRecord compares that note with the
 * record so a redraw can skip objects that did not change. Pictures come through FramePixmap,
 * which converts each frame bitmap once at pixelRatio_ and keeps the result in frameCache_.
 * SetObjectFrame and ForgetPictures clear an object's shown note along with its cached pixmaps.
 * Object 0 is the background: the model may hold it, but it never gets controls here.
 */
#include <QCursor>
#include <algorithm>
#include <utility>

#include "core/foundation/cp1252.h"
#include "editor/canvas/menucanvas.h"
#include "richtext/renderpng.h"

// The controls of the menu's objects.
namespace corvale::editor {

using core::ImageState;
using core::ObjectKind;

namespace {

// Shows a picture with a fit unless the control shows exactly that already: an undo that kept
// the frames repaints only what moved.
void Show(ImageControl& image, ImageControl::Fit fit, const QPixmap& picture) {
  // A null picture never takes the early return, so clearing always reaches the control. Equal
  // cache keys mean the same pixmap, which is what frameCache_ hands back while it keeps an entry.
  if (image.FitMode() == fit && image.Picture().cacheKey() == picture.cacheKey() &&
      !picture.isNull()) {
    return;
  }
  if (image.FitMode() != fit) image.SetFit(fit);
  image.SetPicture(picture);
}

}  // namespace

// Indexes into objects_ run from 1 up to objects_.size() - 1; slot 0 never holds a control pair.
bool MenuCanvas::ValidObject(int object) const {
  return object >= 1 && object < static_cast<int>(objects_.size());
}

// True for 0 (the background) through objectCount, but only as far as menu_.objects has records,
// so a count larger than the record list is not trusted.
bool MenuCanvas::ModelHas(int object) const {
  return object >= 0 && object <= menu_.objectCount &&
         object < static_cast<int>(menu_.objects.size());
}

void MenuCanvas::CreateObjectControls(int object) {
  if (!ValidObject(object)) return;
  // Recreating an object first drops its old pair, so a number never owns two.
  RemoveObjectControls(object);
  // Slot and object take three digits each, e.g. slot 2 and object 7 give "002007"; ObjectNumber
  // reads the object back from the last three characters of the full name.
  const QString name = SlotNumber() + QString::asprintf("%.3d", object);

  auto* winBtn = new QPushButton(canvas_);
  winBtn->setObjectName(QStringLiteral("WinBtn") + name);
  winBtn->setCursor(Qt::PointingHandCursor);
  winBtn->setToolTip(HintToolTip(kWindowsButtonHint));
  winBtn->setGeometry(Logical(kNewWindowButtonBounds.left()), Logical(kNewWindowButtonBounds.top()),
                      Logical(kNewWindowButtonBounds.width()),
                      Logical(kNewWindowButtonBounds.height()));
  winBtn->hide();
  WatchControl(winBtn);

  auto* imgBtn = new ImageControl(canvas_, ImageControl::Fit::Stretch);
  imgBtn->setObjectName(QStringLiteral("ImgBtn") + name);
  imgBtn->setCursor(Qt::PointingHandCursor);
  imgBtn->hide();
  WatchControl(imgBtn);

  ObjectControls& controls = objects_[static_cast<std::size_t>(object)];
  controls.winBtn = winBtn;
  controls.imgBtn = imgBtn;
  // Object order is stacking order: a new object goes in front of those before it.
  imgBtn->raise();
  winBtn->raise();
  // ShowObject picks which of the two becomes visible; RaiseFixedControls then puts the accessory
  // text back above the new pair.
  ShowObject(object);
  RaiseFixedControls();
}

void MenuCanvas::RemoveObjectControls(int object) {
  if (!ValidObject(object)) return;
  ObjectControls& controls = objects_[static_cast<std::size_t>(object)];
  // A handler of one of these controls may still be running (a cancelled dialog it opened):
  // they lose their names and events now and go once control is back in the event loop.
  for (QWidget* control : {static_cast<QWidget*>(controls.winBtn.data()),
                           static_cast<QWidget*>(controls.imgBtn.data())}) {
    if (control == nullptr) continue;
    control->removeEventFilter(this);
    control->hide();
    control->setObjectName(QString());
    control->deleteLater();
  }
  // Resets the shown note together with the pointers, so a later ShowsRecord finds nothing valid.
  controls = ObjectControls();
  frameCache_.ForgetObject(object);
  accessoryStale_[static_cast<std::size_t>(object)] = false;
  // A hover on the removed object ends by showing the accessory content for 0, the value ShowMenu
  // also gives hoverObject_.
  if (hoverObject_ == object) ShowAccessoryContent(0);
}

// Records only what ShowObject draws from: bounds and kind for every kind, the caption just for
// Windows buttons, and the rendered PNG just for the text and shape kinds. Frame pictures are not
// compared; SetObjectFrame and ForgetPictures clear the shown note instead.
MenuCanvas::ShownObject MenuCanvas::ShownOf(const core::TZVButton& record) {
  ShownObject shown;
  shown.valid = true;
  shown.left = record.left;
  shown.top = record.top;
  shown.width = record.width;
  shown.height = record.height;
  shown.kind = record.kind;
  switch (static_cast<ObjectKind>(record.kind)) {
    case ObjectKind::WindowsButton:
      shown.caption = record.caption;
      break;
    case ObjectKind::TextButton:
    case ObjectKind::PlacedText:
    case ObjectKind::PlacedShape:
      shown.objectImage = record.objectImage;
      break;
    default:
      break;
  }
  return shown;
}

// False when the object has no controls or record, or has not been shown since its pictures were
// forgotten; in those cases ShowObjects shows it again.
bool MenuCanvas::ShowsRecord(int object) const {
  if (!ValidObject(object) || !ModelHas(object)) return false;
  const ObjectControls& controls = objects_[static_cast<std::size_t>(object)];
  if (!controls.shown.valid || controls.imgBtn == nullptr) return false;
  const core::TZVButton& record = menu_.Object(object);
  // A frame other than the one ShowObject puts up is a mark that showing takes back.
  const bool frameShown =
      !(record.Is(ObjectKind::GraphicalButton) && controls.imgBtn->Tag() != 0) &&
      !(record.Is(ObjectKind::PlacedImage) && controls.imgBtn->Tag() != 1);
  // E.g. a graphical button whose control still shows frame 2 after SetObjectFrame(object, 2)
  // fails here, even when its record is unchanged.
  return frameShown && controls.shown == ShownOf(record);
}

void MenuCanvas::ShowObject(int object) {
  if (!ValidObject(object)) return;
  ObjectControls& controls = objects_[static_cast<std::size_t>(object)];
  if (controls.winBtn == nullptr || controls.imgBtn == nullptr) return;
  if (!ModelHas(object)) {
    controls.winBtn->hide();
    controls.imgBtn->hide();
    controls.shown = {};
    return;
  }
  const core::TZVButton& record = menu_.Object(object);
  // Model pixels become logical pixels; negative sizes are clamped to 0 so the geometry stays
  // valid.
  const QRect bounds(Logical(record.left), Logical(record.top), std::max(0, Logical(record.width)),
                     std::max(0, Logical(record.height)));
  // Both controls take the bounds, so a change of kind needs no new placement.
  controls.winBtn->setGeometry(bounds);
  controls.imgBtn->setGeometry(bounds);
  // A new control has no "kind" property, which toInt reads as 0, the graphical button's kind; the
  // empty tooltip check makes sure that case still gets its hint.
  if (controls.imgBtn->property("kind").toInt() != record.kind ||
      controls.imgBtn->toolTip().isEmpty()) {
    controls.imgBtn->setToolTip(HintToolTip(ObjectHint(record.kind)));
    controls.imgBtn->setProperty("kind", record.kind);
  }

  ImageControl& image = *controls.imgBtn;
  switch (static_cast<ObjectKind>(record.kind)) {
    case ObjectKind::GraphicalButton:
      // Up frame 0 is the button's resting picture. Tag 0 records it so ShowsRecord and
      // RestoreObjectFrames can tell a marked frame apart.
      Show(image, ImageControl::Fit::Stretch, FramePixmap(object, ImageState::Up, 0));
      image.SetTag(0);
      break;
    case ObjectKind::WindowsButton:
      // Captions are held as Windows-1252 bytes and converted to UTF-8 for Qt.
      controls.winBtn->setText(QString::fromStdString(core::Cp1252ToUtf8(record.caption)));
      image.ClearPicture();
      break;
    case ObjectKind::PlacedImage:
      // Frame 0 holds the unscaled source; frame 1 is the picture fitted to the object.
      Show(image, ImageControl::Fit::Stretch, FramePixmap(object, ImageState::Up, 1));
      image.SetTag(1);
      break;
    case ObjectKind::TextButton:
    case ObjectKind::PlacedText:
    case ObjectKind::PlacedShape:
      // These kinds draw a PNG rendered at the object's size, so it is drawn unscaled from the
      // top-left. The picture is set every time, without the Show check.
      image.SetFit(ImageControl::Fit::Fixed);
      image.SetPicture(PngPixmap(record.objectImage));
      break;
    default:
      image.ClearPicture();
      break;
  }
  const bool windowsButton = record.Is(ObjectKind::WindowsButton);
  // Exactly one of the pair is visible.
  controls.winBtn->setVisible(windowsButton);
  controls.imgBtn->setVisible(!windowsButton);
  // Noted last, once every control matches the record.
  controls.shown = ShownOf(record);
}

void MenuCanvas::RenderTextButton(int object) {
  // Object 0 and absent records are skipped. The result goes into the record itself, so the
  // model's objectImage changes.
  if (object < 1 || !ModelHas(object)) return;
  core::TZVButton& record = menu_.Object(object);
  // An empty or negative size keeps the previous image.
  if (record.width <= 0 || record.height <= 0) return;
  // Renders the caption's rich text at the object's width and height over the accessory background
  // colour, with the menu's shadow depth.
  record.objectImage =
      richtext::RenderRichTextPng(record.caption, record.width, menu_.accessoryBackColour.Colour(),
                                  richtext::MenuShadowDepth(menu_.accessoryShadow), record.height);
}

void MenuCanvas::RefreshObjectControls() {
  // A dialog may have replaced any picture: every pixmap is made afresh.
  frameCache_.Clear();
  // Objects past the last control slot are not refreshed.
  const int count = std::min(menu_.objectCount, static_cast<int>(objects_.size()) - 1);
  for (int n = 1; n <= count; ++n) {
    // Text buttons are rendered first so that ShowObject picks up the new PNG. The size check
    // guards menu_.Object when the count is larger than the record list.
    if (n < static_cast<int>(menu_.objects.size()) && menu_.Object(n).Is(ObjectKind::TextButton)) {
      RenderTextButton(n);
    }
    ShowObject(n);
  }
}

// Puts an existing Up frame on the object's image control as a temporary mark. The tag is what
// ShowsRecord and RestoreObjectFrames use to notice and undo it. A missing frame leaves both
// picture and tag as they were.
void MenuCanvas::SetObjectFrame(int object, int frame) {
  if (!ModelHas(object) || object < 1) return;
  ImageControl* image = ImageButton(object);
  const QPixmap pixmap = FramePixmap(object, ImageState::Up, frame);
  if (image == nullptr || pixmap.isNull()) return;
  image->SetPicture(pixmap);
  image->SetTag(frame);
}

// Writes a frame into the model and brings the screen in line. Nothing happens when the record is
// absent or frames.Set refuses the frame.
void MenuCanvas::SetObjectFrame(int object, ImageState state, int frame,
                                const core::Bitmap& picture) {
  if (!ModelHas(object)) return;
  if (!menu_.Object(object).frames.Set(state, frame, picture)) return;
  // Drops only that frame's pixmap and clears the shown note, so the next ShowObjects(true) shows
  // the object again.
  frameCache_.ForgetFrame(object, static_cast<int>(state), frame);
  if (ValidObject(object)) objects_[static_cast<std::size_t>(object)].shown.valid = false;
  // Object 0 has no controls. Only its Up frame 0, the background, is on screen, and the canvas
  // takes the size that AutoSize gave the background control.
  if (object == 0) {
    if (state == ImageState::Up && frame == 0) {
      const QPixmap pixmap = FramePixmap(0, ImageState::Up, 0);
      background_->SetPicture(pixmap);
      if (!pixmap.isNull()) ResizeCanvas(background_->size());
    }
    return;
  }
  ImageControl* image = ImageButton(object);
  const core::TZVButton& record = menu_.Object(object);
  // Repaints the control only if it shows exactly this frame right now; other frames wait until
  // they are shown.
  const bool shown = state == ImageState::Up && image != nullptr && image->Tag() == frame &&
                     (record.Is(ObjectKind::GraphicalButton) || record.Is(ObjectKind::PlacedImage));
  if (shown) image->SetPicture(FramePixmap(object, state, frame));
  // Accessory frame 0 is what accessoryImage_ shows for the hovered object.
  if (state == ImageState::Accessory && frame == 0 && hoverObject_ == object) {
    accessoryImage_->SetPicture(FramePixmap(object, state, frame));
  }
}

// Takes back the marks SetObjectFrame(int, int) left on graphical buttons. Placed images are
// skipped, since their normal tag is 1.
void MenuCanvas::RestoreObjectFrames() {
  const int count = std::min(menu_.objectCount, static_cast<int>(objects_.size()) - 1);
  for (int n = 1; n <= count; ++n) {
    ImageControl* image = ImageButton(n);
    if (image == nullptr || image->Tag() == 0 || !menu_.Object(n).Is(ObjectKind::GraphicalButton)) {
      continue;
    }
    // Without a frame 0 the picture stays, but the tag still returns to 0.
    if (menu_.Object(n).frames.HasFrame(ImageState::Up, 0)) {
      image->SetPicture(FramePixmap(n, ImageState::Up, 0));
    }
    image->SetTag(0);
  }
}

// Drops every converted pixmap, clears the pictures of the background, accessory image and frame
// controls, and calls Deflate on every record's frames. RestoreFramePictures undoes this only
// while picturesReleased_ is set.
void MenuCanvas::ReleaseFramePictures() {
  frameCache_.Clear();
  background_->ClearPicture();
  accessoryImage_->ClearPicture();
  accessoryImage_->hide();
  for (const auto& [n, image] : FrameControls()) image->ClearPicture();
  for (core::TZVButton& object : menu_.objects) object.frames.Deflate();
  picturesReleased_ = true;
}

void MenuCanvas::RestoreFramePictures() {
  if (!picturesReleased_) return;
  picturesReleased_ = false;
  // At a new ratio the whole menu is shown again, and ShowMenu also updates pixelRatio_.
  if (devicePixelRatioF() != pixelRatio_) {
    ShowMenu();
    return;
  }
  // Each control gets back the frame its tag names, marks included. The accessory image stays
  // hidden until a hover shows it.
  background_->SetPicture(FramePixmap(0, ImageState::Up, 0));
  for (const auto& [n, image] : FrameControls()) {
    image->SetPicture(FramePixmap(n, ImageState::Up, image->Tag()));
  }
}

// Pairs each object number with its image control, for graphical buttons and placed images only;
// these are the kinds whose pictures come from frames.
std::vector<std::pair<int, ImageControl*>> MenuCanvas::FrameControls() const {
  std::vector<std::pair<int, ImageControl*>> controls;
  const int count = std::min(menu_.objectCount, static_cast<int>(objects_.size()) - 1);
  for (int n = 1; n <= count; ++n) {
    ImageControl* image = ImageButton(n);
    const core::TZVButton& record = menu_.Object(n);
    if (image != nullptr &&
        (record.Is(ObjectKind::GraphicalButton) || record.Is(ObjectKind::PlacedImage))) {
      controls.emplace_back(n, image);
    }
  }
  return controls;
}

void MenuCanvas::ForgetPictures(int object) {
  frameCache_.ForgetObject(object);
  // A cleared shown note makes ShowsRecord fail, so ShowObjects redraws the object even when
  // onlyChanged is set.
  if (ValidObject(object)) objects_[static_cast<std::size_t>(object)].shown.valid = false;
}

void MenuCanvas::ForgetPicturesFrom(int first) {
  frameCache_.ForgetObjectsFrom(first);
  // Starts at 1 at the lowest, since slot 0 holds no controls.
  for (int n = std::max(1, first); n < static_cast<int>(objects_.size()); ++n) {
    objects_[static_cast<std::size_t>(n)].shown.valid = false;
  }
}

QPushButton* MenuCanvas::WindowButton(int object) const {
  return ValidObject(object) ? objects_[static_cast<std::size_t>(object)].winBtn.data() : nullptr;
}

ImageControl* MenuCanvas::ImageButton(int object) const {
  return ValidObject(object) ? objects_[static_cast<std::size_t>(object)].imgBtn.data() : nullptr;
}

QWidget* MenuCanvas::ShownControl(int object) const {
  // Object 0 falls through to ImageButton, which returns nullptr for it.
  if (ModelHas(object) && object >= 1 && menu_.Object(object).Is(ObjectKind::WindowsButton)) {
    return WindowButton(object);
  }
  return ImageButton(object);
}

// Reads the object number from a control's name: a six-character prefix, a three-digit slot and a
// three-digit object, e.g. "ImgBtn002007" gives 7. Controls that RemoveObjectControls renamed to
// empty give -1.
int MenuCanvas::ObjectNumber(const QObject* control) {
  if (control == nullptr) return -1;
  const QString name = control->objectName();
  if (name.size() != 12 ||
      !(name.startsWith(QLatin1String("WinBtn")) || name.startsWith(QLatin1String("ImgBtn")))) {
    return -1;
  }
  bool ok = false;
  const int number = name.right(3).toInt(&ok);
  return ok ? number : -1;
}

// Looks in the cache first. Otherwise it converts the record's bitmap at pixelRatio_ and stores
// the result, including a null pixmap from a bitmap that cannot be converted. A missing record or
// frame gives a null pixmap that is not cached.
QPixmap MenuCanvas::FramePixmap(int object, ImageState state, int frame) {
  if (!ModelHas(object)) return {};
  const int stateIndex = static_cast<int>(state);
  if (const QPixmap* cached = frameCache_.Find(object, stateIndex, frame)) return *cached;
  const core::Bitmap* picture = menu_.Object(object).frames.Get(state, frame);
  if (picture == nullptr) return {};
  return frameCache_.Store(object, stateIndex, frame,
                           CanvasPixmap(CanvasFrameImage(*picture), pixelRatio_));
}

// Keeps an image already decoded from this PNG so the next PngPixmap for an equal picture can skip
// decoding; a later offer replaces an earlier one.
void MenuCanvas::OfferRenderedImage(const core::PngPicture& picture, QImage image) {
  if (picture.Empty() || image.isNull()) return;
  offeredPicture_ = picture;
  offeredImage_ = std::move(image);
}

QPixmap MenuCanvas::PngPixmap(const core::PngPicture& picture) {
  // Only an equal picture takes the offered image. Any other picture is decoded from its PNG data,
  // and the offer stays.
  if (!offeredImage_.isNull() && picture == offeredPicture_) {
    // Taken once: the pixmap may keep the image's pixels.
    offeredPicture_ = {};
    return CanvasPixmap(std::exchange(offeredImage_, QImage()), pixelRatio_);
  }
  return CanvasPixmap(CanvasPngImage(picture), pixelRatio_);
}

}  // namespace corvale::editor
