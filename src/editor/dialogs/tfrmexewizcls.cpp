/*
 * Runs the four-step wizard that builds an autorun application from saved menus. step_ counts 1 to
 * 4, and pages_ shows index step_ - 1. Page 1 takes and checks the target path, page 2 lists one
 * check box per menu found in menuFolder_, page 3 offers one radio button per ticked menu as the
 * default, and reaching page 4 runs Build. Build writes the package from the template program
 * through a core::MenuStream, then the autorun files and, when one is found, the runtime folder;
 * on failure it removes what it wrote.
 */
#include "editor/dialogs/tfrmexewizcls.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "core/formats/autorunfiles.h"
#include "core/formats/buildcheck.h"
#include "core/formats/package.h"
#include "core/formats/templateframe.h"
#include "core/foundation/fieldio.h"
#include "editor/dialogs/exewizrules.h"
#include "editor/dialogs/filedialogs.h"

namespace corvale::editor {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCaption = "Autorun Corvale Menu Editor";
constexpr const char* kNoFileName = "You must specify a filename.";
constexpr const char* kNoSavedMenus =
    "No saved menus could be found.\r\rPlease open or save the menu you wish to use to create "
    "your autorun EXE";
constexpr const char* kNameTooLong =
    "For compatibility with all Microsoft\u00ae Windows\u00ae operating systems we recommend\rthe "
    "application name is no longer than eight characters.\r\rWould you like to continue?";
constexpr const char* kNameHasSpaces =
    "For compatibility with all Microsoft\u00ae Windows\u00ae operating systems we recommend\rthe "
    "application name does not contain spaces.\r\rWould you like to continue?";
constexpr const char* kNothingTicked = "You must select your saved settings file.";
constexpr const char* kCannotReplace =
    " could not create the destination EXE.\r\rCheck that you do not have the autorun exe "
    "currently open and\rtry again.";
constexpr const char* kCompileFailed = "Error, application compile failed";
constexpr const char* kNotAnApplication =
    "A file of that name exists and is not an autorun application.\r\rPlease choose another "
    "name: only an earlier autorun application is replaced.";

// Around the folder's path.
constexpr const char* kFolderMissing = "The folder\r";
constexpr const char* kFolderMissingEnd = "\rdoes not exist.\r\rWould you like to create it?";
constexpr const char* kFolderNotMadeEnd = "\rcould not be created: ";
constexpr const char* kFolderNotMadeAdvice =
    "\r\rPlease choose another place for your autorun application.";
constexpr const char* kMissingNeedsHead =
    "Your autorun application has been created, but some of its buttons will not find what "
    "they open:\r\r";
constexpr const char* kMissingNeedsTail =
    "\r\rInclude those menus, and copy those files beside the application, before you make "
    "your CD.";
// Lines listed in the warning; the rest are counted.
constexpr std::size_t kMissingNeedsListed = 15;

// Rows of check boxes and radio buttons: 20 pixels apart from 10, left 8.
constexpr int kRowTop = 10;
// Row n sits at y = 10 + 20n, so the fourth row (n = 3) is at 70.
constexpr int kRowStep = 20;
constexpr int kRowLeft = 8;

std::optional<std::string> QtSaveDialog(QWidget* parent, const std::string& initialFolder) {
  QFileDialog dialog(parent, QStringLiteral("Create Autorun Application"),
                     QString::fromStdString(initialFolder),
                     QStringLiteral("Autorun Application (*)"));
  dialog.setOptions(EditorFileDialogOptions());
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // Cancelling, or accepting with no file selected, gives nothing. The "(*)" filter lets any name
  // be chosen, with or without a suffix.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first().toStdString();
}

std::optional<std::string> QtFolderDialog(QWidget* parent) {
  const QString folder = QFileDialog::getExistingDirectory(
      parent, QStringLiteral("Create Autorun EXE in..."), QString(),
      EditorFileDialogOptions(QFileDialog::ShowDirsOnly));
  // A cancelled folder dialog returns an empty string, which counts as no choice.
  if (folder.isEmpty()) return std::nullopt;
  return folder.toStdString();
}

bool WriteTextFile(const fs::path& path, const std::string& text, fs::perms perms) {
  std::error_code ec;
  // Removing first means a symlink at the path is itself replaced by a new regular file instead of
  // being written through. A failed removal is ignored, and the open below decides.
  fs::remove(path, ec);
  {
    // Binary mode writes the text byte for byte, so its line ends stay as given.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    // Checking after close() also catches data that failed to flush.
    if (!out) return false;
  }
  // A failure to set the permissions counts as a failed write.
  fs::permissions(path, perms, ec);
  return !ec;
}

}  // namespace

TfrmEXEWizCls::TfrmEXEWizCls(const std::string& referenceFolder,
                             const std::string& referenceFileName,
                             const std::string& templateProgramPath, core::Prompter& prompter,
                             QWidget* parent)
    : QDialog(parent),
      referenceFileName_(referenceFileName),
      templateProgramPath_(templateProgramPath),
      prompter_(prompter),
      saveChooser_(QtSaveDialog),
      folderChooser_(QtFolderDialog) {
  setObjectName(QStringLiteral("frmEXEWiz"));
  setWindowTitle(QStringLiteral("Create Autorun Application"));
  BuildPages();
  // Page 4 names the runtime folder after the start script when the build writes one.
  lblRuntimeName_ = new QLabel(QStringLiteral("%1 (folder)").arg(core::kAutorunRuntimeName));
  lblRuntimeName_->setObjectName(QStringLiteral("lblRuntimeName"));
  QFont bold = lblRuntimeName_->font();
  bold.setBold(true);
  lblRuntimeName_->setFont(bold);
  lblRuntimeName_->hide();
  if (auto* script = findChild<QLabel*>(QStringLiteral("lblScriptName"))) {
    if (auto* layout = qobject_cast<QVBoxLayout*>(script->parentWidget()->layout())) {
      layout->insertWidget(layout->indexOf(script) + 1, lblRuntimeName_);
    }
  }

  // The file list looks at the reference menu's folder; an unusable one is ignored.
  std::error_code ec;
  // Defaults to the editor's current folder; on error ec is set and the path is empty.
  menuFolder_ = fs::current_path(ec).string();
  if (!referenceFolder.empty()) {
    std::string folder = referenceFolder;
    if (folder.back() != '/') folder += '/';
    // For example, a reference folder "/home/a/menus" prefills "/home/a/menus/" followed by
    // kDefaultExecutableName and kExecutableSuffix.
    txtTarget_->setText(QString::fromStdString(folder + std::string(kDefaultExecutableName) +
                                               std::string(kExecutableSuffix)));
    // The target is prefilled even when the reference folder is not a directory; only the menu
    // search falls back to the current folder.
    if (fs::is_directory(fs::path(referenceFolder), ec)) menuFolder_ = folder;
  }
  // Every later use of menuFolder_ receives a folder ending in '/'.
  if (menuFolder_.empty() || menuFolder_.back() != '/') menuFolder_ += '/';
  step_ = 1;
  SetButtons();
  pages_->setCurrentIndex(0);
}

void TfrmEXEWizCls::SetButtons() {
  cmdBack_->setVisible(step_ > 1);
  // On page 1 the forward button is labelled as the create step, on later pages as Next. On page 4
  // nothing is left to do, so it is disabled.
  cmdNext_->setText(step_ == 1 ? QStringLiteral("&Create Autorun >") : QStringLiteral("N&ext >"));
  cmdNext_->setEnabled(step_ < 4);
}

void TfrmEXEWizCls::cmdNext_Click() {
  if (step_ >= 4) return;
  // Pages 1 and 2 are checked before moving on. A refusal keeps the current page with nothing
  // changed.
  if (step_ == 1 && !LeavePage1()) return;
  if (step_ == 2 && !LeavePage2()) return;
  ++step_;
  SetButtons();
  // The new page is rebuilt from the current state before it is shown, so page 3 always reflects
  // the ticks made on page 2.
  if (step_ == 2) FillPage2();
  if (step_ == 3) FillPage3();
  // Build runs before the page index changes, so the final page appears only after a successful
  // build.
  if (step_ == 4 && !Build()) {
    // Page 3 stays; its forward button stays disabled until the author goes back.
    step_ = 3;
    return;
  }
  pages_->setCurrentIndex(step_ - 1);
}

void TfrmEXEWizCls::cmdBack_Click() {
  // Back never goes below step 1.
  step_ = std::max(1, step_ - 1);
  SetButtons();
  // Going back to page 2 rebuilds its check boxes, so earlier ticks are lost and only the first
  // menu is ticked again. Going back from page 4 rebuilds the radios, and SetButtons re-enables
  // Next.
  if (step_ == 2) FillPage2();
  if (step_ == 3) FillPage3();
  pages_->setCurrentIndex(step_ - 1);
}

void TfrmEXEWizCls::cmdBrowse_Click() {
  // The chooser opens in the folder of the last chosen target. Cancelling changes nothing here.
  if (const std::optional<std::string> chosen = saveChooser_(this, lastExecutableFolder_)) {
    txtTarget_->setText(QString::fromStdString(*chosen));
    lastExecutableFolder_ = TargetFolder(*chosen);
  }
  // The field's text, whether just chosen or typed earlier, goes through BrowsedTarget either way.
  txtTarget_->setText(QString::fromStdString(BrowsedTarget(txtTarget_->text().toStdString())));
}

void TfrmEXEWizCls::cmdAddAll_Click() {
  // Ticks every listed menu, so LeavePage2 then passes.
  for (QCheckBox* check : checks_) check->setChecked(true);
}

bool TfrmEXEWizCls::LeavePage1() {
  std::string target = txtTarget_->text().toStdString();
  if (target.empty()) {
    prompter_.ShowMessageBox(kNoFileName, core::MessageKind::Warning, core::MessageButtons::Ok,
                             kCaption);
    return false;
  }
  // Listed here only to refuse a folder without saved menus; FillPage2 lists the menus again.
  menuFiles_ = MenuFilesOf(menuFolder_);
  if (menuFiles_.empty()) {
    prompter_.ShowMessageBox(kNoSavedMenus, core::MessageKind::Warning, core::MessageButtons::Ok,
                             kCaption);
    return false;
  }
  // The suffix is added before the name checks, so the name tested includes it.
  target = WithExecutableSuffix(std::move(target));
  txtTarget_->setText(QString::fromStdString(target));
  const std::string name = TargetFileName(target);
  const auto ask = [this](const char* question) {
    return prompter_.ShowMessageBox(question, core::MessageKind::Confirmation,
                                    core::MessageButtons::YesNoCancel,
                                    kCaption) == core::MessageAnswer::Yes;
  };
  // The limit allows for the suffix: kAdvisedNameLength plus the suffix's length. Only Yes
  // continues; No and Cancel both keep page 1.
  if (NameLength(name) > kAdvisedNameLength + kExecutableSuffix.size() && !ask(kNameTooLong)) {
    return false;
  }
  if (name.find(' ') != std::string::npos && !ask(kNameHasSpaces)) return false;
  lblExeName_->setText(QString::fromStdString(name));
  // A target without a folder part asks for a folder. The chosen folder, given a trailing '/', is
  // joined with the name.
  if (TargetFolder(target).empty()) {
    const std::optional<std::string> folder = folderChooser_(this);
    // Without a folder there is nowhere to build: stay on this page.
    if (!folder || folder->empty()) return false;
    std::string chosen = *folder;
    if (chosen.back() != '/') chosen += '/';
    txtTarget_->setText(QString::fromStdString(chosen + name));
  }
  // The check runs on the text as rewritten above, so a folder just chosen is the one tested.
  if (!EnsureTargetFolder(TargetFolder(txtTarget_->text().toStdString()))) return false;
  // Refuses any existing file that TargetMayBeReplaced does not accept.
  if (!TargetMayBeReplaced(txtTarget_->text().toStdString())) {
    prompter_.ShowMessageBox(kNotAnApplication, core::MessageKind::Warning,
                             core::MessageButtons::Ok, kCaption);
    return false;
  }
  return true;
}

bool TfrmEXEWizCls::EnsureTargetFolder(const std::string& folder) {
  // A relative folder is the editor's current one, where the build would write.
  const fs::path path = folder.empty() ? fs::path(".") : fs::path(folder);
  std::error_code ec;
  // An existing folder passes without a question. An error from the check counts as not existing.
  if (fs::is_directory(path, ec)) return true;
  if (prompter_.ShowMessageBox(kFolderMissing + folder + kFolderMissingEnd,
                               core::MessageKind::Confirmation, core::MessageButtons::YesNoCancel,
                               kCaption) != core::MessageAnswer::Yes) {
    return false;
  }
  // create_directories makes every missing parent too. The second check catches a path that exists
  // but is not a folder.
  fs::create_directories(path, ec);
  if (ec || !fs::is_directory(path)) {
    // For example, "The folder\r/x/y\rcould not be created: " is followed by the system's message,
    // or by "it is not a folder" when no error code was set.
    const std::string reason = ec ? ec.message() : std::string("it is not a folder");
    prompter_.ShowMessageBox(
        kFolderMissing + folder + kFolderNotMadeEnd + reason + kFolderNotMadeAdvice,
        core::MessageKind::Error, core::MessageButtons::Ok, kCaption);
    return false;
  }
  return true;
}

bool TfrmEXEWizCls::LeavePage2() {
  for (const QCheckBox* check : checks_) {
    // One tick is enough.
    if (check->isChecked()) return true;
  }
  prompter_.ShowMessageBox(kNothingTicked, core::MessageKind::Error, core::MessageButtons::Ok,
                           kCaption);
  return false;
}

void TfrmEXEWizCls::FillPage2() {
  // The old boxes are deleted before new ones are made, and checks_ is cleared so it keeps no
  // deleted pointers.
  for (QCheckBox* check : checks_) delete check;
  checks_.clear();
  // The folder is scanned again, so menus saved since page 1 appear.
  menuFiles_ = MenuFilesOf(menuFolder_);
  const std::vector<std::string> captions = MenuCaptions(referenceFileName_, menuFiles_);
  int row = 0;
  for (const std::string& caption : captions) {
    auto* check = new QCheckBox(QString::fromStdString(caption), checkPanel_);
    check->setObjectName(QStringLiteral("ChkOptn%1").arg(row + 1));
    // Only the first row starts ticked.
    check->setChecked(row == 0);
    // Rows are placed by hand, so the panel is resized below to fit them: 5 rows give a height of
    // 116 and a width of at least 400.
    check->move(kRowLeft, kRowTop + row * kRowStep);
    check->adjustSize();
    check->show();
    checks_.push_back(check);
    ++row;
  }
  checkPanel_->resize(std::max(checkPanel_->width(), 400), row * kRowStep + 16);
}

void TfrmEXEWizCls::FillPage3() {
  for (QRadioButton* radio : radios_) delete radio;
  radios_.clear();
  int row = 0;
  for (const QCheckBox* check : checks_) {
    if (!check->isChecked()) continue;
    // The radios share radioPanel_ as parent, so Qt makes them exclusive: choosing one clears the
    // rest.
    auto* radio = new QRadioButton(check->text(), radioPanel_);
    radio->setObjectName(QStringLiteral("RadOptn%1").arg(row + 1));
    // The first ticked menu is the default until another is chosen.
    radio->setChecked(row == 0);
    radio->move(kRowLeft, kRowTop + row * kRowStep);
    radio->adjustSize();
    radio->show();
    radios_.push_back(radio);
    ++row;
  }
  radioPanel_->resize(std::max(radioPanel_->width(), 400), row * kRowStep + 16);
}

bool TfrmEXEWizCls::Build() {
  core::MenuStream stream(prompter_, kCaption);
  // The stream is closed and its error cleared first, so the build starts from a clean state.
  stream.CloseMenuStream();
  stream.ClearLoadError();

  std::vector<std::string> ticked;
  for (const QCheckBox* check : checks_) {
    if (check->isChecked()) ticked.push_back(check->text().toStdString());
  }
  std::string defaultCaption;
  for (const QRadioButton* radio : radios_) {
    // Exclusivity leaves at most one radio checked. If none is, defaultCaption stays empty.
    if (radio->isChecked()) defaultCaption = radio->text().toStdString();
  }
  sourceList_ = PackageSourceList(ticked, defaultCaption, menuFolder_, menuFiles_);
  std::vector<std::string> sources = sourceList_;
  // The package receives the list with an empty entry appended, while sourceList_ keeps it without
  // that entry for WarnAboutMissingNeeds.
  sources.emplace_back();  // the empty entry that ends the list

  const std::string target = txtTarget_->text().toStdString();
  const std::string folder = TargetFolder(target);
  const std::string name = TargetFileName(target);
  std::error_code ec;
  const fs::path targetPath(target);
  // symlink_status looks at the link itself, so a symlink at the target is removed rather than its
  // destination. A folder there, or a file that cannot be removed, stops the build.
  if (fs::exists(fs::symlink_status(targetPath, ec))) {
    if (fs::is_directory(fs::symlink_status(targetPath, ec)) || !fs::remove(targetPath, ec)) {
      prompter_.ShowMessageBox(std::string(kCaption) + kCannotReplace, core::MessageKind::Error,
                               core::MessageButtons::Ok, kCaption);
      return false;
    }
  }

  // The Qt the template was built against, when the program carrying it has it beside it.
  const std::optional<fs::path> runtime = core::AutorunRuntimeBeside(templateProgramPath_);
  core::WritePackage(stream, templateProgramPath_, sources, folder, name);
  // Success needs no load error, a stream still open, and a close that succeeds. The close is
  // skipped when an earlier test fails.
  const bool written = !stream.LoadError() && stream.IsOpen() && stream.CloseMenuStream();
  // Closes the stream also when the test above stopped before reaching its close.
  stream.CloseMenuStream();
  const fs::path base = folder.empty() ? fs::path(".") : fs::path(folder);
  // A failure in any of the three steps sends the build into the cleanup below: the package, the
  // autorun files or the runtime copy.
  if (!written || !WriteAutorunFiles(folder, name) ||
      (runtime && !core::CopyAutorunRuntime(*runtime, base, nullptr))) {
    // A failed build leaves nothing behind that could be mistaken for a finished disc.
    if (written) fs::remove(targetPath, ec);
    // The target was removed just above only if this build wrote it. Autorun files left from an
    // earlier build are removed only when they match what this build would write for the same
    // name.
    RemoveStaleAutorunFiles(folder, name);
    prompter_.ShowMessageBox(kCompileFailed, core::MessageKind::Error, core::MessageButtons::Ok,
                             kCaption);
    return false;
  }
  lblRuntimeName_->setVisible(runtime.has_value());
  // Missing needs only produce a warning; the build still counts as done.
  WarnAboutMissingNeeds(folder);
  return true;
}

void TfrmEXEWizCls::WarnAboutMissingNeeds(const std::string& folder) {
  std::vector<core::TZVMenu> read;
  std::vector<std::string> names;
  read.reserve(sourceList_.size());
  for (const std::string& path : sourceList_) {
    // Menus that cannot be read for the check are skipped and so are not reported on.
    std::optional<core::TZVMenu> menu = core::ReadMenuForCheck(path);
    if (!menu) continue;
    read.push_back(std::move(*menu));
    names.push_back(fs::path(path).filename().string());
  }
  std::vector<core::PackedMenu> packed;
  // packed holds pointers into read, which is complete and not changed afterwards, so the pointers
  // stay valid.
  for (std::size_t i = 0; i < read.size(); ++i) packed.push_back({names[i], &read[i]});
  const std::vector<core::MissingNeed> missing =
      core::FindMissingNeeds(packed, folder.empty() ? fs::path(".") : fs::path(folder));
  if (missing.empty()) return;
  std::string text = kMissingNeedsHead;
  // For example, 18 missing needs list 15 bullets followed by "... and 3 more".
  for (std::size_t i = 0; i < missing.size() && i < kMissingNeedsListed; ++i) {
    text += (i > 0 ? "\r\u2022 " : "\u2022 ") + core::MissingNeedText(missing[i]);
  }
  if (missing.size() > kMissingNeedsListed) {
    text += "\r... and " + std::to_string(missing.size() - kMissingNeedsListed) + " more";
  }
  text += kMissingNeedsTail;
  prompter_.ShowMessageBox(text, core::MessageKind::Warning, core::MessageButtons::Ok, kCaption);
}

void TfrmEXEWizCls::RemoveStaleAutorunFiles(const std::string& folder, const std::string& name) {
  const fs::path base = folder.empty() ? fs::path(".") : fs::path(folder);
  std::error_code ec;
  // While anything stands at the application's path, the autorun files belong to it and are kept.
  if (fs::exists(fs::symlink_status(base / name, ec))) return;
  // Only the files an earlier build wrote for this very application, which is gone now.
  const std::pair<const char*, std::string> files[] = {
      {core::kAutorunInfName, core::AutorunInfText(name)},
      {core::kAutorunScriptName, core::AutorunScriptText(name)}};
  for (const auto& [fileName, text] : files) {
    const fs::path path = base / fileName;
    std::ifstream in(path, std::ios::binary);
    // A missing or unreadable file reads as empty text.
    const std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    // Only an exact match is removed, so files edited by hand or written for another name stay.
    if (content == text) fs::remove(path, ec);
  }
}

bool TfrmEXEWizCls::WriteAutorunFiles(const std::string& folder, const std::string& name) {
  const fs::path base = folder.empty() ? fs::path(".") : fs::path(folder);
  const fs::path inf = base / core::kAutorunInfName;
  const fs::path script = base / core::kAutorunScriptName;
  // The script gets execute permission (0755) and the inf file 0644. The script is not written
  // when the inf file fails.
  if (WriteTextFile(inf, core::AutorunInfText(name), fs::perms(0644)) &&
      WriteTextFile(script, core::AutorunScriptText(name), fs::perms(0755))) {
    return true;
  }
  std::error_code ec;
  // Both files are removed on any failure, so no half pair remains; errors here are ignored.
  fs::remove(inf, ec);
  fs::remove(script, ec);
  return false;
}

}  // namespace corvale::editor
