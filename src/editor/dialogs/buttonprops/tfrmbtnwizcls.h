/*
 * Declares the command wizard dialog. It writes its result straight into a TfrmPropertiesCls held
 * by reference, so that dialog must outlive the wizard. The accessors expose the wizard's
 * controls, its current step and its action. The four public click handlers can be called directly
 * as well as through the buttons. Browsing goes through a chooser given by the caller, and the
 * closing notice goes through a prompter that may be null.
 */
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "core/foundation/prompter.h"
#include "editor/dialogs/buttonprops/btnwizrules.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

// "Button Command Wizard": the button's action, the menu's behaviour and the target, written
// straight into the button properties dialog's Execution controls.
namespace corvale::editor {

class TfrmPropertiesCls;

class TfrmBtnWizCls : public QDialog {
  Q_OBJECT

 public:
  // "Browse...": a host path or nothing when cancelled (file or folder, title, filter).
  using TargetChooser = std::function<std::optional<std::string>(
      QWidget* parent, const QString& title, const QString& filter, bool folder)>;

  // menuFolder: host folder of the menu being edited (empty before its first save).
  TfrmBtnWizCls(TfrmPropertiesCls& properties, std::string menuFolder, TargetChooser chooser,
                core::Prompter* prompter, QWidget* parent = nullptr);

  int Step() const { return step_; }
  WizardAction Action() const { return action_; }
  // No range check: action must be below kWizardActions.
  QRadioButton* ActionButton(int action) const {
    return options_[static_cast<std::size_t>(action)];
  }
  QRadioButton* RemainButton() const { return optRemain_; }
  QRadioButton* MinimizeButton() const { return optMinimize_; }
  QRadioButton* CloseButton() const { return optClose_; }
  QCheckBox* MaximizeCheck() const { return chkMaximize_; }
  QLineEdit* TargetEdit() const { return txtTarget_; }
  QLineEdit* AddressEdit() const { return txtAddress_; }
  QLineEdit* SubjectEdit() const { return txtSubject_; }
  QPlainTextEdit* MessageEdit() const { return txtMessage_; }
  QLabel* TargetPrompt() const { return lblTargetPrompt_; }
  QPushButton* BackButton() const { return cmdBack_; }
  QPushButton* NextButton() const { return cmdNext_; }
  QPushButton* CancelButton() const { return cmdCancel_; }
  QPushButton* BrowseButton() const { return cmdBrowse_; }
  QStackedWidget* Pages() const { return pages_; }
  QLabel* StepLabel() const { return lblStep_; }

  void Option_Click(int action);
  void cmdNext_Click();
  void cmdBack_Click();
  void cmdBrowse_Click();

 private:
  void ShowStep();
  void Finish();
  void FinishExitButton();

  TfrmPropertiesCls& properties_;
  std::string menuFolder_;
  TargetChooser chooser_;
  // May be null; the closing notice is then skipped.
  core::Prompter* prompter_;
  // Starts at the first action, which the constructor also checks.
  WizardAction action_ = WizardAction::OpenDocument;
  // 0, 1 or 2 while a page is shown; a value from WizardForward at or above kWizardFinishStep ends
  // the wizard.
  int step_ = 0;

  QStackedWidget* pages_ = nullptr;
  QLabel* lblStep_ = nullptr;
  // One radio button per action, indexed by action number.
  std::array<QRadioButton*, kWizardActions> options_{};
  QRadioButton* optRemain_ = nullptr;
  QRadioButton* optMinimize_ = nullptr;
  QRadioButton* optClose_ = nullptr;
  QCheckBox* chkMaximize_ = nullptr;
  QLabel* lblTargetPrompt_ = nullptr;
  QLineEdit* txtTarget_ = nullptr;
  QPushButton* cmdBrowse_ = nullptr;
  QLabel* lblAddress1_ = nullptr;
  QLabel* lblAddress2_ = nullptr;
  QLineEdit* txtAddress_ = nullptr;
  QLabel* lblSubject_ = nullptr;
  QLineEdit* txtSubject_ = nullptr;
  QPlainTextEdit* txtMessage_ = nullptr;
  QPushButton* cmdBack_ = nullptr;
  QPushButton* cmdNext_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
};

}  // namespace corvale::editor
