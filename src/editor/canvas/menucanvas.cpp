/*
 * Builds the editor's menu canvas inside a scroll area and brings it in line with the menu model.
 * The page holds a shadow and a sunken frame, and the frame holds the canvas; on the canvas the
 * background is at the bottom, the selection outline above it and the accessory text above the
 * objects. ShowMenu redraws from menu_ in a fixed order: pixel ratio, background and canvas size,
 * accessory, clock labels, then the objects. The model is in physical pixels and the controls in
 * logical ones; pixelRatio_, taken at construction and at each ShowMenu, does the conversion.
 * Every control is watched, and its mouse, key and hover events reach mouseHandler_ as canvas
 * items.
 */
#include "editor/canvas/menucanvas.h"

#include <QEvent>
#include <QLocale>
#include <QPalette>
#include <QScrollBar>
#include <algorithm>

#include "core/foundation/cp1252.h"
#include "pictures/clocklabel.h"
#include "platform/clocktext.h"

namespace corvale::editor {

namespace {

// Where the frame sits in the scroll box, and how far its shadow falls behind it.
constexpr int kFrameMargin = 8;
constexpr int kShadowOffset = 4;
constexpr int kBevel = 1;
// A menu without a background yet (a new one) still gets a canvas to place things on.
constexpr QSize kEmptyCanvasSize{400, 300};
constexpr const char* kClockFontName = "Arial";

}  // namespace

// Hints are looked up by kind number. '\r' marks the line break that HintToolTip turns into '\n',
// and unknown kinds give an empty hint.
const char* ObjectHint(int kind) {
  switch (kind) {
    case 0:
      return "Graphical Button\r Right-click to edit";
    case 1:
      return kWindowsButtonHint;
    case 2:
      return "Text Button\r Right-click to edit";
    case 3:
      return "Placed Image\r Right-click to edit";
    case 4:
      return "Placed Text\r Right-click to edit";
    case 5:
      return "Placed Shape\r Right-click to edit";
    default:
      return "";
  }
}

QString HintToolTip(const char* hint) {
  QString text = QString::fromUtf8(hint);
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

// New objects cascade: the same offset goes to left and top, e.g. offset 20 puts the object at
// (20, 20). The caption is numbered, as in "Button 3".
void InitNewObject(core::TZVButton& object, int number, int cascadeOffset) {
  object.left = cascadeOffset;
  object.top = cascadeOffset;
  object.width = kNewObjectWidth;
  object.height = kNewObjectHeight;
  object.caption = "Button " + std::to_string(number);
}

// objects_ and accessoryStale_ have room for objects 0 to kSpareObject, so every index ValidObject
// accepts is in range.
MenuCanvas::MenuCanvas(int slot, core::TZVMenu& menu, QWidget* parent)
    : QScrollArea(parent),
      slot_(slot),
      menu_(menu),
      clock_([] { return QDateTime::currentDateTime(); }),
      objects_(static_cast<std::size_t>(kSpareObject) + 1),
      accessoryStale_(static_cast<std::size_t>(kSpareObject) + 1, false) {
  // Taken before BuildPage, because its placement uses Logical.
  pixelRatio_ = devicePixelRatioF();
  BuildPage();
}

MenuCanvas::~MenuCanvas() = default;

void MenuCanvas::BuildPage() {
  // The page keeps the size ResizeCanvas gives it, and the scroll bars follow that size.
  setWidgetResizable(false);
  // The scroll box has the window colour.
  setBackgroundRole(QPalette::Base);
  page_ = new QWidget;
  page_->setBackgroundRole(QPalette::Base);
  page_->setAutoFillBackground(true);

  frameShadow_ = new QWidget(page_);
  frameShadow_->setAutoFillBackground(true);
  QPalette shadowPalette = frameShadow_->palette();
  shadowPalette.setColor(QPalette::Window, shadowPalette.color(QPalette::Inactive, QPalette::Mid));
  frameShadow_->setPalette(shadowPalette);

  frame_ = new QFrame(page_);
  frame_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  frame_->setLineWidth(kBevel);
  canvas_ = new QWidget(frame_);
  // Inset by the bevel so the sunken edge stays visible around the canvas.
  canvas_->move(kBevel, kBevel);

  // Created first, the background lies below everything. The outline follows it, and LowerBackdrop
  // restores that order.
  background_ = new ImageControl(canvas_, ImageControl::Fit::AutoSize);
  background_->move(0, 0);
  outline_ = MakeSelectionOutline(canvas_);
  accessoryImage_ = new ImageControl(canvas_, ImageControl::Fit::AutoSize);
  accessoryImage_->setToolTip(HintToolTip(kAccessoryImageHint));
  accessoryImage_->hide();
  accessoryText_ = new ImageControl(canvas_, ImageControl::Fit::Fixed);
  accessoryText_->setToolTip(HintToolTip(kAccessoryTextHint));
  accessoryText_->setGeometry(
      Logical(kNewAccessoryTextBounds.left()), Logical(kNewAccessoryTextBounds.top()),
      Logical(kNewAccessoryTextBounds.width()), Logical(kNewAccessoryTextBounds.height()));

  const QString number = SlotNumber();
  timeLabel_ = new QLabel(canvas_);
  timeLabel_->setObjectName(QStringLiteral("TimLbl") + number);
  timeLabel_->setToolTip(HintToolTip(kTimeLabelHint));
  dateLabel_ = new QLabel(canvas_);
  dateLabel_->setObjectName(QStringLiteral("DatLbl") + number);
  dateLabel_->setToolTip(HintToolTip(kDateLabelHint));
  // Both clock labels start in the clock font at their default bounds. ApplyClockLabels later
  // moves and styles them from the model.
  for (const auto& [label, bounds] :
       {std::pair{timeLabel_, kNewTimeLabelBounds}, std::pair{dateLabel_, kNewDateLabelBounds}}) {
    QFont font = label->font();
    font.setFamily(QString::fromLatin1(kClockFontName));
    label->setFont(font);
    label->setGeometry(Logical(bounds.left()), Logical(bounds.top()), Logical(bounds.width()),
                       Logical(bounds.height()));
  }
  UpdateClockLabels();
  timeLabel_->setVisible(menu_.showTime != 0);
  dateLabel_->setVisible(menu_.showDate != 0);

  for (QWidget* control :
       {static_cast<QWidget*>(page_), frameShadow_, static_cast<QWidget*>(frame_), canvas_,
        static_cast<QWidget*>(background_), static_cast<QWidget*>(accessoryImage_),
        static_cast<QWidget*>(accessoryText_), static_cast<QWidget*>(timeLabel_),
        static_cast<QWidget*>(dateLabel_)}) {
    WatchControl(control);
  }
  // The viewport is watched too, so events on the empty scroll area also reach the handler.
  WatchControl(viewport());
  // A new page gets the empty canvas size until a background is shown.
  ResizeCanvas(kEmptyCanvasSize);
  setWidget(page_);
}

QString MenuCanvas::SlotNumber() const { return QString::asprintf("%.3d", slot_); }

void MenuCanvas::ShowMenu(bool keepPixmaps) {
  const qreal ratio = devicePixelRatioF();
  // Pixmaps made for another pixel ratio are made again, and every object is shown again.
  keepPixmaps = keepPixmaps && ratio == pixelRatio_;
  if (!keepPixmaps) frameCache_.Clear();
  pixelRatio_ = ratio;
  // Every accessory is taken as current, and no object as hovered.
  std::fill(accessoryStale_.begin(), accessoryStale_.end(), false);
  hoverObject_ = 0;

  const QPixmap backgroundPixmap = FramePixmap(0, core::ImageState::Up, 0);
  // An identical pixmap is not set again, which spares the background a repaint. A null one is
  // always set, which clears an old background.
  if (background_->Picture().cacheKey() != backgroundPixmap.cacheKey() ||
      backgroundPixmap.isNull()) {
    background_->SetPicture(backgroundPixmap);
  }
  // The background control sized itself to its picture (AutoSize), so the canvas follows it.
  ResizeCanvas(backgroundPixmap.isNull() ? kEmptyCanvasSize : background_->size());
  LowerBackdrop();

  ApplyAccessoryArea();
  if (!accessoryImage_->Picture().isNull()) accessoryImage_->ClearPicture();
  accessoryImage_->hide();
  accessoryImage_->move(Logical(menu_.accessoryAnimationPos.left),
                        Logical(menu_.accessoryAnimationPos.top));
  // New fonts change the labels' size, so the text is set and sized again only after a restyle.
  if (ApplyClockLabels()) UpdateClockLabels();

  // When pixmaps were dropped, every object is shown again; otherwise only those whose shown note
  // no longer matches.
  ShowObjects(keepPixmaps);
}

void MenuCanvas::ShowObjects(bool onlyChanged) {
  // Capped by the count, by the records present and by the editor's object limit.
  const int count = std::min(
      {menu_.objectCount, static_cast<int>(menu_.objects.size()) - 1, core::kMaxEditorObjects});
  // Objects that keep their number keep their controls (an undo mostly changes a few records);
  // those beyond the new count go.
  for (int n = count + 1; n < kSpareObject; ++n) RemoveObjectControls(n);
  for (int n = 1; n <= count; ++n) {
    if (ImageButton(n) == nullptr || WindowButton(n) == nullptr) {
      // Creating the controls also shows the object.
      CreateObjectControls(n);
    } else if (!onlyChanged || !ShowsRecord(n)) {
      ShowObject(n);
    }
  }
  RaiseFixedControls();
}

void MenuCanvas::LowerBackdrop() {
  // The outline lies between the background and the objects. Restacking repaints the whole
  // canvas: only when the order is not already so.
  const QObjectList& children = canvas_->children();
  if (children.size() >= 2 && children.at(0) == background_ && children.at(1) == outline_) return;
  // Lowering the outline and then the background leaves the background at index 0 and the outline
  // at 1, the order checked above.
  outline_->lower();
  background_->lower();
}

void MenuCanvas::ResizeCanvas(QSize size) {
  canvas_->resize(size);
  // E.g. a 400 x 300 canvas gives a 402 x 302 frame at (8, 8), its shadow at (12, 12) and a 422 x
  // 322 page.
  frame_->setGeometry(kFrameMargin, kFrameMargin, size.width() + 2 * kBevel,
                      size.height() + 2 * kBevel);
  frameShadow_->setGeometry(frame_->geometry().translated(kShadowOffset, kShadowOffset));
  page_->resize(frame_->width() + 2 * kFrameMargin + kShadowOffset,
                frame_->height() + 2 * kFrameMargin + kShadowOffset);
}

void MenuCanvas::RaiseFixedControls() {
  // Above every object, as it comes; a raise repaints it, so only when it is not on top.
  const QObjectList& children = canvas_->children();
  // Walks from the top of the stack to the first visible widget; hidden widgets do not count.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    auto* widget = qobject_cast<QWidget*>(*it);
    if (widget == nullptr || widget->isHidden()) continue;
    if (widget != accessoryText_) accessoryText_->raise();
    return;
  }
}

void MenuCanvas::SetClock(Clock clock) {
  clock_ = std::move(clock);
  UpdateClockLabels();
}

// Texts follow the system locale, and the time comes from clock_, which SetClock can replace. The
// labels are resized to their new text.
void MenuCanvas::UpdateClockLabels() {
  const QDateTime now = clock_();
  const QLocale locale = QLocale::system();
  timeLabel_->setText(platform::ClockTimeText(locale, now.time()));
  dateLabel_->setText(platform::ClockDateText(locale, now.date()));
  timeLabel_->adjustSize();
  dateLabel_->adjustSize();
}

bool MenuCanvas::ApplyClockLabels() {
  // The pixel ratio is part of the style, so a screen change restyles the labels too.
  const ClockStyle style{menu_.timeFont, menu_.dateFont, menu_.clockColour.Colour(), pixelRatio_};
  const bool restyle = clockStyle_ != style;
  if (restyle) {
    QFont arial = font();
    arial.setFamily(QString::fromLatin1(kClockFontName));
    // Drawn as the player draws them.
    pictures::StyleClockLabel(*timeLabel_, menu_.timeFont, style.colour, arial);
    pictures::StyleClockLabel(*dateLabel_, menu_.dateFont, style.colour, arial);
    clockStyle_ = style;
  }
  // Position and visibility are applied on every call, restyled or not.
  timeLabel_->move(Logical(menu_.timeLabelPos.left), Logical(menu_.timeLabelPos.top));
  dateLabel_->move(Logical(menu_.dateLabelPos.left), Logical(menu_.dateLabelPos.top));
  timeLabel_->setVisible(menu_.showTime != 0);
  dateLabel_->setVisible(menu_.showDate != 0);
  // True tells the caller that the text must be set again.
  return restyle;
}

int MenuCanvas::Logical(int pixels) const {
  // A ratio of exactly 1 skips rounding. At 1.5, 300 model pixels become 200 logical ones, but odd
  // values do not round-trip exactly: 301 gives 201, and Physical(201) gives 302.
  return pixelRatio_ == 1.0 ? pixels : qRound(pixels / pixelRatio_);
}

int MenuCanvas::Physical(int logical) const {
  return pixelRatio_ == 1.0 ? logical : qRound(logical * pixelRatio_);
}

void MenuCanvas::WatchControl(QWidget* control) {
  control->setMouseTracking(true);
  control->installEventFilter(this);
}

// Fixed controls are matched by pointer. An object control must carry a readable name and be the
// very control stored for that number, so a renamed control waiting for deletion is not an object.
// Anything else keeps the item's default kind.
CanvasItem MenuCanvas::ItemOf(QObject* control) const {
  auto* widget = qobject_cast<QWidget*>(control);
  CanvasItem item;
  item.control = widget;
  if (widget == nullptr) return item;
  if (widget == canvas_) {
    item.kind = CanvasItem::Kind::Canvas;
  } else if (widget == background_) {
    item.kind = CanvasItem::Kind::Background;
  } else if (widget == accessoryText_) {
    item.kind = CanvasItem::Kind::AccessoryText;
  } else if (widget == accessoryImage_) {
    item.kind = CanvasItem::Kind::AccessoryImage;
  } else if (widget == timeLabel_) {
    item.kind = CanvasItem::Kind::TimeLabel;
  } else if (widget == dateLabel_) {
    item.kind = CanvasItem::Kind::DateLabel;
  } else if (const int n = ObjectNumber(widget);
             ValidObject(n) && (objects_[static_cast<std::size_t>(n)].winBtn == widget ||
                                objects_[static_cast<std::size_t>(n)].imgBtn == widget)) {
    item.kind = CanvasItem::Kind::Object;
    item.object = n;
  }
  return item;
}

bool MenuCanvas::eventFilter(QObject* watched, QEvent* event) {
  // Only pointer, hover, key and context-menu events are offered to the handler; everything else
  // passes straight to the scroll area.
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::KeyPress:
    case QEvent::ContextMenu:
      break;
    default:
      return QScrollArea::eventFilter(watched, event);
  }
  const CanvasItem item = ItemOf(watched);
  // A handler that returns true consumes the event, and then no hover is tracked.
  if (mouseHandler_ && mouseHandler_(item, event)) return true;
  if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) TrackHover(item);
  return QScrollArea::eventFilter(watched, event);
}

}  // namespace corvale::editor
