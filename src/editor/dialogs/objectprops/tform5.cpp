/*
 * Runs a popup slider for edge rounding that previews its value through the apply callback only
 * once the slider has rested. Each move restarts a 10 ms timer and a countdown, and the tick that
 * finds the countdown at zero settles. OK, Enter, a click outside or any other close applies a
 * value still pending. Cancel and Escape apply the starting value instead. closeEvent clears
 * apply_, so no call reaches the callback after the popup has closed, and the widget deletes
 * itself once closed.
 */
#include "editor/dialogs/objectprops/tform5.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <algorithm>

namespace corvale::editor {

// Qt::Popup makes a click outside the popup close it, which runs closeEvent like OK does.
TForm5::TForm5(int rounding, Apply apply, QWidget* parent)
    : QWidget(parent, Qt::Popup), saved_(rounding), apply_(std::move(apply)) {
  setObjectName("TForm5");
  // The popup is deleted after it closes, so a caller must not use its pointer past closed().
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(313, 81);
  auto* frame = new QFrame(this);
  frame->setFrameShape(QFrame::StyledPanel);
  frame->setGeometry(rect());
  auto* grid = new QGridLayout(frame);
  grid->setContentsMargins(8, 6, 8, 6);
  auto* caption = new QLabel(QStringLiteral("Edge Rounding"), frame);
  caption->setObjectName("Label1");
  lblValue_ = new QLabel(frame);
  lblValue_->setObjectName("lblValue");
  lblValue_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  trackBar1_ = new QSlider(Qt::Horizontal, frame);
  trackBar1_->setObjectName("TrackBar1");
  trackBar1_->setRange(kMinRounding, kMaxRounding);
  // The value is set before valueChanged is connected, so opening the popup does not call apply.
  // saved_ keeps the unclamped starting value, and Cancel hands that back as it is.
  trackBar1_->setValue(std::clamp(rounding, kMinRounding, kMaxRounding));
  // Filled by hand, since TrackBar1_Change is not connected yet.
  lblValue_->setText(QString::number(trackBar1_->value()));
  auto* ok = new QPushButton(QStringLiteral("&OK"), frame);
  ok->setObjectName("cmdOK");
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("&Cancel"), frame);
  cancel->setObjectName("cmdCancel");
  grid->addWidget(caption, 0, 0);
  grid->addWidget(lblValue_, 0, 1);
  grid->addWidget(trackBar1_, 1, 0, 1, 2);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  grid->addLayout(buttons, 0, 2, 2, 1);
  grid->setColumnStretch(0, 1);

  timer1_ = new QTimer(this);
  timer1_->setInterval(10);
  connect(timer1_, &QTimer::timeout, this, &TForm5::Timer1_Timer);
  connect(trackBar1_, &QSlider::valueChanged, this, &TForm5::TrackBar1_Change);
  connect(ok, &QPushButton::clicked, this, &TForm5::cmdOK_Click);
  connect(cancel, &QPushButton::clicked, this, &TForm5::cmdCancel_Click);
}

void TForm5::OpenBelow(QWidget* anchor) {
  QPoint place = anchor ? anchor->mapToGlobal(QPoint(0, anchor->height() + 1)) : pos();
  if (QScreen* screen = anchor ? anchor->screen() : nullptr) {
    const QRect area = screen->availableGeometry();
    // Keeps the popup inside the available area. With an area 0..1919 wide and a width of 313, an
    // anchor at x 1800 moves the popup to 1606. max() stops the upper bound falling below the left
    // edge when the popup is wider than the area.
    place.setX(std::clamp(place.x(), area.left(), std::max(area.left(), area.right() - width())));
    place.setY(std::clamp(place.y(), area.top(), std::max(area.top(), area.bottom() - height())));
  }
  move(place);
  show();
  trackBar1_->setFocus();
}

bool TForm5::SettlePending() const { return countdown_ >= 0; }

void TForm5::TrackBar1_Change(int value) {
  lblValue_->setText(QString::number(value));
  // Each move restarts the countdown, so a drag keeps deferring apply until the slider rests.
  countdown_ = kRoundingSettleTicks;
  timer1_->start();
}

void TForm5::Timer1_Timer() {
  if (countdown_ < 0) {
    timer1_->stop();
    return;
  }
  // From 20 the ticks count down to 0, and the 21st tick settles, about 210 ms after the last
  // move.
  if (countdown_-- == 0) Settle();
}

void TForm5::Settle() {
  countdown_ = -1;
  timer1_->stop();
  if (apply_) apply_(trackBar1_->value());
}

void TForm5::cmdOK_Click() { close(); }

void TForm5::cmdCancel_Click() {
  countdown_ = -1;
  timer1_->stop();
  // Restores the value the popup opened with, then clears apply_ so the settle in closeEvent
  // cannot apply anything again.
  if (apply_) apply_(saved_);
  apply_ = nullptr;
  close();
}

void TForm5::closeEvent(QCloseEvent* event) {
  // Closing by OK or by a click elsewhere keeps the value, also one still settling.
  if (countdown_ >= 0) Settle();
  // Cleared so that a timer tick or key arriving after close cannot call the callback.
  apply_ = nullptr;
  emit closed();
  QWidget::closeEvent(event);
}

void TForm5::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    cmdCancel_Click();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    cmdOK_Click();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace corvale::editor
