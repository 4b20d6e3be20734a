#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/formats/payload.h"
#include "setup/installer.h"
#include "setup/setupfolders.h"
#include "setup/setupstrings.h"
#include "support/temp_files.h"

namespace corvale::testing {

namespace fs = std::filesystem;

inline std::vector<std::uint8_t> TextBytes(std::string_view text) {
  return {text.begin(), text.end()};
}

inline std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteText(const fs::path& path, std::string_view text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline std::vector<std::string> TextLines(const fs::path& path) {
  std::vector<std::string> lines;
  std::istringstream in(ReadText(path));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The payload's four files, small and real: two programs (scripts), the help page and the
// link to the home page.
inline std::vector<core::PayloadFile> ProductFiles() {
  return {{setup::kEditorFileName, TextBytes("#!/bin/sh\necho editor \"$@\"\n")},
          {setup::kSampleFileName, TextBytes("#!/bin/sh\necho sample\n")},
          {setup::kHelpFileName, TextBytes("<html><body>help</body></html>\n")},
          {setup::kOnlineFileName,
           TextBytes("[Desktop Entry]\nType=Application\nName=Autorun Corvale Online\n"
                     "Exec=xdg-open https://corvale.org/\nIcon=web-browser\n")}};
}

// How a sandbox's home starts: with the folders a desktop session makes, or empty.
enum class Home { Prepared, Empty };

// A sandbox for one installation: a home with its XDG folders, a TEMP folder, and an
// installer made of programImage + the product's payload in its own folder.
class SetupSandbox {
 public:
  explicit SetupSandbox(const std::vector<std::uint8_t>& programImage = TextBytes("setup image"),
                        const std::vector<core::PayloadFile>& files = ProductFiles(),
                        Home start = Home::Prepared) {
    const fs::path home = root() / "home";
    folders_.home = home.string();
    folders_.programFiles = (home / ".local/opt").string();
    folders_.dataHome = (home / ".local/share").string();
    folders_.configHome = (home / ".config").string();
    folders_.applications = folders_.dataHome + "/applications";
    folders_.desktop = (home / "Desktop").string();
    folders_.temp = (root() / "tmp").string();
    fs::create_directories(home);
    fs::create_directories(folders_.temp);
    if (start == Home::Prepared) {
      for (const std::string& folder :
           {folders_.applications, folders_.desktop, folders_.configHome}) {
        fs::create_directories(folder);
      }
    }
    fs::create_directories(root() / "download");
    const auto payload = core::BuildPayload(programImage, setup::kSetupFileName, files);
    if (payload) PutFileBytes(installer(), *payload);
    fs::permissions(installer(), fs::perms(0755));
  }

  const fs::path& root() const { return scratch_.path(); }
  fs::path installer() const { return root() / "download" / "corvale-installer"; }
  const setup::SetupFolders& folders() const { return folders_; }
  // The lines the run with the last Environment() wrote to its log.
  const std::vector<std::string>& LogLines() const { return *logLines_; }

  setup::SetupEnvironment Environment() const {
    logLines_ = std::make_shared<std::vector<std::string>>();
    return {installer().string(), folders_, [] { return std::string("TIME"); },
            [lines = logLines_](std::string_view line) { lines->emplace_back(line); }};
  }

  // The environment a child program or tool gets: this sandbox's home and XDG folders.
  QProcessEnvironment ProcessEnvironment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", QString::fromStdString(folders_.home));
    env.insert("XDG_DATA_HOME", QString::fromStdString(folders_.dataHome));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(folders_.configHome));
    env.insert("TMPDIR", QString::fromStdString(folders_.temp));
    // xdg-mime asks GIO (through "gio info") under GNOME; other desktops need other tools.
    env.insert("XDG_CURRENT_DESKTOP", "GNOME");
    return env;
  }

 private:
  ScratchFolder scratch_;
  setup::SetupFolders folders_;
  mutable std::shared_ptr<std::vector<std::string>> logLines_ =
      std::make_shared<std::vector<std::string>>();
};

struct ProgramRun {
  int exitCode = -1;
  std::string output;
  std::string errors;
};

// Runs a program to its end; exitCode -1 when it could not start or did not finish.
inline ProgramRun RunTool(const QString& program, const QStringList& arguments,
                          const QProcessEnvironment& environment) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(program, arguments);
  ProgramRun run;
  if (!process.waitForStarted(10000) || !process.waitForFinished(60000)) return run;
  run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.output = process.readAllStandardOutput().trimmed().toStdString();
  run.errors = process.readAllStandardError().toStdString();
  return run;
}

inline bool HaveTool(const char* name) { return !QStandardPaths::findExecutable(name).isEmpty(); }

}  // namespace corvale::testing
