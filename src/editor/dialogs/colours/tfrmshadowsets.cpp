/*
 * Runs the shadow depth drop-down, which offers depth 0 ("None") up to kMaxShadowDepth. framed_
 * marks the entry shown as chosen, and pressed_ remembers the entry a left-button press began on.
 * Mouse and keyboard both go through Entry_MouseDown, which only moves the frame, and
 * Entry_MouseUp, which closes the window and hands the depth to the receiver.
 */
#include "editor/dialogs/colours/tfrmshadowsets.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "editor/dialogs/colours/colourrules.h"

namespace corvale::editor {

TfrmShadowSets::TfrmShadowSets(QWidget* anchor, int currentDepth, ShadowDepthReceiver deliver)
    : DropDownWindow(anchor), deliver_(std::move(deliver)) {
  setObjectName(QStringLiteral("frmShadowSets"));
  setWindowTitle(QStringLiteral("Shadow Depth"));
  // A current depth outside 0 to kMaxShadowDepth opens the window with no entry framed (-1).
  framed_ = currentDepth >= 0 && currentDepth <= kMaxShadowDepth ? currentDepth : -1;
  setFixedSize(kShadowDropDownSize);
}

void TfrmShadowSets::Entry_MouseDown(int depth) {
  if (depth < 0 || depth > kMaxShadowDepth) return;
  framed_ = depth;
  update();
}

void TfrmShadowSets::Entry_MouseUp(int depth) {
  if (depth < 0 || depth > kMaxShadowDepth) return;
  // The receiver is copied before close() and called only after the window has closed.
  const ShadowDepthReceiver deliver = deliver_;
  close();
  if (deliver) deliver(depth);
}

void TfrmShadowSets::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // A press off every entry stores a value that both Entry_MouseDown and the release ignore. The
  // release chooses the pressed entry, wherever the mouse is let go.
  pressed_ = ShadowEntryAt(event->position().toPoint());
  Entry_MouseDown(pressed_);
}

void TfrmShadowSets::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || pressed_ < 0) return;
  const int depth = pressed_;
  pressed_ = -1;
  Entry_MouseUp(depth);
}

void TfrmShadowSets::paintEvent(QPaintEvent* event) {
  DropDownWindow::paintEvent(event);
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  QFont letters = font();
  letters.setBold(true);
  letters.setPixelSize(17);
  for (int depth = 0; depth <= kMaxShadowDepth; ++depth) {
    const QRect entry = ShadowEntryRect(depth);
    painter.setPen(palette().color(QPalette::WindowText));
    if (depth == 0) {
      painter.setFont(font());
      painter.drawText(entry, Qt::AlignCenter, QStringLiteral("None"));
      continue;
    }
    // A letter with its shadow at this depth, as the menu's texts get it.
    painter.fillRect(entry, Qt::white);
    painter.save();
    painter.setClipRect(entry);
    painter.setFont(letters);
    painter.setPen(QColor(96, 96, 96, 140));
    // The grey, half-transparent shadow is offset right and down by the depth in pixels. The clip
    // keeps it inside the entry.
    painter.drawText(entry.translated(depth, depth), Qt::AlignCenter, QStringLiteral("A"));
    painter.setPen(QColor(0, 0, 128));
    painter.drawText(entry, Qt::AlignCenter, QStringLiteral("A"));
    painter.restore();
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    // The depth number goes in a 9-pixel column just right of the entry.
    painter.drawText(QRect(entry.right() + 1, entry.top(), 9, entry.height()), Qt::AlignCenter,
                     QString::number(depth));
  }
  if (framed_ < 0) return;
  // The chosen entry: a shape two pixels outside it and a bevel one further out.
  const QRect frame = ShadowFrameRect(framed_);
  const QRect bevel = frame.adjusted(-1, -1, 1, 1);
  painter.setPen(palette().color(QPalette::Light));
  painter.drawLine(bevel.topLeft(), bevel.topRight());
  painter.drawLine(bevel.topLeft(), bevel.bottomLeft());
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawLine(bevel.bottomLeft(), bevel.bottomRight());
  painter.drawLine(bevel.topRight(), bevel.bottomRight());
  painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
  painter.drawRect(frame.adjusted(0, 0, -1, -1));
}

// The keyboard walks the entries as the mouse presses them; Return or Space chooses.
void TfrmShadowSets::keyPressEvent(QKeyEvent* event) {
  const int count = kMaxShadowDepth + 1;
  switch (event->key()) {
    case Qt::Key_Right:
      // Right wraps from the last depth to 0. With no frame (-1), it gives (-1 + 1) % count = 0.
      Entry_MouseDown((framed_ + 1) % count);
      return;
    case Qt::Key_Left:
      // Left wraps from 0 to kMaxShadowDepth. With no frame (-1), it gives count - 2.
      Entry_MouseDown((framed_ + count - 1) % count);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      if (framed_ >= 0) Entry_MouseUp(framed_);
      return;
    default:
      DropDownWindow::keyPressEvent(event);
  }
}

}  // namespace corvale::editor
