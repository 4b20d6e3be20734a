/*
 * Provides the base of the colour drop-downs: a frameless top-level window that places itself
 * under its anchor, keeps to the screen, and closes on Escape or when it loses activation. Closing
 * deletes the window, and Closed is emitted once on the way out, whatever caused the close.
 */
#include "editor/dialogs/colours/dropdownwindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <algorithm>

#include "editor/dialogs/colours/colourrules.h"

namespace corvale::editor {

// It is parented to the anchor's window but flagged Qt::Window, so it is a separate window that
// goes away with that window.
DropDownWindow::DropDownWindow(QWidget* anchor)
    : QWidget(anchor != nullptr ? anchor->window() : nullptr, Qt::Window | Qt::FramelessWindowHint),
      anchor_(anchor) {
  // Closing deletes the window, so any pointer the opener kept is dead after Closed.
  setAttribute(Qt::WA_DeleteOnClose);
  // A border of its own, since the window manager draws none.
  setAutoFillBackground(true);
}

void DropDownWindow::ShowUnderAnchor() {
  QRect anchorRect;
  QScreen* screen = QGuiApplication::primaryScreen();
  if (anchor_ != nullptr) {
    anchorRect = QRect(anchor_->mapToGlobal(QPoint(0, 0)), anchor_->size());
    if (anchor_->screen() != nullptr) screen = anchor_->screen();
  }
  const QRect available = screen != nullptr ? screen->availableGeometry() : QRect();
  move(DropDownPosition(anchorRect, size(), available));
  show();
  raise();
  activateWindow();
}

void DropDownWindow::KeepOnScreen() {
  const QScreen* shown = screen();
  if (shown == nullptr) return;
  const QRect room = shown->availableGeometry();
  const QRect place = frameGeometry();
  const int left = std::clamp(place.left(), room.left(),
                              std::max(room.left(), room.right() + 1 - place.width()));
  const int top =
      std::clamp(place.top(), room.top(), std::max(room.top(), room.bottom() + 1 - place.height()));
  if (left != place.left() || top != place.top()) move(left, top);
}

void DropDownWindow::LostFocus() { close(); }

void DropDownWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::ActivationChange) return;
  // Deactivation closes the window only after it has been active once, so an ActivationChange
  // arriving before its first activation leaves it open.
  if (isActiveWindow()) {
    wasActive_ = true;
  } else if (wasActive_ && !holdOpen_ && isVisible()) {
    LostFocus();
  }
}

void DropDownWindow::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  // closedSent_ holds Closed to one emission when close() runs more than once.
  if (event->isAccepted() && !closedSent_) {
    closedSent_ = true;
    emit Closed();
  }
}

void DropDownWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace corvale::editor
