/*
 * Builds a small frameless progress window: a raised frame holding a bold, centred caption over a
 * 0..100 bar without text. The caller drives it through SetCaption and SetProgress. Its position
 * is fixed once, at construction.
 */
#include "editor/dialogs/tfrmsearchncls.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace corvale::editor {

namespace {
constexpr int kWidth = 240;
constexpr int kHeight = 57;
}  // namespace

TfrmSearchnCls::TfrmSearchnCls(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("frmSearchn"));
  setFixedSize(kWidth, kHeight);
  auto* frame = new QFrame(this);
  frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
  // Sized from rect(), which is already fixed at 240 x 57, so the frame covers the whole window.
  frame->setGeometry(rect());
  panel1_ = new QLabel(frame);
  panel1_->setObjectName(QStringLiteral("Panel1"));
  panel1_->setAlignment(Qt::AlignCenter);
  QFont bold = panel1_->font();
  bold.setBold(true);
  panel1_->setFont(bold);
  progressBar1_ = new QProgressBar(frame);
  progressBar1_->setObjectName(QStringLiteral("ProgressBar1"));
  // A 0..100 range makes SetProgress a percentage; QProgressBar ignores values outside the range,
  // so 150 leaves the bar where it was.
  progressBar1_->setRange(0, 100);
  progressBar1_->setValue(0);
  progressBar1_->setTextVisible(false);
  auto* layout = new QVBoxLayout(frame);
  layout->setContentsMargins(8, 4, 8, 8);
  layout->setSpacing(4);
  layout->addWidget(panel1_);
  layout->addWidget(progressBar1_);
  // Centred on the main window as it stands now; with no main window the box keeps its default
  // place, and later moves of the main window do not move it.
  if (mainWindow != nullptr) {
    const QRect outer = mainWindow->frameGeometry();
    move(outer.center() - QPoint(kWidth / 2, kHeight / 2));
  }
}

void TfrmSearchnCls::SetCaption(const QString& caption) { panel1_->setText(caption); }

void TfrmSearchnCls::SetProgress(int percent) { progressBar1_->setValue(percent); }

}  // namespace corvale::editor
