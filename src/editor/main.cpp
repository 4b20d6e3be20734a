// corvale-editor: the menu editor.
#include <QApplication>
#include <QScreen>
#include <string>
#include <vector>

#include "core/version.h"
#include "editor/document/settings.h"
#include "editor/document/undo.h"
#include "editor/workspace/qtworkspacedialogs.h"
#include "editor/workspace/tmdiform1cls.h"
#include "icons/suiteicon.h"
#include "platform/executable.h"
#include "platform/qtprompter.h"
#include "platform/shell.h"

int main(int argc, char** argv) {
  using namespace corvale;
  QApplication application(argc, argv);
  // The name, not a display name: on X11 Qt adds a display name to every dialog's title.
  QApplication::setApplicationName(editor::kEditorCaption);
  QApplication::setWindowIcon(icons::SuiteIcon());

  const std::filesystem::path executable = platform::ExecutablePath();
  platform::QtPrompter prompter;
  editor::QtFileChooser files;
  editor::QtWorkspaceDialogs dialogs(prompter, executable.string());

  editor::WorkspaceEnvironment environment;
  environment.prompter = &prompter;
  environment.files = &files;
  environment.dialogs = &dialogs;
  environment.programFolder = editor::ProgramFolder(executable);
  environment.settingsPath = editor::SettingsFilePath(executable).string();
  environment.undoFolder = editor::UndoFolder(executable).string();
  environment.version = core::kVersionText;
  environment.arguments.assign(argv + 1, argv + argc);
  environment.openAddress = [](const std::string& address) {
    return platform::ShellExecute("open", address, {}, {}, platform::ShowState::Normal).ok();
  };

  editor::TMDIForm1Cls window(std::move(environment));
  // Without a window manager "maximised" is only a wish: start at the screen's size anyway.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    window.setGeometry(screen->availableGeometry());
  }
  window.showMaximized();
  return QApplication::exec();
}
