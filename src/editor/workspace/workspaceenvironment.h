#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/foundation/prompter.h"
#include "editor/dialogs/menuprops/menuproperties.h"
#include "editor/dialogs/tform4.h"

class QWidget;

namespace corvale::core {
struct TZVMenu;
}

namespace corvale::editor {

// The web pages the Help menu opens.
inline constexpr const char* kHomePage = "https://corvale.org/";
inline constexpr const char* kSupportPage = "https://corvale.org/support";
inline constexpr const char* kFeedbackPage = "https://corvale.org/feedback";

// The file dialogs of the main window. Each returns the chosen host path, or empty when the
// author cancels.
class FileChooser {
 public:
  virtual ~FileChooser() = default;
  // "Open Menu...": an existing menu file; folder is where the dialog starts.
  virtual std::string ChooseMenuToOpen(QWidget* parent, const std::string& folder) = 0;
  // "Save Menu As...": a name to save under (the dialog asks before overwriting).
  virtual std::string ChooseMenuToSave(QWidget* parent, const std::string& folder,
                                       const std::string& fileName) = 0;
};

// The answer of the start dialog.
struct StartChoice {
  bool createNew = false;
  std::string menuFolder;         // ends in "/"
  std::string fileName = "null";  // "null": cancelled; empty: open with the file dialog
};

// The modal windows around the main window (splash, tips, start dialog, status note, expiry
// settings, build wizard, about box). The program shows the real ones; tests record and answer.
class WorkspaceDialogs {
 public:
  virtual ~WorkspaceDialogs() = default;
  // The splash while the editor starts; splashGone() turns true once it has closed itself
  // (closeAfterMs after CloseSplashAfter).
  virtual void ShowSplash(QWidget* parent) = 0;
  virtual void CloseSplashAfter(int closeAfterMs) = 0;
  virtual bool SplashGone() const = 0;
  // Tip n unless the author dismissed it; may set tipDismissed[n].
  virtual void ShowTip(QWidget* parent, int tip, std::span<int> tipDismissed) = 0;
  virtual StartChoice RunStartDialog(QWidget* parent, const std::string& folder,
                                     bool showToolTips) = 0;
  // The status note: shown with text; closes itself closeAfterMs after SetStatusNote.
  virtual void ShowStatusNote(QWidget* parent, const std::string& text) = 0;
  virtual void SetStatusNote(const std::string& text, int closeAfterMs) = 0;
  // Closes the status note at once; dialogs that show no note have nothing to close.
  virtual void CloseStatusNote() {}
  // The expiry settings the author confirmed, or nothing when cancelled.
  virtual std::optional<ExpirySettings> RunExpiryDialog(QWidget* parent,
                                                        const ExpirySettings& settings) = 0;
  // The build wizard for the menus of referenceFolder; referenceFileName is the active menu.
  virtual void RunBuildWizard(QWidget* parent, const std::string& referenceFolder,
                              const std::string& referenceFileName) = 0;
  virtual void ShowAbout(QWidget* parent) = 0;
  // "Menu Properties" (with the Background Wizard on top for a new menu): the confirmed
  // values, or nothing when cancelled.
  virtual std::optional<MenuProperties> RunMenuProperties(const PropertiesContext& context,
                                                          const core::TZVMenu& menu,
                                                          const MenuPropertiesOptions& options) = 0;
  // " Menu Creation Wizard" after a new menu's properties: adds buttons through insertButton
  // until the author finishes; clears creatingNewMenu when it closes.
  virtual void RunMenuWizard(QWidget* parent, const std::function<int()>& objectCount,
                             const std::function<void()>& insertButton, bool& creatingNewMenu) = 0;
};

// What the main window is given by the program (or a test).
struct WorkspaceEnvironment {
  core::Prompter* prompter = nullptr;
  FileChooser* files = nullptr;
  WorkspaceDialogs* dialogs = nullptr;
  std::string programFolder;           // the editor's folder, ends in "/"
  std::string settingsPath;            // the settings file
  std::string undoFolder;              // where snapshots go, ends in "/"
  std::string version;                 // major.minor.release.build
  std::vector<std::string> arguments;  // command line without the program name
  // Opens a web address or a file: address in the default browser; false when it failed.
  std::function<bool(const std::string& address)> openAddress;
  // Pumps pending events while the start-up waits; tests may leave the default.
  core::PumpMessages pumpMessages;
};

}  // namespace corvale::editor
