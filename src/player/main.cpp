#include <QApplication>
#include <filesystem>
#include <future>

#include "core/foundation/prompter.h"
#include "platform/builtinsounds.h"
#include "platform/executable.h"
#include "platform/qtprompter.h"
#include "platform/shell.h"
#include "platform/soundplayer.h"
#include "player/menupreload.h"
#include "player/menuwindow.h"
#include "player/platformsounds.h"

using namespace corvale;

// Marks this program as a player template; "corvale build --template" looks for this section
// (core::kPlayerMarkerSection) and text before it packs menus behind a file.
[[gnu::used, gnu::section(".corvale.player")]] static const char kPlayerMarker[] =
    "Corvale player template";

int main(int argc, char** argv) {
  // The start menu is read from the program file while Qt starts.
  const std::filesystem::path executable = platform::ExecutablePath();
  player::MenuPreload preload(executable, argc > 1 ? std::string(argv[1]) : std::string());

  // Placement and the window's outline need X11 (or XWayland).
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
  // A self-contained autorun carries its Qt beside it; its plugins are found from the program's
  // real place (also when ld.so started it, where Qt would take the loader's folder), and only
  // there: plugins of another Qt on the host cannot load safely into this one. Not through
  // QT_PLUGIN_PATH, which the programs the buttons start would inherit.
  if (const std::filesystem::path runtime = executable.parent_path() / "autorun-runtime";
      std::filesystem::is_directory(runtime)) {
    QCoreApplication::setLibraryPaths({QString::fromStdString(runtime.string())});
  }
  QApplication application(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(player::kApplicationTitle));
  // No display name: on X11 Qt would add it to the title of every message box.
  QApplication::setQuitOnLastWindowClosed(false);
  // The font list takes a while to build: when the start menu shows its clock, a worker
  // builds it while the window is made.
  std::future<void> fonts;
  if (preload.ShowsClock()) fonts = std::async(std::launch::async, [] { player::PrepareFonts(); });

  platform::QtPrompter prompter;
  platform::BuiltInSounds builtIns;
  if (!builtIns.Load()) {
    prompter.ShowMessageBox(builtIns.error(), core::MessageKind::Error, core::MessageButtons::Ok,
                            player::kApplicationTitle);
    return 1;
  }
  player::PlatformSounds sounds(builtIns);

  player::PlayerEnvironment environment;
  environment.executablePath = executable;
  environment.volumeRoot = platform::VolumeRoot(environment.executablePath);
  const QStringList arguments = QApplication::arguments();
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    environment.arguments.push_back(arguments[i].toStdString());
  }
  environment.sounds = &sounds;
  environment.preload = &preload;
  player::TfrmMenuCls* window = nullptr;
  environment.askText = [&window](std::string_view caption, std::string_view prompt,
                                  std::string_view initial) {
    return platform::AskText(window, caption, prompt, initial);
  };
  environment.shellExecute = platform::ShellExecute;
  environment.processRunning = platform::ProcessRunning;
  environment.endApplication = [] { QCoreApplication::quit(); };

  player::TfrmMenuCls menuWindow(prompter, std::move(environment));
  window = &menuWindow;
  if (!menuWindow.Form_Load()) return 1;
  return QApplication::exec();
}
