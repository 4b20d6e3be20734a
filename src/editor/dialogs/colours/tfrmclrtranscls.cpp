/*
 * Lists the see-through choices as seven painted rows, each with a sample, a name and an RGB
 * description. A press on a row, or an arrow key, highlights it and writes its index and colour
 * into the shared values at once. Releasing the pressed row, or pressing Return, Enter or Space,
 * clears the target, closes the window and hands that index and colour to the receiver. Escape or
 * a lost focus closes the window without calling the receiver.
 */
#include "editor/dialogs/colours/tfrmclrtranscls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "editor/dialogs/colours/colourrules.h"

namespace corvale::editor {

namespace {
constexpr int kRowHeight = 22;
constexpr int kWidth = 232;
constexpr int kMargin = 2;
constexpr int kNameLeft = 30;
constexpr int kDescriptionLeft = 98;
}  // namespace

TfrmClrTransCls::TfrmClrTransCls(ColourValues& values, QWidget* anchor, SeeThroughReceiver deliver)
    : DropDownWindow(anchor), values_(values), deliver_(std::move(deliver)) {
  setObjectName(QStringLiteral("frmClrTrans"));
  setWindowTitle(QStringLiteral("Transparent Color"));
  // Starts on the row of the stored transparentIndex, or row 0 for -1 or any value outside 9-14.
  highlighted_ = SeeThroughRowOf(values_.transparentIndex);
  // Seven 22-pixel rows inside a 2-pixel margin give 4 + 154 = 158 pixels of height.
  setFixedSize(kWidth, 2 * kMargin + kSeeThroughRows * kRowHeight);
}

QRect TfrmClrTransCls::RowRect(int row) {
  // Row 3 is at (2, 68) with size 228 by 22; the rows touch but do not overlap.
  return {kMargin, kMargin + row * kRowHeight, kWidth - 2 * kMargin, kRowHeight};
}

void TfrmClrTransCls::Row_MouseDown(int row) {
  // A row of -1, from a press outside every row, changes nothing.
  if (row < 0 || row >= kSeeThroughRows) return;
  highlighted_ = row;
  values_.transparentIndex = SeeThroughIndexOf(row);
  // "No Transparency" takes the palette's dark colour, not its table sample.
  values_.currentColor = row == 0 ? palette().color(QPalette::Dark).rgb()
                                  : SeeThroughRowTable()[static_cast<std::size_t>(row)].sample;
  update();
}

void TfrmClrTransCls::Row_MouseUp(int row) {
  if (row < 0 || row >= kSeeThroughRows) return;
  const int index = values_.transparentIndex;
  const QColor colour(values_.currentColor);
  values_.colorTarget = kNoColourTarget;
  // The values are read into locals before close(), because the window deletes itself on close;
  // the receiver then runs without touching the window's members.
  const SeeThroughReceiver deliver = deliver_;
  close();
  if (deliver) deliver(index, colour);
}

void TfrmClrTransCls::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint p = event->position().toPoint();
  pressed_ = -1;
  for (int row = 0; row < kSeeThroughRows; ++row) {
    if (RowRect(row).contains(p)) pressed_ = row;
  }
  Row_MouseDown(pressed_);
}

void TfrmClrTransCls::mouseReleaseEvent(QMouseEvent* event) {
  // A release counts only after a press on a row, and it chooses that row wherever the pointer is
  // released.
  if (event->button() != Qt::LeftButton || pressed_ < 0) return;
  const int row = pressed_;
  pressed_ = -1;
  Row_MouseUp(row);
}

void TfrmClrTransCls::paintEvent(QPaintEvent* event) {
  DropDownWindow::paintEvent(event);
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  const auto& rows = SeeThroughRowTable();
  for (int row = 0; row < kSeeThroughRows; ++row) {
    const QRect area = RowRect(row);
    const bool lit = row == highlighted_;
    if (lit) painter.fillRect(area, palette().color(QPalette::Highlight));
    const QRect sample(area.left() + 4, area.top() + 4, 20, area.height() - 8);
    painter.fillRect(sample, QColor(rows[static_cast<std::size_t>(row)].sample));
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawRect(sample.adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(lit ? QPalette::HighlightedText : QPalette::WindowText));
    const QRect name(area.left() + kNameLeft, area.top(), kDescriptionLeft - kNameLeft,
                     area.height());
    // "No Transparency" has no description beside it, so its name gets the whole width.
    painter.drawText(row == 0 ? area.adjusted(kNameLeft, 0, 0, 0) : name,
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromLatin1(rows[static_cast<std::size_t>(row)].name));
    painter.drawText(area.adjusted(kDescriptionLeft, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromLatin1(rows[static_cast<std::size_t>(row)].description));
  }
}

// The keyboard walks the rows as the mouse presses them; Return or Space chooses.
void TfrmClrTransCls::keyPressEvent(QKeyEvent* event) {
  const int count = kSeeThroughRows;
  switch (event->key()) {
    case Qt::Key_Down:
      // Down from the last row (6) wraps to row 0, and Up from row 0 wraps to 6.
      Row_MouseDown((highlighted_ + 1) % count);
      return;
    case Qt::Key_Up:
      Row_MouseDown((highlighted_ + count - 1) % count);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      if (highlighted_ >= 0) Row_MouseUp(highlighted_);
      return;
    default:
      DropDownWindow::keyPressEvent(event);
  }
}

}  // namespace corvale::editor
