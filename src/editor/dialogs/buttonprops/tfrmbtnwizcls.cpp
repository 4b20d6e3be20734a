/*
 * Runs a three-step command wizard. Step 0 picks an action, step 1 picks how the menu behaves
 * after a click, and step 2 shows one of three input pages chosen by the action: a target path, a
 * web or e-mail address, or a message. Next and Back move step_ through WizardForward and
 * WizardBack, and ShowStep then relabels the buttons and shows the matching page. On finishing,
 * WizardCommand builds the command, and the result is written directly into the properties
 * dialog's Execution controls before the wizard accepts. The exit-button action finishes at once
 * from step 0.
 */
#include "editor/dialogs/buttonprops/tfrmbtnwizcls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "editor/dialogs/buttonprops/tfrmpropertiescls.h"

namespace corvale::editor {

namespace {

// Page indexes of the stacked widget; they must match the order in which the constructor adds the
// pages.
constexpr int kPageAction = 0;
constexpr int kPageMenuAction = 1;
constexpr int kPageTarget = 2;
constexpr int kPageAddress = 3;
constexpr int kPageMessage = 4;

// Indexed by the action number that each radio button carries as its id and that Option_Click
// casts to WizardAction, so the order must follow that enumeration.
constexpr std::array<const char*, kWizardActions> kActionCaptions = {
    "Open a document (or file).",
    "Start an application.",
    "Open a folder in the file manager.",
    "Go to an Internet site.",
    "Go to another Autorun Corvale menu (a sub-menu).",
    "Show a message to the user.",
    "No action, but play the 'noaction.wav' sound.",
    "No action (except for any specified menu action)",
    "Send an email.",
    "Exit button (no action, except for exiting menu).",
};

constexpr const char* kFilledOut =
    "The Command Wizard has now filled out the command parameters for you.\r\rIf you plan to "
    "move the files when you write the CD, you should adjust any\rpaths in the command now.";
// Files a button opens are found on the disc: the menu's folder becomes its root.
constexpr const char* kOnTheDisc =
    "Files must be on the disc: choose them in the folder of this menu (or below it), which "
    "becomes the root of the disc.";

// A file-local copy of the UTF-8 helper, since this file does not include propertiesshared.h.
QString U(const char* text) { return QString::fromUtf8(text); }

QLabel* Wrapped(const char* text) {
  auto* label = new QLabel(U(text));
  label->setWordWrap(true);
  return label;
}

}  // namespace

TfrmBtnWizCls::TfrmBtnWizCls(TfrmPropertiesCls& properties, std::string menuFolder,
                             TargetChooser chooser, core::Prompter* prompter, QWidget* parent)
    : QDialog(parent),
      properties_(properties),
      menuFolder_(std::move(menuFolder)),
      chooser_(std::move(chooser)),
      prompter_(prompter) {
  setObjectName("TfrmBtnWizCls");
  setWindowTitle(U("Button Command Wizard"));
  setWindowFlag(Qt::Tool);
  auto* layout = new QVBoxLayout(this);
  lblStep_ = new QLabel();
  QFont heading = lblStep_->font();
  heading.setBold(true);
  // Step heading: the default font, bold and 20 percent larger.
  heading.setPointSizeF(heading.pointSizeF() * 1.2);
  lblStep_->setFont(heading);
  layout->addWidget(lblStep_);
  pages_ = new QStackedWidget();
  layout->addWidget(pages_, 1);

  // Step 1: the action.
  auto* actions = new QWidget();
  auto* actionLayout = new QVBoxLayout(actions);
  actionLayout->addWidget(new QLabel(U("What would you like your button to do?")));
  // Each radio button's id is its action number, which idClicked hands to Option_Click.
  auto* group = new QButtonGroup(this);
  for (int i = 0; i < kWizardActions; ++i) {
    auto* option = new QRadioButton(U(kActionCaptions[static_cast<std::size_t>(i)]));
    option->setObjectName(QStringLiteral("Option%1").arg(1000 + i));
    group->addButton(option, i);
    actionLayout->addWidget(option);
    options_[static_cast<std::size_t>(i)] = option;
  }
  actionLayout->addStretch(1);
  // Checked before the signal is connected, so this does not run Option_Click; the constructor
  // calls it explicitly at the end.
  options_[0]->setChecked(true);
  connect(group, &QButtonGroup::idClicked, this, &TfrmBtnWizCls::Option_Click);
  pages_->addWidget(actions);

  // Step 2: the menu's behaviour.
  auto* menuAction = new QWidget();
  auto* menuLayout = new QVBoxLayout(menuAction);
  menuLayout->addWidget(
      Wrapped("When the user clicks this button, I would like Autorun Corvale to:"));
  optRemain_ = new QRadioButton(U("Remain on screen."));
  optMinimize_ = new QRadioButton(U("Minimize into the TaskBar"));
  optClose_ = new QRadioButton(U("Close (exit)."));
  optRemain_->setChecked(true);
  for (QRadioButton* option : {optRemain_, optMinimize_, optClose_}) menuLayout->addWidget(option);
  menuLayout->addSpacing(12);
  menuLayout->addWidget(
      Wrapped("When Autorun Corvale launches your target, would you like the "
              "new window to be maximized?"));
  chkMaximize_ = new QCheckBox(U("Maximize target."));
  menuLayout->addWidget(chkMaximize_);
  menuLayout->addWidget(
      Wrapped("Note: Some applications will refuse to have their window state "
              "set by another application."));
  menuLayout->addStretch(1);
  pages_->addWidget(menuAction);

  // Step 3: a file, program, folder or menu.
  auto* target = new QWidget();
  auto* targetLayout = new QVBoxLayout(target);
  // The text is set by Option_Click, because it depends on the chosen action.
  lblTargetPrompt_ = Wrapped("");
  targetLayout->addWidget(lblTargetPrompt_);
  auto* row = new QHBoxLayout();
  txtTarget_ = new QLineEdit();
  cmdBrowse_ = new QPushButton(U("Browse..."));
  row->addWidget(txtTarget_, 1);
  row->addWidget(cmdBrowse_);
  targetLayout->addLayout(row);
  targetLayout->addWidget(Wrapped(kOnTheDisc));
  targetLayout->addStretch(1);
  connect(cmdBrowse_, &QPushButton::clicked, this, &TfrmBtnWizCls::cmdBrowse_Click);
  pages_->addWidget(target);

  // Step 3: a web or e-mail address.
  auto* address = new QWidget();
  auto* addressLayout = new QVBoxLayout(address);
  // Both address labels get their texts and visibility from Option_Click.
  lblAddress1_ = Wrapped("");
  lblAddress2_ = Wrapped("");
  txtAddress_ = new QLineEdit();
  lblSubject_ = Wrapped(
      "If you would like the subject line already filled out for the user, "
      "enter the subject below:");
  txtSubject_ = new QLineEdit();
  // The explicit list type lets labels and edits share one loop as QWidget pointers.
  for (QWidget* widget : std::initializer_list<QWidget*>{lblAddress1_, lblAddress2_, txtAddress_,
                                                         lblSubject_, txtSubject_}) {
    addressLayout->addWidget(widget);
  }
  addressLayout->addStretch(1);
  pages_->addWidget(address);

  // Step 3: a message.
  auto* message = new QWidget();
  auto* messageLayout = new QVBoxLayout(message);
  messageLayout->addWidget(new QLabel(U("Enter the message that you wish to pass to the user:")));
  txtMessage_ = new QPlainTextEdit();
  messageLayout->addWidget(txtMessage_, 1);
  pages_->addWidget(message);

  auto* buttons = new QHBoxLayout();
  cmdBack_ = new QPushButton(U("<< &Back"));
  cmdNext_ = new QPushButton(U("&Next >>"));
  cmdCancel_ = new QPushButton(U("&Cancel"));
  cmdNext_->setDefault(true);
  buttons->addStretch(1);
  buttons->addWidget(cmdBack_);
  buttons->addWidget(cmdNext_);
  buttons->addWidget(cmdCancel_);
  layout->addLayout(buttons);
  connect(cmdBack_, &QPushButton::clicked, this, &TfrmBtnWizCls::cmdBack_Click);
  connect(cmdNext_, &QPushButton::clicked, this, &TfrmBtnWizCls::cmdNext_Click);
  // Cancel rejects without touching the properties dialog; only Finish and FinishExitButton write
  // into it.
  connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);

  resize(520, 400);
  // Prepares the labels for the first action, then shows step 0.
  Option_Click(0);
  ShowStep();
}

// Records the action and adapts the later pages to it. The target prompt is set for file, program,
// folder and menu actions, and the address labels for web or e-mail. Next reads Finish for the
// exit button, which ends the wizard at step 0.
void TfrmBtnWizCls::Option_Click(int action) {
  action_ = static_cast<WizardAction>(action);
  // Checking here keeps the radio buttons in line when the method is called from code rather than
  // from a click.
  options_[static_cast<std::size_t>(action)]->setChecked(true);
  cmdNext_->setText(U(action_ == WizardAction::ExitButton ? "&Finish" : "&Next >>"));
  switch (action_) {
    case WizardAction::OpenDocument:
      lblTargetPrompt_->setText(U("Locate the file you would like Autorun Corvale to open below:"));
      break;
    case WizardAction::StartApplication:
      lblTargetPrompt_->setText(
          U("Locate the application you would like Autorun Corvale to start below:"));
      break;
    case WizardAction::OpenFolder:
      lblTargetPrompt_->setText(
          U("Locate the directory you would like Autorun Corvale to open below:"));
      break;
    case WizardAction::SubMenu:
      lblTargetPrompt_->setText(U("Locate the menu you would like Autorun Corvale to open below:"));
      break;
    default:
      break;
  }
  const bool email = action_ == WizardAction::SendEmail;
  lblAddress1_->setText(U(email ? "Enter the email address you want the email sent to:"
                                : "Enter the Internet address you would like the user to be "
                                  "taken to when they click this button:"));
  lblAddress2_->setText(
      U("Please enter the full address, including http:// or https://, for "
        "example https://corvale.org/"));
  lblAddress2_->setVisible(!email);
  lblSubject_->setVisible(email);
  txtSubject_->setVisible(email);
}

// Back is disabled on step 0. Next reads Finish on step 0 only for the exit button, and on step 2
// for every other action.
void TfrmBtnWizCls::ShowStep() {
  cmdBack_->setEnabled(step_ != 0);
  if (step_ == 0) {
    cmdNext_->setText(U(action_ == WizardAction::ExitButton ? "&Finish" : "&Next >>"));
  } else {
    cmdNext_->setText(U(step_ == 2 ? "&Finish" : "&Next >>"));
  }
  switch (step_) {
    case 0:
      lblStep_->setText(U("Step 1 - Button Action"));
      pages_->setCurrentIndex(kPageAction);
      break;
    case 1:
      lblStep_->setText(U("Step 2 - Menu Action"));
      pages_->setCurrentIndex(kPageMenuAction);
      break;
    // Step 2, or any later value, shows the page for the action: the address page for web and
    // e-mail, the message editor for a message, and the target page otherwise.
    default:
      if (action_ == WizardAction::InternetSite || action_ == WizardAction::SendEmail) {
        lblStep_->setText(U(action_ == WizardAction::SendEmail ? "Step 3 - Email Details"
                                                               : "Step 3 - Internet Address"));
        pages_->setCurrentIndex(kPageAddress);
      } else if (action_ == WizardAction::ShowMessage) {
        lblStep_->setText(U("Step 3 - Message Content"));
        pages_->setCurrentIndex(kPageMessage);
      } else {
        lblStep_->setText(U("Step 3 - Button Target"));
        pages_->setCurrentIndex(kPageTarget);
      }
      break;
  }
}

void TfrmBtnWizCls::cmdNext_Click() {
  // The exit button finishes without visiting steps 1 and 2.
  if (step_ == 0 && action_ == WizardAction::ExitButton) {
    FinishExitButton();
    return;
  }
  // WizardForward gives the next step for this action; a value at or above kWizardFinishStep
  // writes the command instead of showing a page.
  step_ = WizardForward(action_, step_);
  if (step_ >= kWizardFinishStep) {
    Finish();
    return;
  }
  ShowStep();
}

void TfrmBtnWizCls::cmdBack_Click() {
  // The previous step comes from WizardBack for the current action, not simply step_ minus one.
  step_ = WizardBack(action_, step_);
  ShowStep();
}

void TfrmBtnWizCls::cmdBrowse_Click() {
  // Without a chooser hook, Browse does nothing.
  if (!chooser_) return;
  const bool folder = action_ == WizardAction::OpenFolder;
  QString title;
  QString filter;
  switch (action_) {
    case WizardAction::OpenFolder:
      title = U("Open Target Folder");
      break;
    case WizardAction::SubMenu:
      title = U("Open Target Menu");
      filter = U("Autorun Corvale Menu (*.mnu *.MNU)");
      break;
    case WizardAction::StartApplication:
      title = U("Open Target Application");
      filter = U("Applications (*)");
      break;
    default:
      title = U("Open Target File");
      filter = U("All Files (*)");
      break;
  }
  const std::optional<std::string> chosen = chooser_(this, title, filter, folder);
  // Cancelling, or an empty path, leaves the edit as it was.
  if (!chosen || chosen->empty()) return;
  // A sub-menu is entered by its file name only, without the folder.
  if (action_ == WizardAction::SubMenu) {
    txtTarget_->setText(QFileInfo(QString::fromStdString(*chosen)).fileName());
    return;
  }
  // Other targets are turned into a disc path by DiscPathForChoice, from the chosen host path and
  // menuFolder_.
  txtTarget_->setText(QString::fromStdString(DiscPathForChoice(*chosen, menuFolder_, folder)));
}

void TfrmBtnWizCls::Finish() {
  WizardTarget input;
  input.target = txtTarget_->text().toStdString();
  input.address = txtAddress_->text().toStdString();
  input.subject = txtSubject_->text().toStdString();
  // The edit separates lines with LF; the command's rule reads CR LF line ends.
  input.message = txtMessage_->toPlainText().replace('\n', QStringLiteral("\r\n")).toStdString();
  // Overwrites the properties dialog's command edit; unlike FinishExitButton, this path leaves its
  // arguments edit alone.
  properties_.CommandEdit()->setText(QString::fromStdString(WizardCommand(action_, input)));
  // The menu-action page is skipped for a sub-menu: its defaults apply.
  const bool menuPage = action_ != WizardAction::SubMenu;
  // The three behaviour buttons share one parent and are auto-exclusive, so at most one of exit
  // and minimize is true.
  const bool exit = menuPage && optClose_->isChecked();
  const bool minimize = menuPage && optMinimize_->isChecked();
  properties_.ExitCheck()->setChecked(exit);
  // Minimize is left untouched when Exit is set.
  if (!exit) properties_.MinimizeCheck()->setChecked(minimize);
  // Restore is always cleared by the wizard.
  properties_.RestoreCheck()->setChecked(false);
  properties_.MaximizeCheck()->setChecked(menuPage && chkMaximize_->isChecked());
  // Only file, program and folder commands get the reminder about paths, and only when a prompter
  // exists.
  if (action_ == WizardAction::OpenDocument || action_ == WizardAction::StartApplication ||
      action_ == WizardAction::OpenFolder) {
    if (prompter_ != nullptr) {
      prompter_->ShowMessageBox(kFilledOut, core::MessageKind::Information,
                                core::MessageButtons::Ok, "");
    }
  }
  accept();
}

// An exit button has no command and no arguments: Exit is checked and every other launch option is
// cleared.
void TfrmBtnWizCls::FinishExitButton() {
  properties_.CommandEdit()->clear();
  properties_.ArgumentsEdit()->clear();
  properties_.MinimizeCheck()->setChecked(false);
  properties_.ExitCheck()->setChecked(true);
  properties_.RestoreCheck()->setChecked(false);
  properties_.MaximizeCheck()->setChecked(false);
  accept();
}

}  // namespace corvale::editor
