/*
 * A frameless, always-on-top tool window that shows an icon and a status text and closes itself
 * when its single-shot-style timer fires. ShowStatus centres and shows it, SetStatus changes the
 * text and restarts the countdown, and showEvent starts the timer when the box was shown some
 * other way. The widget is only hidden on close, so it can be shown again.
 */
#include "editor/dialogs/tfrmsavecls.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace corvale::editor {

TfrmSaveCls::TfrmSaveCls(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("frmSave"));
  setFixedSize(kWidth, kHeight);
  setCursor(Qt::WaitCursor);
  setAutoFillBackground(true);

  auto* picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("Image1"));
  picture->setPixmap(style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(32, 32));
  label1_ = new QLabel(QStringLiteral("Saving..."), this);
  label1_->setObjectName(QStringLiteral("Label1"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->addWidget(picture);
  layout->addWidget(label1_, 1);

  timer1_ = new QTimer(this);
  timer1_->setObjectName(QStringLiteral("Timer1"));
  // 3000 ms unless ShowStatus or SetStatus gives another interval.
  timer1_->setInterval(kDefaultInterval);
  connect(timer1_, &QTimer::timeout, this, &TfrmSaveCls::Timer1_Timer);
}

void TfrmSaveCls::ShowStatus(const QString& text, int intervalMs) {
  label1_->setText(text);
  timer1_->setInterval(intervalMs);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect desktop = screen->geometry();
    // Centres on the primary screen's full geometry; with no screen the box stays where it was.
    move(desktop.center() - QPoint(kWidth / 2, kHeight / 2));
  }
  show();
  raise();
  // start restarts a running timer, so every ShowStatus gives the full interval from now.
  timer1_->start();
}

void TfrmSaveCls::SetStatus(const QString& text, int intervalMs) {
  label1_->setText(text);
  // Sets the new interval and restarts the countdown from zero.
  timer1_->start(intervalMs);
}

void TfrmSaveCls::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The box is up only as long as its timer allows, however it was shown.
  if (!timer1_->isActive()) timer1_->start();
}

void TfrmSaveCls::Timer1_Timer() {
  // Stopping first keeps the timer from firing again while the box is hidden.
  timer1_->stop();
  close();
}

}  // namespace corvale::editor
