/*
 * Implements the file chooser and the workspace dialogs with Qt. QtFileChooser wraps QFileDialog's
 * static getters. QtWorkspaceDialogs holds the prompter and the running program's file, and passes
 * them to the dialogs it makes. The splash and the status note are long-lived windows kept in
 * QPointer fields, while every other dialog is a stack-local modal that lives only for one call.
 * The build wizard's last executable folder is carried from one run of the wizard to the next.
 */
#include "editor/workspace/qtworkspacedialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QTimer>

#include "editor/dialogs/filedialogs.h"
#include "editor/dialogs/tform4.h"
#include "editor/dialogs/tfrmexewizcls.h"
#include "editor/dialogs/tfrmfutipcls.h"
#include "editor/dialogs/tfrmmenuwizcls.h"
#include "editor/dialogs/tfrmsavecls.h"
#include "editor/dialogs/tfrmsplashcls.h"
#include "editor/dialogs/tfrmstartcls.h"

namespace corvale::editor {
namespace {

// Both filters match only the all-lower and all-upper ".mnu" spellings. Their labels differ only
// in wording.
const QString kOpenFilter = QStringLiteral("Autorun Corvale Menu (*.mnu *.MNU)");
const QString kSaveFilter = QStringLiteral("Autorun Corvale Menus (*.mnu *.MNU)");

}  // namespace

std::string QtFileChooser::ChooseMenuToOpen(QWidget* parent, const std::string& folder) {
  // QFileDialog returns an empty string on cancel, so callers see "" for "no choice". toStdString
  // encodes the path as UTF-8.
  return QFileDialog::getOpenFileName(parent, "Open Menu...", QString::fromStdString(folder),
                                      kOpenFilter, nullptr, EditorFileDialogOptions())
      .toStdString();
}

std::string QtFileChooser::ChooseMenuToSave(QWidget* parent, const std::string& folder,
                                            const std::string& fileName) {
  // The folder and name are joined as plain text, so the folder must end with a separator. For
  // example, "C:/menus/" + "main.mnu" preselects main.mnu inside that folder.
  return QFileDialog::getSaveFileName(parent, "Save Menu As...",
                                      QString::fromStdString(folder + fileName), kSaveFilter,
                                      nullptr, EditorFileDialogOptions())
      .toStdString();
}

QtWorkspaceDialogs::QtWorkspaceDialogs(core::Prompter& prompter, std::string programFile)
    : prompter_(prompter), programFile_(std::move(programFile)) {}

// Each QPointer reads null once the main window has deleted the widget, and deleting a null
// pointer does nothing, so either order of teardown works.
QtWorkspaceDialogs::~QtWorkspaceDialogs() {
  delete splash_;
  delete statusNote_;
}

void QtWorkspaceDialogs::ShowSplash(QWidget* parent) {
  // Showing the splash again replaces the earlier one rather than stacking two.
  delete splash_;
  splash_ = new TfrmSplashCls(SplashMode::Splash, QString::fromStdString(programFile_), parent);
  splash_->show();
  // Events are run once so that the splash paints before the startup work that follows blocks the
  // event loop.
  QCoreApplication::processEvents();
}

void QtWorkspaceDialogs::CloseSplashAfter(int closeAfterMs) {
  if (splash_) splash_->StartCloseTimer(closeAfterMs);
}

// A splash that was never shown, or has already been deleted, counts as gone. This keeps the
// startup wait from hanging.
bool QtWorkspaceDialogs::SplashGone() const { return !splash_ || splash_->SplashGone(); }

void QtWorkspaceDialogs::ShowTip(QWidget* parent, int tip, std::span<int> tipDismissed) {
  editor::ShowTip(tip, tipDismissed, parent);
}

StartChoice QtWorkspaceDialogs::RunStartDialog(QWidget* parent, const std::string& folder,
                                               bool showToolTips) {
  TfrmStartCls dialog(folder, showToolTips, parent);
  // exec blocks until the dialog closes, and only then is its result copied out. The dialog is
  // destroyed when the call returns.
  dialog.exec();
  const StartResult& result = dialog.Result();
  return {result.createNew, result.menuFolder, result.menuFileName};
}

void QtWorkspaceDialogs::ShowStatusNote(QWidget* parent, const std::string& text) {
  // The note is created only once, with the first caller's parent, and later calls reuse the same
  // window.
  if (!statusNote_) statusNote_ = new TfrmSaveCls(parent);
  statusNote_->ShowStatus(QString::fromStdString(text));
}

void QtWorkspaceDialogs::SetStatusNote(const std::string& text, int closeAfterMs) {
  // Without an open note the text is dropped, not queued.
  if (statusNote_) statusNote_->SetStatus(QString::fromStdString(text), closeAfterMs);
}

void QtWorkspaceDialogs::CloseStatusNote() {
  if (!statusNote_) return;
  // Stops the note's Timer1 before closing it. The window itself is kept for ShowStatusNote to
  // reuse.
  statusNote_->Timer1()->stop();
  statusNote_->close();
}

std::optional<ExpirySettings> QtWorkspaceDialogs::RunExpiryDialog(QWidget* parent,
                                                                  const ExpirySettings& settings) {
  TForm4 dialog(settings, prompter_, parent);
  return dialog.Run();
}

void QtWorkspaceDialogs::RunBuildWizard(QWidget* parent, const std::string& referenceFolder,
                                        const std::string& referenceFileName) {
  TfrmEXEWizCls wizard(referenceFolder, referenceFileName, programFile_, prompter_, parent);
  // The wizard starts browsing from the folder the previous run left behind, and that folder is
  // read back after exec. On the first run it is empty.
  wizard.SetLastExecutableFolder(lastExecutableFolder_);
  wizard.exec();
  lastExecutableFolder_ = wizard.LastExecutableFolder();
}

void QtWorkspaceDialogs::RunMenuWizard(QWidget* parent, const std::function<int()>& objectCount,
                                       const std::function<void()>& insertButton,
                                       bool& creatingNewMenu) {
  // creatingNewMenu is passed by reference, so the wizard can change the caller's flag.
  TfrmMenuWizCls wizard(objectCount, insertButton, creatingNewMenu, parent);
  wizard.exec();
}

void QtWorkspaceDialogs::ShowAbout(QWidget* parent) {
  // About uses the same class as the splash in About mode, as its own modal instance, so splash_
  // is left untouched.
  TfrmSplashCls about(SplashMode::About, QString::fromStdString(programFile_), parent);
  about.exec();
}

std::optional<MenuProperties> QtWorkspaceDialogs::RunMenuProperties(
    const PropertiesContext& context, const core::TZVMenu& menu,
    const MenuPropertiesOptions& options) {
  // Qualified with the namespace so the call goes to the free function of the same name and does
  // not recurse into this member.
  return editor::RunMenuProperties(context, menu, options);
}

}  // namespace corvale::editor
