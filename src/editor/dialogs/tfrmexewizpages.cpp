/*
 * Builds the wizard's widget tree once: a stacked widget holding four pages (target, menu check
 * boxes, default-menu radio buttons, files created), with a row of Back, Next and Close buttons
 * beneath, and wires each button to its handler. The page stack indexes 0 to 3 follow the order
 * the pages are added, so page n sits at index n - 1. The check and radio panels start empty, and
 * the executable's name label starts blank; other members fill them later. Every control that is
 * looked up or changed later gets an object name so it can be found by name.
 */
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/formats/autorunfiles.h"
#include "editor/dialogs/tfrmexewizcls.h"

// The build wizard's four pages and its buttons.
namespace corvale::editor {

namespace {

// Word wrapping lets the long explanatory paragraphs fold to the page width instead of widening
// the dialog.
QLabel* WrappedLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  return label;
}

// Bold copy of the parent's current font, plus an object name so the label can be found by name
// later, as with "lblExeName", whose text is set after a build.
QLabel* BoldLabel(const QString& text, const char* name, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  return label;
}

// A scrolling panel whose rows are placed by hand.
QWidget* ScrollingPanel(const char* name, QWidget* page, QVBoxLayout* layout) {
  // The panel is created without a parent and becomes the scroll area's child through setWidget.
  // Because the area does not resize it, the panel keeps whatever size its hand-placed rows give
  // it, and scroll bars appear once that exceeds the view. Stretch factor 1 gives the scroll area
  // the page's spare height.
  auto* scroll = new QScrollArea(page);
  auto* panel = new QWidget;
  panel->setObjectName(QString::fromLatin1(name));
  scroll->setWidget(panel);
  scroll->setWidgetResizable(false);
  layout->addWidget(scroll, 1);
  return panel;
}

}  // namespace

void TfrmEXEWizCls::BuildPages() {
  // The stack is a child of the dialog, so it and all four pages are destroyed with the wizard.
  pages_ = new QStackedWidget(this);
  pages_->setObjectName(QStringLiteral("pgeSteps"));

  auto* page1 = new QWidget(pages_);
  page1->setObjectName(QStringLiteral("pnlStep1"));
  auto* layout1 = new QVBoxLayout(page1);
  layout1->addWidget(
      BoldLabel(QStringLiteral("Where would you like to create your Autorun application?"),
                "lblStep1", page1));
  layout1->addWidget(new QLabel(QStringLiteral("Autorun Application:"), page1));
  auto* targetRow = new QHBoxLayout;
  txtTarget_ = new QLineEdit(page1);
  txtTarget_->setObjectName(QStringLiteral("txtTarget"));
  cmdBrowse_ = new QPushButton(QStringLiteral("&Browse"), page1);
  cmdBrowse_->setObjectName(QStringLiteral("cmdBrowse"));
  targetRow->addWidget(txtTarget_, 1);
  targetRow->addWidget(cmdBrowse_);
  layout1->addLayout(targetRow);
  layout1->addWidget(WrappedLabel(
      QStringLiteral("If you are gathering the files for your CD in a particular directory, you "
                     "should save the autorun application in the base directory, such that when "
                     "you create your CD it is copied to the root (base) directory of the CD."),
      page1));
  layout1->addStretch();

  auto* page2 = new QWidget(pages_);
  page2->setObjectName(QStringLiteral("pnlStep2"));
  auto* layout2 = new QVBoxLayout(page2);
  layout2->addWidget(
      BoldLabel(QStringLiteral("Which menus would you like to include in your menu system?"),
                "lblStep2", page2));
  // Left empty here; the menu check boxes are placed on this panel once page 2 is filled.
  checkPanel_ = ScrollingPanel("pnlChecks", page2, layout2);
  cmdAddAll_ = new QPushButton(QStringLiteral("Add All"), page2);
  cmdAddAll_->setObjectName(QStringLiteral("cmdAddAll"));
  layout2->addWidget(cmdAddAll_, 0, Qt::AlignLeft);
  layout2->addWidget(WrappedLabel(
      QStringLiteral("This should include your main menu, plus any sub-menus and viewer "
                     "installation menus."),
      page2));

  auto* page3 = new QWidget(pages_);
  page3->setObjectName(QStringLiteral("pnlStep3"));
  auto* layout3 = new QVBoxLayout(page3);
  layout3->addWidget(BoldLabel(QStringLiteral("Which menu would you like to be the default menu?"),
                               "lblStep3", page3));
  radioPanel_ = ScrollingPanel("pnlRadios", page3, layout3);
  layout3->addWidget(WrappedLabel(
      QStringLiteral("This will be the menu which displays first when the CD AutoPlays"), page3));

  auto* page4 = new QWidget(pages_);
  page4->setObjectName(QStringLiteral("pnlStep4"));
  auto* layout4 = new QVBoxLayout(page4);
  layout4->addWidget(
      BoldLabel(QStringLiteral("Congratulations your autorun system has now been created for you!"),
                "lblStep4", page4));
  layout4->addWidget(new QLabel(QStringLiteral("The following files were created:"), page4));
  // Blank until a build succeeds; only this file label varies, because autorun.inf and the script
  // name below are fixed.
  lblExeName_ = BoldLabel(QString(), "lblExeName", page4);
  layout4->addWidget(lblExeName_);
  layout4->addWidget(BoldLabel(QStringLiteral("autorun.inf"), "lblInfName", page4));
  layout4->addWidget(
      BoldLabel(QString::fromLatin1(core::kAutorunScriptName), "lblScriptName", page4));
  layout4->addWidget(WrappedLabel(
      QStringLiteral("Just copy these files to the base (root) directory of your CD. They should "
                     "not be placed in a sub-directory or folder."),
      page4));
  layout4->addStretch();

  // Adding in this order makes index 0 page 1 (target) and index 3 page 4 (files created).
  pages_->addWidget(page1);
  pages_->addWidget(page2);
  pages_->addWidget(page3);
  pages_->addWidget(page4);

  cmdBack_ = new QPushButton(QStringLiteral("< B&ack"), this);
  cmdBack_->setObjectName(QStringLiteral("cmdBack"));
  cmdNext_ = new QPushButton(QStringLiteral("&Create Autorun >"), this);
  cmdNext_->setObjectName(QStringLiteral("cmdNext"));
  // As the dialog's default button, Next is pressed by Enter, for example while typing in the
  // target line.
  cmdNext_->setDefault(true);
  cmdClose_ = new QPushButton(QStringLiteral("&Close"), this);
  cmdClose_->setObjectName(QStringLiteral("cmdClose"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdBack_);
  buttons->addWidget(cmdNext_);
  buttons->addWidget(cmdClose_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_, 1);
  layout->addLayout(buttons);
  // Only the starting size; the layouts may still grow the dialog when its contents need more
  // room.
  resize(480, 340);

  connect(cmdBrowse_, &QPushButton::clicked, this, &TfrmEXEWizCls::cmdBrowse_Click);
  connect(cmdAddAll_, &QPushButton::clicked, this, &TfrmEXEWizCls::cmdAddAll_Click);
  connect(cmdBack_, &QPushButton::clicked, this, &TfrmEXEWizCls::cmdBack_Click);
  connect(cmdNext_, &QPushButton::clicked, this, &TfrmEXEWizCls::cmdNext_Click);
  // Close goes straight to reject at any step, so no wizard handler runs when the author leaves
  // early.
  connect(cmdClose_, &QPushButton::clicked, this, &QDialog::reject);
}

}  // namespace corvale::editor
