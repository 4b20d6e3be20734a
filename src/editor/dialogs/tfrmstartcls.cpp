/*
 * Runs the start dialog, where the author picks a new menu, a listed menu file from the current
 * folder, or any menu file through a file dialog, and records the choice in a StartResult for the
 * caller to read with Outcome(). Every way out goes through one of three handlers: cmdOK_Click
 * reads the radio buttons and the list selection, cmdBrowse_Click takes the chooser's file, and
 * reject marks the result "null". The radio buttons and list items also accept on a double-click,
 * and clicking a list item switches to "Open an existing menu" so that OK opens that file.
 */
#include "editor/dialogs/tfrmstartcls.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <filesystem>

#include "editor/dialogs/exewizrules.h"
#include "editor/dialogs/filedialogs.h"

namespace corvale::editor {

namespace fs = std::filesystem;

namespace {

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::optional<std::string> QtOpenMenuDialog(QWidget* parent) {
  const QString chosen = QFileDialog::getOpenFileName(
      parent, QStringLiteral("Open Menu..."), QString(),
      QStringLiteral("Autorun Corvale Menu (*.mnu *.MNU)"), nullptr, EditorFileDialogOptions());
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.toStdString();
}

// Double-clicks on the radio buttons act as OK; QRadioButton has no signal for them.
class DoubleClickRadio : public QRadioButton {
 public:
  // onDouble_ runs after every double-click on the button; here it is always the dialog's OK
  // handler.
  DoubleClickRadio(const QString& text, QWidget* parent, std::function<void()> onDouble)
      : QRadioButton(text, parent), onDouble_(std::move(onDouble)) {}

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    // The base handler runs first. The first click of the double-click has already checked this
    // button, so OK reads it as the chosen option.
    QRadioButton::mouseDoubleClickEvent(event);
    onDouble_();
  }

 private:
  std::function<void()> onDouble_;
};

}  // namespace

StartOutcome StartResult::Outcome() const {
  // createNew is checked first, so a new menu wins even when a list item is still selected; reject
  // clears it, so a cancelled dialog never reads as CreateNew.
  if (createNew) return StartOutcome::CreateNew;
  // "null" is the cancel marker set by reject and also StartResult's default, so a dialog that was
  // never answered reads as Cancelled.
  if (menuFileName == "null") return StartOutcome::Cancelled;
  if (menuFileName.empty()) return StartOutcome::OpenWithDialog;
  return StartOutcome::OpenFile;
}

TfrmStartCls::TfrmStartCls(const std::string& listFolder, bool showToolTips, QWidget* parent)
    : QDialog(parent), chooser_(QtOpenMenuDialog) {
  setObjectName(QStringLiteral("frmStart"));
  setWindowTitle(QStringLiteral("Autorun Corvale - Start"));
  std::error_code ec;
  // The error_code form keeps a failing current_path from throwing; the folder always gets a
  // trailing slash so that file names can be appended to it.
  listFolder_ = WithSlash(listFolder.empty() ? fs::current_path(ec).string() : listFolder);

  auto* header = new QWidget(this);
  header->setObjectName(QStringLiteral("pnlHeader"));
  header->setAutoFillBackground(true);
  QPalette white = header->palette();
  white.setColor(QPalette::Window, Qt::white);
  white.setColor(QPalette::WindowText, Qt::black);
  header->setPalette(white);
  auto* welcome = new QLabel(QStringLiteral("Welcome to"), header);
  auto* product = new QLabel(QStringLiteral("<b><big>Autorun Corvale</big></b>"), header);
  auto* headerLayout = new QVBoxLayout(header);
  headerLayout->addWidget(welcome);
  headerLayout->addWidget(product);

  const auto acceptNow = [this] { cmdOK_Click(); };
  optNew_ = new DoubleClickRadio(QStringLiteral("Create a new menu."), this, acceptNow);
  optNew_->setObjectName(QStringLiteral("optNew"));
  optNew_->setChecked(true);
  optOpen_ = new DoubleClickRadio(QStringLiteral("Open an existing menu"), this, acceptNow);
  optOpen_->setObjectName(QStringLiteral("optOpen"));
  auto* browse = new QPushButton(QStringLiteral("Browse..."), this);
  browse->setObjectName(QStringLiteral("cmdBrowse"));
  file1_ = new QListWidget(this);
  file1_->setObjectName(QStringLiteral("File1"));
  // Only the menu files MenuFilesOf finds in that folder are listed; the list is filled once and
  // is not refreshed while the dialog is open.
  for (const std::string& name : MenuFilesOf(listFolder_)) {
    file1_->addItem(QString::fromStdString(name));
  }
  if (showToolTips) {
    optNew_->setToolTip(QStringLiteral("Double-click or click and click OK to create a new menu"));
    optOpen_->setToolTip(QStringLiteral("Double-click or click and click OK to browse..."));
    file1_->setToolTip(QStringLiteral("Existing File in Current Folder"));
  }
  auto* ok = new QPushButton(QStringLiteral("&OK"), this);
  ok->setObjectName(QStringLiteral("cmdOK"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
  cancel->setObjectName(QStringLiteral("cmdCancel"));

  connect(optOpen_, &QRadioButton::clicked, this, &TfrmStartCls::optOpen_Click);
  connect(file1_, &QListWidget::itemClicked, this, &TfrmStartCls::File1_Click);
  connect(file1_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    // File1_Click has already selected the item on the first click, so the double-click accepts
    // with that file as menuFileName.
    if (item != nullptr && item->isSelected()) cmdOK_Click();
  });
  connect(browse, &QPushButton::clicked, this, &TfrmStartCls::cmdBrowse_Click);
  connect(ok, &QPushButton::clicked, this, &TfrmStartCls::cmdOK_Click);
  connect(cancel, &QPushButton::clicked, this, &TfrmStartCls::cmdCancel_Click);

  auto* openRow = new QHBoxLayout;
  openRow->addWidget(optOpen_);
  openRow->addStretch();
  openRow->addWidget(browse);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(header);
  layout->addWidget(optNew_);
  layout->addLayout(openRow);
  layout->addWidget(file1_);
  layout->addLayout(buttons);
  resize(380, 360);
}

void TfrmStartCls::File1_Click(QListWidgetItem* item) {
  // Choosing a file means opening it, so the Open option is checked even if "Create a new menu."
  // was checked before.
  optOpen_->setChecked(true);
  if (item != nullptr) item->setSelected(true);
}

// With no selection left, OK stores an empty menuFileName, which Outcome turns into
// OpenWithDialog.
void TfrmStartCls::optOpen_Click() { file1_->clearSelection(); }

void TfrmStartCls::cmdOK_Click() {
  result_.createNew = optNew_->isChecked();
  result_.menuFolder = listFolder_;
  const QList<QListWidgetItem*> selected = file1_->selectedItems();
  // Only the first selected item counts; no selection gives an empty name.
  result_.menuFileName =
      selected.isEmpty() ? std::string() : selected.first()->text().toStdString();
  accept();
}

void TfrmStartCls::cmdCancel_Click() { reject(); }

// QDialog sends Escape and the window's close button through reject as well, so every cancel path
// leaves createNew false and the "null" marker.
void TfrmStartCls::reject() {
  result_.createNew = false;
  result_.menuFileName = "null";
  QDialog::reject();
}

void TfrmStartCls::cmdBrowse_Click() {
  const std::optional<std::string> chosen = chooser_(this);
  // A cancelled chooser leaves the dialog open and the result unchanged.
  if (!chosen) return;
  const fs::path path(*chosen);
  result_.createNew = false;
  // The chosen path is split into its folder and its name; for example "/home/m/a.mnu" gives
  // menuFolder "/home/m/" and menuFileName "a.mnu", which Outcome reports as OpenFile.
  result_.menuFolder = WithSlash(path.parent_path().string());
  result_.menuFileName = path.filename().string();
  accept();
}

}  // namespace corvale::editor
