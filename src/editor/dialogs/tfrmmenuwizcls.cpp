/*
 * Runs a small loop driven by the author: each OK either finishes, or calls insertButton_ and
 * keeps the dialog open for another round. Comparing objectCount_ before and after the insert
 * tells whether a button was really added. creatingNewMenu_ is a reference to the caller's flag,
 * so that bool must outlive the dialog; every way of finishing clears it.
 */
#include "editor/dialogs/tfrmmenuwizcls.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace corvale::editor {

TfrmMenuWizCls::TfrmMenuWizCls(std::function<int()> objectCount, std::function<void()> insertButton,
                               bool& creatingNewMenu, QWidget* parent)
    : QDialog(parent),
      objectCount_(std::move(objectCount)),
      insertButton_(std::move(insertButton)),
      creatingNewMenu_(creatingNewMenu) {
  setObjectName(QStringLiteral("frmMenuWiz"));
  setWindowTitle(QStringLiteral(" Menu Creation Wizard"));
  optAdd_ = new QRadioButton(QStringLiteral("I would like to add a button to my menu."), this);
  optAdd_->setObjectName(QStringLiteral("Option1"));
  // Adding is preselected, so the first OK inserts a button.
  optAdd_->setChecked(true);
  optComplete_ = new QRadioButton(QStringLiteral("Complete menu creation wizard now."), this);
  optComplete_->setObjectName(QStringLiteral("Option2"));
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("cmdOK"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("cmdCancel"));
  connect(ok, &QPushButton::clicked, this, &TfrmMenuWizCls::cmdOK_Click);
  connect(cancel, &QPushButton::clicked, this, &TfrmMenuWizCls::cmdCancel_Click);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(optAdd_);
  layout->addWidget(optComplete_);
  layout->addLayout(buttons);
}

// Only the Complete option closes the dialog here; adding leaves it open for the next button.
void TfrmMenuWizCls::cmdOK_Click() {
  if (optComplete_->isChecked()) {
    creatingNewMenu_ = false;
    accept();
    return;
  }
  const int before = objectCount_();
  insertButton_();
  // Lets events queued by the insert be handled before the count is read again.
  QCoreApplication::processEvents();
  // A cancelled button leaves the count as it was: offer to finish instead.
  if (objectCount_() == before) {
    // For example, a count of 3 before and still 3 after selects Complete, so the next OK
    // finishes.
    optComplete_->setChecked(true);
  } else {
    optAdd_->setText(QStringLiteral("I would like to add another button to my menu."));
  }
}

void TfrmMenuWizCls::cmdCancel_Click() { reject(); }

// Cancel, Escape and the title-bar close all end in reject, so each of them clears the flag too.
void TfrmMenuWizCls::reject() {
  creatingNewMenu_ = false;
  QDialog::reject();
}

}  // namespace corvale::editor
