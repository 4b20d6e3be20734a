#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>
#include <string>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

// The start dialog: create a new menu or open an existing one.
namespace corvale::editor {

// The four answers of the start dialog.
enum class StartOutcome {
  CreateNew,       // start a new menu
  Cancelled,       // menuFileName "null": nothing
  OpenFile,        // load menuFolder + menuFileName
  OpenWithDialog,  // "Open an existing menu" without a file: the main window's Open command
};

struct StartResult {
  bool createNew = false;
  std::string menuFolder;             // host folder ending in "/"
  std::string menuFileName = "null";  // "null" cancelled, empty: open with a file dialog

  StartOutcome Outcome() const;
};

class TfrmStartCls : public QDialog {
  Q_OBJECT

 public:
  // The open dialog behind "Browse...": returns the chosen host file, nothing when cancelled.
  using OpenFileChooser = std::function<std::optional<std::string>(QWidget* parent)>;

  // listFolder: the folder of the current menu, or empty for the process's current folder.
  TfrmStartCls(const std::string& listFolder, bool showToolTips, QWidget* parent = nullptr);

  const StartResult& Result() const { return result_; }
  // Tests and the main window may replace Qt's open dialog.
  void SetOpenFileChooser(OpenFileChooser chooser) { chooser_ = std::move(chooser); }

  QRadioButton* OptNew() const { return optNew_; }
  QRadioButton* OptOpen() const { return optOpen_; }
  QListWidget* File1() const { return file1_; }

  // Handlers, named after the controls.
  void cmdOK_Click();
  void cmdCancel_Click();
  void cmdBrowse_Click();
  void File1_Click(QListWidgetItem* item);
  void optOpen_Click();

 protected:
  void reject() override;

 private:
  StartResult result_;
  std::string listFolder_;
  OpenFileChooser chooser_;
  QRadioButton* optNew_ = nullptr;
  QRadioButton* optOpen_ = nullptr;
  QListWidget* file1_ = nullptr;
};

}  // namespace corvale::editor
