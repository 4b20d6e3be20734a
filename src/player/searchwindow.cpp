/*
 * A small fixed-size tool window with a directory label and a Cancel button. Clicking the button
 * disables it and calls the cancel function its owner passed in.
 */
#include "player/searchwindow.h"

namespace corvale::player {

TfrmSearchCls::TfrmSearchCls(QWidget* owner, std::function<void()> cancel)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      lblDir_(new QLabel(this)),
      command1_(new QPushButton(QStringLiteral("&Cancel"), this)),
      cancel_(std::move(cancel)) {
  setObjectName(QStringLiteral("frmSearch"));
  setWindowTitle(QStringLiteral(" Target not found... searching:"));
  setFixedSize(466, 58);
  lblDir_->setObjectName(QStringLiteral("lblDir"));
  lblDir_->setGeometry(8, 8, 450, 13);
  command1_->setObjectName(QStringLiteral("Command1"));
  command1_->setGeometry(357, 27, 101, 26);
  connect(command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

// Nothing here enables the button again, so it stays at "Wait...". An empty cancel function is
// simply skipped.
void TfrmSearchCls::Command1_Click() {
  command1_->setEnabled(false);
  command1_->setText(QStringLiteral("Wait..."));
  if (cancel_) cancel_();
}

}  // namespace corvale::player
