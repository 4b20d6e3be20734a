#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <string>

#include "core/foundation/prompter.h"
#include "setup/installer.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace corvale::setup {

struct SetupWindowEnvironment {
  SetupEnvironment setup;
  // Lets pending window events run during the long steps.
  core::PumpMessages pump;
  // Opens the installed sample menu (the shell's "open", shown normally).
  std::function<void(const std::string& path)> launchSample;
  int extractOnlyDelayMs = 30000;
};

// The installer's wizard: welcome, destination, group, desktop launchers, file type, progress,
// completion, and the uninstall page. The trailing marker of the running program decides
// whether it installs or removes.
class TForm1Cls final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kPageCount = 8;

  TForm1Cls(core::Prompter& prompter, SetupWindowEnvironment environment,
            QWidget* parent = nullptr);

  // Reads the marker, fills the defaults of the mode, shows page 0.
  void Form_Load();

  void Command2000_Click();  // Next
  void Command2001_Click();  // Back
  void Command1_Click();     // Cancel / Close
  void Command3_Click();     // Launch Sample
  void Timer1_Timer();
  void cmdExtractOnly_Click();

  int currentPage() const { return page_; }
  bool uninstallMode() const { return uninstall_; }
  InstallChoices Choices() const;

 private:
  void BuildBanner();
  void BuildWelcomePage();
  void BuildDestinationPages();
  void BuildChoicePages();
  void BuildProgressPages();
  void BuildUninstallPage();
  QWidget* NewPage(int number, bool fullHeight);
  QLabel* AddText(QWidget* page, const QString& text, int y, int height, bool bold = false);

  void FillInstallDefaults();
  void ShowDirectory(const QString& folder);
  void Navigate(int step);
  void ShowPage(int number);
  void RunInstallation();
  void RunUninstallation();

  core::Prompter& prompter_;
  SetupWindowEnvironment environment_;
  int page_ = 0;
  bool uninstall_ = false;

  std::array<QWidget*, kPageCount> pages_{};
  QWidget* pnlBanner_ = nullptr;
  QLabel* Label1_ = nullptr;
  QLabel* welcomeText_ = nullptr;
  QPushButton* Command2000_ = nullptr;
  QPushButton* Command2001_ = nullptr;
  QPushButton* Command1_ = nullptr;
  QPushButton* Command3_ = nullptr;
  QPushButton* cmdExtractOnly_ = nullptr;
  QTimer* Timer1_ = nullptr;
  QLineEdit* Text1_ = nullptr;
  QListWidget* DirectoryListBox1_ = nullptr;
  QComboBox* DriveComboBox1_ = nullptr;
  QLabel* groupText_ = nullptr;
  QLineEdit* Text2_ = nullptr;
  QListWidget* List1_ = nullptr;
  std::array<QCheckBox*, 5> desktopBoxes_{};
  QCheckBox* Check2_ = nullptr;
  QProgressBar* ProgressBar1_ = nullptr;
  std::array<QLabel*, 3> lblStat_{};
  QLabel* unremovedNotice_ = nullptr;
  QLabel* unremovedLabel_ = nullptr;
  QPlainTextEdit* Memo1_ = nullptr;
};

// The banner titles of pages 1 to 7 (page 0 has no banner).
const char* PageTitle(int page);

}  // namespace corvale::setup
