/*
 * Reads the folders from the environment and parses the arguments, then does one of three things:
 * prints help, runs without windows with its messages on standard error, or opens the setup window
 * under a Qt application.
 */
#include <QApplication>
#include <QCoreApplication>
#include <iostream>
#include <memory>

#include "icons/suiteicon.h"
#include "platform/executable.h"
#include "platform/qtprompter.h"
#include "platform/shell.h"
#include "setup/setupstrings.h"
#include "setup/silent.h"
#include "setup/tform1cls.h"

using namespace corvale;

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  setup::SetupEnvironment environment;
  environment.executable = platform::ExecutablePath().string();
  environment.folders = setup::FoldersFromEnvironment();
  const setup::SilentRequest request =
      setup::ParseSetupArguments(args, environment.folders, argc > 0 ? argv[0] : "");
  // Help is printed only when the arguments parsed cleanly, so "--help --bogus" takes the silent
  // path, which reports the error.
  if (request.help && request.error.empty()) {
    std::cout << setup::SetupHelp(request.program, environment.folders);
    return 0;
  }

  if (request.silent || !request.error.empty()) {
    // No display is needed: the messages go to standard error.
    QCoreApplication application(argc, argv);
    return setup::RunSilent(request, environment, std::cerr);
  }

  QApplication application(argc, argv);
  QApplication::setApplicationName(setup::kApplicationTitle);
  QApplication::setWindowIcon(icons::SuiteIcon());
  platform::QtPrompter prompter;
  setup::SetupWindowEnvironment windowEnvironment;
  windowEnvironment.setup = environment;
  windowEnvironment.pump = [] { QCoreApplication::processEvents(); };
  windowEnvironment.launchSample = [](const std::string& path) {
    platform::ShellExecute("open", path, {}, "", platform::ShowState::Normal);
  };
  setup::TForm1Cls window(prompter, std::move(windowEnvironment));
  // Form_Load runs before show, so whatever it sets up is in place before the window first
  // appears.
  window.Form_Load();
  window.show();
  return QApplication::exec();
}
