/*
 * Opens the button properties dialog modally for one button and hands back what the author
 * confirmed. UseDesktopServices first fills each empty hook of the setup with a Qt or platform
 * implementation. If the caller gave no prompter, a temporary one with the editor's caption is
 * installed and removed afterwards. A ButtonPropsSession keeps one dialog alive across openings
 * and begins it again for each button; without a session, the dialog lives only for one call.
 */
#include "editor/dialogs/buttonprops/runbuttonprops.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <memory>

#include "editor/dialogs/buttonprops/buttonrules.h"
#include "editor/dialogs/buttonprops/imagefiles.h"
#include "editor/dialogs/filedialogs.h"
#include "editor/dialogs/helptopics.h"
#include "platform/defaultapps.h"
#include "platform/qtprompter.h"
#include "platform/versioninfo.h"

namespace corvale::editor {

namespace {

// The editor's caption on every box the dialog shows.
class EditorPrompter final : public core::Prompter {
 public:
  explicit EditorPrompter(QWidget* parent) : boxes_(parent) {}
  core::MessageAnswer ShowMessageBox(std::string_view text, core::MessageKind kind,
                                     core::MessageButtons buttons, std::string_view) override {
    // The title the caller passes is dropped in favour of kEditorTitle.
    return boxes_.ShowMessageBox(text, kind, buttons, kEditorTitle);
  }

 private:
  platform::QtPrompter boxes_;
};

// Ends in a slash, so a file name can be appended directly.
std::string ProgramFolder() { return QCoreApplication::applicationDirPath().toStdString() + "/"; }

}  // namespace

void UseDesktopServices(ButtonDialogSetup& setup) {
  // Each hook is filled only when it is empty; a hook the caller set is kept.
  if (!setup.chooseImage) {
    setup.chooseImage = [](QWidget* parent,
                           const std::string& folder) -> std::optional<std::string> {
      QFileDialog dialog(parent, QStringLiteral("Open Image..."), QString::fromStdString(folder),
                         QString::fromUtf8(kImageFilter));
      dialog.setOptions(EditorFileDialogOptions());
      dialog.setFileMode(QFileDialog::ExistingFile);
      // Cancelling, or accepting with nothing selected, gives no path.
      if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
      }
      return dialog.selectedFiles().front().toStdString();
    };
  }
  if (!setup.chooseTarget) {
    setup.chooseTarget = [](QWidget* parent, const QString& title, const QString& filter,
                            bool folder) -> std::optional<std::string> {
      QFileDialog dialog(parent, title, {}, filter);
      dialog.setOptions(
          EditorFileDialogOptions(folder ? QFileDialog::ShowDirsOnly : QFileDialog::Options{}));
      dialog.setFileMode(folder ? QFileDialog::Directory : QFileDialog::ExistingFile);
      if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
      }
      return dialog.selectedFiles().front().toStdString();
    };
  }
  if (!setup.openHelp) {
    setup.openHelp = [](const std::string& topic) { OpenHelpTopic(ProgramFolder(), topic); };
  }
  if (!setup.defaultProgram) {
    setup.defaultProgram = [](const std::string& fileName) {
      return platform::DefaultProgramFor(fileName);
    };
  }
  if (!setup.programName) {
    setup.programName = [](const std::string& program) {
      return platform::GetVersionName(program, false);
    };
  }
  if (!setup.programVersion) {
    setup.programVersion = [](const std::string& program) {
      return platform::GetVersionNumber(program, 3);
    };
  }
}

// QPointer becomes null when the dialog was already deleted, for instance together with its
// parent, and deleting null does nothing.
ButtonPropsSession::~ButtonPropsSession() { delete dialog_.data(); }

TfrmPropertiesCls& ButtonPropsSession::Dialog(QWidget* parent) {
  // A dialog built for another parent is deleted; that clears the QPointer, so the next line
  // builds a fresh dialog for this parent.
  if (dialog_ && dialog_->parentWidget() != parent) delete dialog_.data();
  if (!dialog_) dialog_ = new TfrmPropertiesCls(parent);
  return *dialog_;
}

ButtonPropertiesOutcome RunButtonPropertiesDialog(const core::TZVButton& object,
                                                  ButtonDialogSetup& setup, QWidget* parent,
                                                  ButtonPropsSession* session) {
  std::unique_ptr<EditorPrompter> prompter;
  if (setup.prompter == nullptr) {
    prompter = std::make_unique<EditorPrompter>(parent);
    // setup now holds a raw pointer owned by this unique_ptr, so it must be cleared before the
    // function returns.
    setup.prompter = prompter.get();
  }
  UseDesktopServices(setup);
  std::unique_ptr<TfrmPropertiesCls> own;
  TfrmPropertiesCls* dialog = nullptr;
  if (session != nullptr) {
    dialog = &session->Dialog(parent);
    // Begin gets its own copy of setup, including the hooks and the prompter pointer, and resets
    // the kept dialog's controls; the constructor path reaches the same state through Build and
    // Begin.
    dialog->Begin(object, setup);
  } else {
    own = std::make_unique<TfrmPropertiesCls>(object, setup, parent);
    dialog = own.get();
  }
  dialog->exec();
  // Copied back whether or not the author cancelled.
  setup.lastImageFolder = dialog->LastImageFolder();
  // Only a prompter created here is removed; one the caller supplied stays in setup.
  if (prompter) setup.prompter = nullptr;
  ButtonPropertiesOutcome outcome;
  // Read whatever the cancellation state is, unlike the record and the default-button choice
  // below.
  outcome.cancelled = dialog->Cancelled();
  outcome.defaults = dialog->Defaults();
  // The working record goes to the caller, or away: a kept dialog holds no pictures.
  core::TZVButton record = dialog->TakeRecord();
  if (!outcome.cancelled) {
    // On cancel, the taken record is destroyed at return and outcome.record stays
    // default-constructed.
    outcome.record = std::move(record);
    outcome.makeDefaultButton = dialog->MakeDefaultButton();
  }
  return outcome;
}

}  // namespace corvale::editor
