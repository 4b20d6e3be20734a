#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

// The shared Xvfb server of the test run, and the X command-line tools that look at it.
namespace corvale::testing::e2e {

// The display of the Xvfb fixture (":90"), or nothing with the reason in `reason`.
inline std::optional<std::string> FixtureDisplay(std::string& reason) {
  const char* file = std::getenv("CORVALE_E2E_DISPLAY_FILE");
  if (file == nullptr) {
    reason = "run through ctest: the Xvfb server comes from its fixture";
    return std::nullopt;
  }
  std::ifstream in(file);
  std::string display;
  in >> display;
  if (display.empty() || display.front() != ':') {
    reason = "Xvfb is not installed (tools/install-deps installs it)";
    return std::nullopt;
  }
  return display;
}

inline bool HasProgram(const char* name) {
  return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty();
}

struct ToolOutput {
  bool ok = false;  // started and ended with status 0
  std::string out;
};

// A tool run against the display, waited for up to five seconds.
inline ToolOutput RunX(const QString& program, const QStringList& arguments,
                       const std::string& display) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display));
  process.setProcessEnvironment(environment);
  process.start(program, arguments);
  ToolOutput result;
  if (!process.waitForStarted(5000) || !process.waitForFinished(5000)) {
    process.kill();
    process.waitForFinished(1000);
    return result;
  }
  result.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  result.out = process.readAllStandardOutput().toStdString();
  return result;
}

// Polls until the condition holds or ten seconds have passed.
inline bool WaitFor(const std::function<bool()>& condition,
                    std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (true) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// The top-level window with this title and a window class (Qt also names its 1 x 1 group
// leader after the title, without a class), from `xwininfo -root -tree`.
inline std::optional<unsigned long> FindWindowByTitle(const std::string& display,
                                                      const std::string& title) {
  const ToolOutput tree = RunX(QStringLiteral("xwininfo"), {"-root", "-tree"}, display);
  if (!tree.ok) return std::nullopt;
  static const QRegularExpression line(
      QStringLiteral(R"re(^\s*(0x[0-9a-fA-F]+) "(.*)": \((.*)\))re"),
      QRegularExpression::MultilineOption);
  auto matches = line.globalMatch(QString::fromStdString(tree.out));
  while (matches.hasNext()) {
    const QRegularExpressionMatch match = matches.next();
    if (match.captured(2).toStdString() == title && !match.captured(3).isEmpty()) {
      return match.captured(1).toULong(nullptr, 16);
    }
  }
  return std::nullopt;
}

struct WindowInfo {
  int left = -1;
  int top = -1;
  int width = 0;
  int height = 0;
  std::string mapState;   // IsViewable, IsUnMapped, IsUnviewable
  std::string shapeSize;  // "WxH+X+Y" of the window's shape extents
};

inline std::optional<WindowInfo> QueryWindow(const std::string& display, unsigned long id) {
  const ToolOutput info =
      RunX(QStringLiteral("xwininfo"), {"-id", QString::number(id), "-shape"}, display);
  if (!info.ok) return std::nullopt;
  const QString text = QString::fromStdString(info.out);
  const auto field = [&text](const char* pattern) {
    const QRegularExpressionMatch match =
        QRegularExpression(QString::fromLatin1(pattern)).match(text);
    return match.hasMatch() ? match.captured(1) : QString();
  };
  WindowInfo window;
  window.left = field(R"(Absolute upper-left X:\s+(-?\d+))").toInt();
  window.top = field(R"(Absolute upper-left Y:\s+(-?\d+))").toInt();
  window.width = field(R"(\n\s*Width:\s+(\d+))").toInt();
  window.height = field(R"(\n\s*Height:\s+(\d+))").toInt();
  window.mapState = field(R"(Map State:\s+(\w+))").toStdString();
  window.shapeSize = field(R"(Window shape extents:\s+(\S+))").toStdString();
  return window;
}

inline std::string MapState(const std::string& display, unsigned long id) {
  const std::optional<WindowInfo> info = QueryWindow(display, id);
  return info ? info->mapState : std::string("(gone)");
}

// A real window manager (openbox) on the display while the object lives: it maps, focuses and
// activates windows as a desktop does. Running() is false when openbox is not installed.
class WindowManager {
 public:
  explicit WindowManager(const std::string& display) {
    if (!HasProgram("openbox")) return;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display));
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    // A server that has only just started may turn the first connection away: then again.
    for (int attempt = 0; attempt < 3 && !running_; ++attempt) {
      process_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
      if (!process_.waitForStarted(5000)) continue;
      bool ended = false;
      // Managing once it has announced itself on the root window.
      running_ = WaitFor([&] {
                   // Without an event loop QProcess learns of the end only when asked to wait.
                   ended = process_.waitForFinished(1);
                   if (ended) return true;
                   const ToolOutput check = RunX(QStringLiteral("xprop"),
                                                 {"-root", "_NET_SUPPORTING_WM_CHECK"}, display);
                   return check.ok && check.out.find("window id") != std::string::npos;
                 }) &&
                 !ended;
      if (ended) output_ += process_.readAll().toStdString();
    }
  }
  ~WindowManager() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
      process_.kill();
      process_.waitForFinished(5000);
    }
  }
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  bool Running() const { return running_; }
  // What openbox said when it ended early, for a failure message.
  const std::string& Output() const { return output_; }

 private:
  QProcess process_;
  bool running_ = false;
  std::string output_;
};

}  // namespace corvale::testing::e2e
