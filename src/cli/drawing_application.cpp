#include "cli/drawing_application.h"

#include <QString>

#include "cli/tool_prompter.h"

namespace corvale::cli {

namespace {

// Qt's notes about the desktop session (no XDG_RUNTIME_DIR, ...) mean nothing for pictures
// drawn off screen; only its errors are passed on.
void QtErrorsOnly(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) PrintError(message.toStdString());
}

}  // namespace

// The pictures are drawn off screen, so no display is needed.
std::unique_ptr<QGuiApplication> DrawingApplication() {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(QtErrorsOnly);
  static int argc = 1;
  static char name[] = "corvale";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace corvale::cli
