// The wizard's behaviour: mode, defaults, navigation with its checks, the runs.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStorageInfo>
#include <QTextCursor>
#include <QTimer>

#include "core/formats/payload.h"
#include "core/version.h"
#include "setup/setupstrings.h"
#include "setup/tform1cls.h"
#include "setup/uninstaller.h"
#include "setup/validation.h"

namespace corvale::setup {

namespace {

// How many times Command3_Click calls the environment's pump, when one is given, before it
// launches the sample.
constexpr int kLaunchPumps = 21;

QString FromStd(const std::string& text) { return QString::fromStdString(text); }

// The folder above a clean absolute path; the root is its own parent.
QString ParentFolder(const QString& path) {
  // No slash (-1) and a slash only at index 0 both give the root: "/opt" yields "/", while
  // "/opt/Autorun" yields "/opt".
  const qsizetype slash = path.lastIndexOf('/');
  return slash <= 0 ? QDir::rootPath() : path.left(slash);
}

}  // namespace

void TForm1Cls::Form_Load() {
  // The wizard uninstalls whenever the setup executable's trailer marker is anything but
  // kPayloadReady; Navigate branches on this flag on every click.
  uninstall_ = core::ReadTrailerMarker(environment_.setup.executable) != core::kPayloadReady;
  // One third of the free screen width from the left, one third of the free height from the top.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect free = screen->availableGeometry();
    // Worked example: a free area 1920 wide at left 0 and a window 600 wide put the left edge at
    // (1920 - 600) / 3 = 440.
    move(free.left() + (free.width() - width()) / 3, free.top() + (free.height() - height()) / 3);
  }
  if (uninstall_) {
    welcomeText_->setText("This wizard will uninstall Autorun Corvale from your system");
  } else {
    // Defaults are filled only for installing: in uninstall mode Navigate never leaves page 0, so
    // the entry pages stay unused.
    FillInstallDefaults();
  }
  // ShowPage hides pages_[page_] before anything else, so page_ must already hold a valid index on
  // this first call.
  page_ = 0;
  ShowPage(0);
  // Timer1_Timer stops the timer on its first tick, so the extract button appears once, one
  // interval after loading.
  Timer1_->start();
}

void TForm1Cls::FillInstallDefaults() {
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (volume.isValid() && volume.isReady()) {
      // The root path is stored as the item's data too; ShowDirectory later selects the drive with
      // findData on it.
      DriveComboBox1_->addItem(volume.rootPath(), volume.rootPath());
    }
  }
  const QString programFiles = FromStd(environment_.setup.folders.programFiles);
  ShowDirectory(programFiles);
  // For example, programFiles "/opt/" with major version 3 gives "/opt/Autorun Corvale 3";
  // cleanPath drops the trailing slash first.
  Text1_->setText(QDir::cleanPath(programFiles) + "/Autorun Corvale " +
                  QString::number(core::kVersionMajor));

  // Every folder of the applications folder is a group the user may pick.
  QDir applications(FromStd(environment_.setup.folders.applications));
  // Only the names of sub-folders, sorted by name, with "." and ".." left out; files are not
  // offered as groups.
  List1_->addItems(applications.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name));
  // Appends to the label's current text rather than replacing it.
  groupText_->setText(groupText_->text() +
                      " You can enter a new group name or select one from the Existing Groups "
                      "list.");
  Text2_->setText("Autorun Corvale");
}

// The folder list: the folder's parents from the root down, then its sub-folders. A folder that
// does not exist (yet) shows its nearest existing parent. The parents are taken from the path's
// text: QDir::cdUp refuses to leave a folder whose parent is missing, and would never get there.
void TForm1Cls::ShowDirectory(const QString& folder) {
  // A relative or empty entry falls back to the root; cleanPath removes trailing slashes and
  // resolves "." and "..".
  QString path = QDir::cleanPath(QDir::isAbsolutePath(folder) ? folder : QDir::rootPath());
  while (!QFileInfo(path).isDir() && path != QDir::rootPath()) path = ParentFolder(path);
  // Built after the walk up, so the sub-folders listed are those of the existing folder that is
  // shown.
  const QDir dir(path);
  DirectoryListBox1_->clear();
  QStringList chain{path};
  while (chain.front() != QDir::rootPath()) chain.prepend(ParentFolder(chain.front()));
  for (qsizetype depth = 0; depth < chain.size(); ++depth) {
    // The root shows its full path, every deeper entry only its own name, indented two spaces per
    // level.
    const QString name = depth == 0 ? chain[depth] : QDir(chain[depth]).dirName();
    auto* item = new QListWidgetItem(QString(static_cast<int>(depth) * 2, ' ') + name);
    // The full path is kept apart from the indented display text, so it never has to be parsed
    // back out of the label.
    item->setData(Qt::UserRole, chain[depth]);
    DirectoryListBox1_->addItem(item);
    if (depth + 1 == chain.size()) DirectoryListBox1_->setCurrentItem(item);
  }
  for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    // Sub-folders sit one level below the deepest chain entry: with a chain of 3 they get 6
    // spaces.
    auto* item = new QListWidgetItem(QString(static_cast<int>(chain.size()) * 2, ' ') + sub);
    item->setData(Qt::UserRole, dir.absoluteFilePath(sub));
    DirectoryListBox1_->addItem(item);
  }
  // A volume that FillInstallDefaults skipped as invalid or not ready is not found (-1), and the
  // drive selection is then left as it was.
  const int drive = DriveComboBox1_->findData(QStorageInfo(path).rootPath());
  if (drive >= 0) DriveComboBox1_->setCurrentIndex(drive);
}

InstallChoices TForm1Cls::Choices() const {
  InstallChoices choices;
  // Both entries are trimmed the same way the checks trim them, so the installation uses exactly
  // the text that was accepted.
  choices.destination = TrimmedEntry(Text1_->text().toStdString());
  choices.group = TrimmedEntry(Text2_->text().toStdString());
  // desktop[i] follows the order of desktopBoxes_, index by index.
  for (std::size_t i = 0; i < desktopBoxes_.size(); ++i) {
    choices.desktop[i] = desktopBoxes_[i]->isChecked();
  }
  choices.associate = Check2_->isChecked();
  return choices;
}

void TForm1Cls::Command2000_Click() { Navigate(1); }
void TForm1Cls::Command2001_Click() { Navigate(-1); }
void TForm1Cls::Command1_Click() { close(); }

void TForm1Cls::Navigate(int step) {
  // In uninstall mode both Next and Back lead to the same confirmation; the step is ignored.
  if (uninstall_) {
    if (prompter_.ShowMessageBox(kUninstallQuestion, core::MessageKind::Confirmation,
                                 core::MessageButtons::YesNoCancel,
                                 kApplicationTitle) == core::MessageAnswer::Yes) {
      // Disabled first: the run lets clicks through while it pumps.
      Command2000_->setEnabled(false);
      RunUninstallation();
    }
    return;
  }
  // Leaving the destination or the group page, either way, needs an acceptable entry.
  if (page_ == 1 && !ValidateInstallPath(Text1_->text().toStdString(), prompter_)) return;
  if (page_ == 2 && !ValidateGroupName(Text2_->text().toStdString(), prompter_)) return;
  const int next = page_ + step;
  // Only pages 0 to 6 are reachable this way; page 7 is shown only by RunUninstallation.
  if (next < 0 || next > 6) return;
  ShowPage(next);
  // The installation runs at once, inside this click, after page 5 is shown with both navigation
  // buttons disabled.
  if (page_ == 5) RunInstallation();
}

void TForm1Cls::ShowPage(int number) {
  // The old page is hidden through page_ before page_ is overwritten; swapping these two lines
  // would hide the new page instead.
  pages_[static_cast<std::size_t>(page_)]->hide();
  page_ = number;
  pnlBanner_->setVisible(page_ != 0);
  Command2001_->setEnabled(page_ != 0);
  Command2000_->setEnabled(page_ != 6);
  // Pages 5 and 6 also lose Back, so nothing can navigate away during the run or after it.
  if (page_ >= 5) {
    Command2001_->setEnabled(false);
    Command2000_->setEnabled(false);
  }
  Label1_->setText(PageTitle(page_));
  pages_[static_cast<std::size_t>(page_)]->show();
}

void TForm1Cls::RunInstallation() {
  auto progress = [this](int position) {
    ProgressBar1_->setValue(position);
    // Pumping after each position lets the bar repaint while InstallSoftware blocks the event
    // loop.
    if (environment_.pump) environment_.pump();
  };
  // On failure the wizard stays on page 5, where ShowPage left Back and Next disabled.
  if (!InstallSoftware(Choices(), environment_.setup, prompter_, progress)) return;
  ShowPage(6);
  Command1_->setText(tr("&Close"));
}

void TForm1Cls::RunUninstallation() {
  pages_[static_cast<std::size_t>(page_)]->hide();
  // Page 7 is set directly, outside the 0–6 range that Navigate accepts.
  page_ = 7;
  pnlBanner_->show();
  Label1_->setText(PageTitle(7));
  pages_[7]->show();
  // One pump lets the uninstall page paint before the blocking run starts.
  if (environment_.pump) environment_.pump();

  UninstallHooks hooks;
  hooks.pump = environment_.pump;
  hooks.stepDone = [this](UninstallStep step) {
    // Each finished step marks its own status label with a check mark (U+2714); the step value is
    // the index into lblStat_.
    lblStat_[static_cast<std::size_t>(step)]->setText(QString(QChar(0x2714)));
  };
  // The removal is based on the folder that the running setup executable lies in.
  const UninstallResult result = UninstallSoftware(FolderOf(environment_.setup.executable),
                                                   environment_.setup.folders, prompter_, hooks);
  if (!result.unremoved.empty()) {
    for (const std::string& line : result.unremoved) Memo1_->appendPlainText(FromStd(line));
    // The cursor goes back to the start so the first unremoved entry is visible, not the last one
    // appended.
    Memo1_->moveCursor(QTextCursor::Start);
    unremovedNotice_->show();
    unremovedLabel_->show();
    Memo1_->show();
  }
  Command1_->setText(tr("&Close"));
  Command2001_->setEnabled(false);
}

void TForm1Cls::Command3_Click() {
  // Each pump runs only when one is set; with no pump the loop does nothing.
  for (int i = 0; i < kLaunchPumps; ++i) {
    if (environment_.pump) environment_.pump();
  }
  if (environment_.launchSample) {
    // The sample's path is derived from the trimmed destination entry, the same one the
    // installation used.
    environment_.launchSample(InstalledSample(Choices().destination));
  }
}

void TForm1Cls::Timer1_Timer() {
  // Stopping on the first tick turns the repeating timer into a single delay.
  Timer1_->stop();
  cmdExtractOnly_->show();
}

void TForm1Cls::cmdExtractOnly_Click() {
  // A setup without a payload is refused before any question is asked.
  if (!CarriesPayload(environment_.setup)) {
    RefuseExtraction(prompter_);
    return;
  }
  // Only Yes goes on; No and Cancel both return without extracting.
  if (prompter_.ShowMessageBox(kExtractQuestion, core::MessageKind::Confirmation,
                               core::MessageButtons::YesNoCancel,
                               kApplicationTitle) != core::MessageAnswer::Yes) {
    return;
  }
  ExtractOnly(environment_.setup, prompter_);
}

}  // namespace corvale::setup
