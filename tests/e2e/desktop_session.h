#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "e2e/x11_close.h"
#include "e2e/x11_tools.h"
#include "support/temp_files.h"

// A user's session for the programs under test: a home of their own (its XDG folders inside),
// programs started in it on the shared Xvfb server, and the windows they show there.
namespace corvale::testing::e2e {

namespace fs = std::filesystem;

// Generous: the machine running the tests may be busy with a build.
inline constexpr std::chrono::seconds kWindowTimeout{30};
inline constexpr int kExitTimeoutMs = 30000;

class SandboxHome {
 public:
  SandboxHome() {
    for (const fs::path& folder : {Home(), ConfigHome(), DataHome(), Home() / ".cache",
                                   Home() / ".local/state", Temp(), Runtime()}) {
      fs::create_directories(folder);
    }
    fs::permissions(Runtime(), fs::perms::owner_all, fs::perm_options::replace);
  }

  const fs::path& Root() const { return scratch_.path(); }
  fs::path Home() const { return Root() / "home"; }
  fs::path ConfigHome() const { return Home() / ".config"; }
  fs::path DataHome() const { return Home() / ".local/share"; }
  fs::path Temp() const { return Root() / "tmp"; }

  // Everything a program may write for the user goes into the sandbox; no sound device. An
  // empty display: no display at all.
  QProcessEnvironment Environment(const std::string& display) const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), Arg(Home()));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Arg(ConfigHome()));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), Arg(DataHome()));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), Arg(Home() / ".cache"));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), Arg(Home() / ".local/state"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Arg(Runtime()));
    environment.insert(QStringLiteral("TMPDIR"), Arg(Temp()));
    if (!display.empty()) {
      environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display));
      environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    } else {
      environment.remove(QStringLiteral("DISPLAY"));  // an unattended run needs none
    }
    environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    environment.remove(QStringLiteral("CORVALE_EXIT_ON_FIRST_PAINT"));
    return environment;
  }

  // Starts a program on the display; its output goes to the test's output, its messages are
  // kept for the failure message.
  std::unique_ptr<QProcess> Start(const fs::path& program, const QStringList& arguments,
                                  const std::string& display, const fs::path& folder) const {
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(Environment(display));
    process->setWorkingDirectory(Arg(folder));
    process->setProcessChannelMode(QProcess::ForwardedOutputChannel);
    process->start(Arg(program), arguments);
    return process;
  }

  static QString Arg(const fs::path& path) { return QString::fromStdString(path.string()); }

 private:
  fs::path Runtime() const { return Root() / "runtime"; }

  ScratchFolder scratch_;
};

struct ShownWindow {
  unsigned long id = 0;
  std::string title;
};

// xdotool against the display. A busy server now and then refuses a connection: that is tried
// again; reached is false when it never got through.
struct XToolRun {
  bool reached = false;
  bool ok = false;
  std::string out;
};

inline XToolRun XDoTool(const QStringList& arguments, const std::string& display) {
  XToolRun run;
  for (int attempt = 0; attempt < 5 && !run.reached; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForStarted(5000) || !process.waitForFinished(10000)) {
      process.kill();
      process.waitForFinished(1000);
      continue;
    }
    run.reached = !process.readAllStandardError().contains("Can't open display");
    run.ok = run.reached && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    run.out = process.readAllStandardOutput().toStdString();
  }
  return run;
}

// The viewable windows of a process that carry a title (Qt names them with _NET_WM_PID), or
// nothing when the server could not be asked or a window went while it was asked.
inline std::optional<std::vector<ShownWindow>> VisibleWindows(const std::string& display,
                                                              qint64 pid) {
  const XToolRun found =
      XDoTool({"search", "--onlyvisible", "--pid", QString::number(pid)}, display);
  if (!found.reached) return std::nullopt;
  std::vector<ShownWindow> windows;
  // Nothing matched ends xdotool search with 1: no window, not a failure.
  for (const QString& line : QString::fromStdString(found.out).split('\n', Qt::SkipEmptyParts)) {
    const unsigned long id = line.trimmed().toULong();
    const XToolRun name = XDoTool({"getwindowname", QString::number(id)}, display);
    if (!name.ok) return std::nullopt;
    std::string title = name.out;
    while (!title.empty() && title.back() == '\n') title.pop_back();
    if (!title.empty()) windows.push_back({id, title});
  }
  return windows;
}

// "title1", "title2" for a failure message.
inline std::string Titles(const std::optional<std::vector<ShownWindow>>& windows) {
  if (!windows) return "(the X server did not answer)";
  std::string text;
  for (const ShownWindow& window : *windows) {
    text += (text.empty() ? "\"" : ", \"") + window.title + "\"";
  }
  return text.empty() ? std::string("(none)") : text;
}

// Waits until the process's shown windows satisfy the condition; false when the time is up or
// the process has ended. shown holds the last answer.
inline bool WaitForWindows(const std::string& display, QProcess& process,
                           const std::function<bool(const std::vector<ShownWindow>&)>& condition,
                           std::optional<std::vector<ShownWindow>>& shown) {
  const qint64 pid = process.processId();
  bool met = false;
  WaitFor(
      [&] {
        shown = VisibleWindows(display, pid);
        met = shown && condition(*shown);
        return met || process.waitForFinished(0);
      },
      kWindowTimeout);
  return met;
}

// Waits for the process's window with exactly this title.
inline std::optional<unsigned long> WaitForWindow(const std::string& display, QProcess& process,
                                                  const std::string& title,
                                                  std::optional<std::vector<ShownWindow>>& shown) {
  std::optional<unsigned long> window;
  WaitForWindows(
      display, process,
      [&](const std::vector<ShownWindow>& windows) {
        for (const ShownWindow& each : windows) {
          if (each.title == title) window = each.id;
        }
        return window.has_value();
      },
      shown);
  return window;
}

// Waits until the process shows a window besides `main` (a message, a dialog, a drop-down) and
// gives those windows; none when the time is up. shown holds the last answer.
inline std::vector<ShownWindow> WaitForOtherWindows(
    const std::string& display, QProcess& process, unsigned long main,
    std::optional<std::vector<ShownWindow>>& shown) {
  std::vector<ShownWindow> others;
  WaitForWindows(
      display, process,
      [&](const std::vector<ShownWindow>& windows) {
        others.clear();
        for (const ShownWindow& each : windows) {
          if (each.id != main) others.push_back(each);
        }
        return !others.empty();
      },
      shown);
  return others;
}

// The messages the program wrote to its error output so far.
inline std::string Messages(QProcess& process) {
  return process.readAllStandardError().toStdString();
}

// Starts the program until it has reached the display: a connection the busy server refused
// makes Qt end at once with its message, and that start is made again. Any other end is the
// program's own and is left to the caller.
inline std::unique_ptr<QProcess> StartOnDisplay(const SandboxHome& home, const fs::path& program,
                                                const QStringList& arguments,
                                                const std::string& display,
                                                const fs::path& folder) {
  std::unique_ptr<QProcess> process;
  for (int attempt = 0; attempt < 3; ++attempt) {
    process = home.Start(program, arguments, display, folder);
    if (!process->waitForStarted(10000)) return process;
    std::optional<std::vector<ShownWindow>> shown;
    if (WaitForWindows(
            display, *process,
            [](const std::vector<ShownWindow>& windows) { return !windows.empty(); }, shown)) {
      return process;
    }
    if (process->state() == QProcess::Running) return process;
    const QByteArray messages = process->readAllStandardError();
    if (!messages.contains("could not connect to display")) {
      // Kept for the caller's failure message.
      std::cerr << messages.toStdString();
      return process;
    }
  }
  return process;
}

// Ends a program still running when a test failed half-way.
inline void KillIfRunning(QProcess* process) {
  if (process != nullptr && process->state() != QProcess::NotRunning) {
    process->kill();
    process->waitForFinished(5000);
  }
}

}  // namespace corvale::testing::e2e
