/*
 * Draws the selection outline and places the canvas controls that the editing tools move,
 * converting between the menu's model pixels and the canvas's logical pixels with Logical and
 * Physical. ShowOutline sizes the outline around a model rectangle and turns the line on.
 * BlinkOutline then toggles the line while the outline stays visible. The outline is made once
 * through MakeSelectionOutline, and ShowOutline and BlinkOutline cast outline_ back to that class.
 */
#include <QPainter>
#include <QPen>

#include "editor/canvas/menucanvas.h"

// The selection outline and the shared controls the editing tools put on the canvas.
namespace corvale::editor {

namespace {

// How far the outline stands outside the selected item.
constexpr int kOutlineGap = 2;

// A dotted line around its bounds, drawn black on white so that it shows on any picture;
// the pointer passes through it to what lies beneath.
class SelectionOutline : public QWidget {
 public:
  explicit SelectionOutline(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("shpSelection"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
  }
  // Setting the same state again does not repaint.
  void SetLineShown(bool shown) {
    if (lineShown_ == shown) return;
    lineShown_ = shown;
    update();
  }
  bool LineShown() const { return lineShown_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!lineShown_) return;
    QPainter painter(this);
    // The rectangle is shrunk by one pixel on the right and bottom so a 1-pixel pen stays inside
    // the widget. The solid white pass shows through the gaps between the black dots.
    const QRect line = rect().adjusted(0, 0, -1, -1);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(line);
    QPen dots(Qt::black, 1, Qt::DotLine);
    painter.setPen(dots);
    painter.drawRect(line);
  }

 private:
  bool lineShown_ = true;
};

}  // namespace

QWidget* MakeSelectionOutline(QWidget* parent) { return new SelectionOutline(parent); }

void MenuCanvas::PlaceObject(int object) {
  QPushButton* winBtn = WindowButton(object);
  ImageControl* imgBtn = ImageButton(object);
  if (winBtn == nullptr || imgBtn == nullptr || !ModelHas(object)) return;
  const core::TZVButton& record = menu_.Object(object);
  const QRect bounds(Logical(record.left), Logical(record.top), std::max(0, Logical(record.width)),
                     std::max(0, Logical(record.height)));
  // Only the control shown moves at once; the other follows without a repaint of its own.
  if (record.Is(core::ObjectKind::WindowsButton)) {
    winBtn->setGeometry(bounds);
    imgBtn->setGeometry(bounds);
  } else {
    imgBtn->setGeometry(bounds);
    winBtn->setGeometry(bounds);
  }
}

void MenuCanvas::PlaceFixedControls() {
  const core::AreaRect& area = menu_.accessoryArea;
  // The accessory text area keeps its model size. The other fixed controls only move, since their
  // size comes from their content.
  SetModelBounds(accessoryText_, QRect(area.left, area.top, area.width, area.height));
  accessoryImage_->move(Logical(menu_.accessoryAnimationPos.left),
                        Logical(menu_.accessoryAnimationPos.top));
  timeLabel_->move(Logical(menu_.timeLabelPos.left), Logical(menu_.timeLabelPos.top));
  dateLabel_->move(Logical(menu_.dateLabelPos.left), Logical(menu_.dateLabelPos.top));
}

core::Point MenuCanvas::BackgroundSize() const {
  return {Physical(canvas_->width()), Physical(canvas_->height())};
}

QRect MenuCanvas::ModelBounds(const QWidget* control) const {
  const QRect g = control->geometry();
  return {Physical(g.x()), Physical(g.y()), Physical(g.width()), Physical(g.height())};
}

// The inverse of ModelBounds, up to rounding; negative sizes become 0.
void MenuCanvas::SetModelBounds(QWidget* control, const QRect& bounds) const {
  control->setGeometry(Logical(bounds.x()), Logical(bounds.y()),
                       std::max(0, Logical(bounds.width())), std::max(0, Logical(bounds.height())));
}

void MenuCanvas::ShowOutline(const QRect& bounds) {
  auto* outline = static_cast<SelectionOutline*>(outline_);
  // The gap is in logical pixels, so it looks the same on any screen: bounds (10, 10, 50, 20) at
  // ratio 1 give (8, 8, 54, 24).
  outline->setGeometry(Logical(bounds.x()) - kOutlineGap, Logical(bounds.y()) - kOutlineGap,
                       Logical(bounds.width()) + 2 * kOutlineGap,
                       Logical(bounds.height()) + 2 * kOutlineGap);
  outline->SetLineShown(true);
  outline->show();
}

void MenuCanvas::HideOutline() { outline_->hide(); }

void MenuCanvas::BlinkOutline() {
  auto* outline = static_cast<SelectionOutline*>(outline_);
  // A hidden outline keeps its state; ShowOutline turns the line back on.
  if (outline->isVisible()) outline->SetLineShown(!outline->LineShown());
}

void MenuCanvas::Adopt(QWidget* control, core::Point at) {
  // Reparents only when needed, and the control ends on top of every sibling.
  if (control->parentWidget() != canvas_) control->setParent(canvas_);
  control->move(Logical(at.left), Logical(at.top));
  control->show();
  control->raise();
}

}  // namespace corvale::editor
