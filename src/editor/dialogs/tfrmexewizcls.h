#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/foundation/prompter.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QWidget;

// "Create Autorun Application": target, menus, default menu, build.
namespace corvale::editor {

class TfrmEXEWizCls : public QDialog {
  Q_OBJECT

 public:
  // Save dialog of "&Browse" (initial folder given) and the folder picker of page 1; each
  // returns the chosen host path or nothing when cancelled. Tests replace Qt's dialogs.
  using SaveFileChooser =
      std::function<std::optional<std::string>(QWidget* parent, const std::string& initialFolder)>;
  using FolderChooser = std::function<std::optional<std::string>(QWidget* parent)>;

  // referenceFolder/FileName: the active menu's folder (host, may be empty) and file name.
  // templateProgramPath: the program that carries the player framed after "ApEX" (the
  // running editor); the autorun-runtime folder beside it, when there is one, is written
  // beside every application built. Messages go through prompter with the editor's caption.
  TfrmEXEWizCls(const std::string& referenceFolder, const std::string& referenceFileName,
                const std::string& templateProgramPath, core::Prompter& prompter,
                QWidget* parent = nullptr);

  // The initial folder of "&Browse", kept by the main window from one wizard to the next.
  void SetLastExecutableFolder(const std::string& folder) { lastExecutableFolder_ = folder; }
  const std::string& LastExecutableFolder() const { return lastExecutableFolder_; }
  void SetSaveFileChooser(SaveFileChooser chooser) { saveChooser_ = std::move(chooser); }
  void SetFolderChooser(FolderChooser chooser) { folderChooser_ = std::move(chooser); }

  int Step() const { return step_; }
  // The source list of the last build attempt (full paths, default first).
  const std::vector<std::string>& SourceList() const { return sourceList_; }

  QLineEdit* TargetEdit() const { return txtTarget_; }
  QPushButton* BackButton() const { return cmdBack_; }
  QPushButton* NextButton() const { return cmdNext_; }
  QPushButton* CloseButton() const { return cmdClose_; }
  QPushButton* BrowseButton() const { return cmdBrowse_; }
  QPushButton* AddAllButton() const { return cmdAddAll_; }
  // Page 4's line for the runtime folder, shown when the build wrote one.
  QLabel* RuntimeLabel() const { return lblRuntimeName_; }
  // Menu check boxes "ChkOptn1".. and radio buttons "RadOptn1".. as currently built.
  const std::vector<QCheckBox*>& MenuChecks() const { return checks_; }
  const std::vector<QRadioButton*>& MenuRadios() const { return radios_; }

  // Handlers, named after the controls.
  void cmdNext_Click();
  void cmdBack_Click();
  void cmdBrowse_Click();
  void cmdAddAll_Click();

 private:
  void BuildPages();
  void SetButtons();
  bool LeavePage1();
  // The target's folder exists, or the author lets it be made now.
  bool EnsureTargetFolder(const std::string& folder);
  bool LeavePage2();
  bool Build();
  void FillPage2();
  void FillPage3();
  bool WriteAutorunFiles(const std::string& folder, const std::string& name);
  // One message listing the buttons of the packed menus that will miss a menu or a file.
  void WarnAboutMissingNeeds(const std::string& folder);
  // After a failed build: the start files of an earlier build of the same, now missing,
  // application go too.
  void RemoveStaleAutorunFiles(const std::string& folder, const std::string& name);

  std::string menuFolder_;
  std::string referenceFileName_;
  std::string templateProgramPath_;
  core::Prompter& prompter_;
  std::string lastExecutableFolder_;
  SaveFileChooser saveChooser_;
  FolderChooser folderChooser_;
  std::vector<std::string> menuFiles_;
  std::vector<std::string> sourceList_;
  int step_ = 1;

  QStackedWidget* pages_ = nullptr;
  QLineEdit* txtTarget_ = nullptr;
  QPushButton* cmdBrowse_ = nullptr;
  QPushButton* cmdAddAll_ = nullptr;
  QPushButton* cmdBack_ = nullptr;
  QPushButton* cmdNext_ = nullptr;
  QPushButton* cmdClose_ = nullptr;
  QWidget* checkPanel_ = nullptr;
  QWidget* radioPanel_ = nullptr;
  QLabel* lblExeName_ = nullptr;
  QLabel* lblRuntimeName_ = nullptr;
  std::vector<QCheckBox*> checks_;
  std::vector<QRadioButton*> radios_;
};

}  // namespace corvale::editor
