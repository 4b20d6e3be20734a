#pragma once

#include <QPointer>
#include <string>

#include "editor/workspace/workspaceenvironment.h"

namespace corvale::editor {

class TfrmSaveCls;
class TfrmSplashCls;

// The Qt file dialogs: "Open Menu..." and "Save Menu As..." with the menu filter.
class QtFileChooser final : public FileChooser {
 public:
  std::string ChooseMenuToOpen(QWidget* parent, const std::string& folder) override;
  std::string ChooseMenuToSave(QWidget* parent, const std::string& folder,
                               const std::string& fileName) override;
};

// The editor's real dialogs. programFile is the running editor (its version, and the player
// template it carries for the build wizard).
class QtWorkspaceDialogs final : public WorkspaceDialogs {
 public:
  QtWorkspaceDialogs(core::Prompter& prompter, std::string programFile);
  ~QtWorkspaceDialogs() override;

  void ShowSplash(QWidget* parent) override;
  void CloseSplashAfter(int closeAfterMs) override;
  bool SplashGone() const override;
  void ShowTip(QWidget* parent, int tip, std::span<int> tipDismissed) override;
  StartChoice RunStartDialog(QWidget* parent, const std::string& folder,
                             bool showToolTips) override;
  void ShowStatusNote(QWidget* parent, const std::string& text) override;
  void SetStatusNote(const std::string& text, int closeAfterMs) override;
  void CloseStatusNote() override;
  std::optional<ExpirySettings> RunExpiryDialog(QWidget* parent,
                                                const ExpirySettings& settings) override;
  void RunBuildWizard(QWidget* parent, const std::string& referenceFolder,
                      const std::string& referenceFileName) override;
  void ShowAbout(QWidget* parent) override;
  std::optional<MenuProperties> RunMenuProperties(const PropertiesContext& context,
                                                  const core::TZVMenu& menu,
                                                  const MenuPropertiesOptions& options) override;
  void RunMenuWizard(QWidget* parent, const std::function<int()>& objectCount,
                     const std::function<void()>& insertButton, bool& creatingNewMenu) override;

 private:
  core::Prompter& prompter_;
  std::string programFile_;
  std::string lastExecutableFolder_;  // "&Browse" starts here; kept until the editor exits
  // Children of the main window: it may delete them first when the program ends.
  QPointer<TfrmSplashCls> splash_;
  QPointer<TfrmSaveCls> statusNote_;
};

}  // namespace corvale::editor
