#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonDocument>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <string>

// Runs the built corvale tool (or another program) as a child process and collects what it
// printed and how it ended.
namespace corvale::testing::cli {

struct RunResult {
  int exitCode = -1;
  bool crashed = false;  // ended by a signal, or did not finish
  std::string out;
  std::string err;
};

inline QString Arg(const std::filesystem::path& path) {
  return QString::fromStdString(path.string());
}

inline RunResult RunProgram(const QString& program, const QStringList& arguments,
                            const std::filesystem::path& workingFolder = {}) {
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  if (!workingFolder.empty()) process.setWorkingDirectory(Arg(workingFolder));
  process.start();
  RunResult result;
  if (!process.waitForStarted(30000)) {
    result.crashed = true;
    result.err = "could not start " + program.toStdString();
    return result;
  }
  process.closeWriteChannel();
  const bool finished = process.waitForFinished(120000);
  result.crashed = !finished || process.exitStatus() != QProcess::NormalExit;
  result.exitCode = process.exitCode();
  result.out = process.readAllStandardOutput().toStdString();
  result.err = process.readAllStandardError().toStdString();
  return result;
}

// corvale with the arguments, run in workingFolder when one is given.
inline RunResult RunTool(const QStringList& arguments,
                         const std::filesystem::path& workingFolder = {}) {
  return RunProgram(QStringLiteral(CORVALE_TOOL), arguments, workingFolder);
}

inline QJsonDocument ParseJson(const std::string& text) {
  return QJsonDocument::fromJson(QByteArray::fromStdString(text));
}

// The test name of a table case of tool runs: the case's name with spaces as underscores.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
  std::string name = param.param.name;
  for (char& c : name) {
    if (c == ' ') c = '_';
  }
  return name;
}

}  // namespace corvale::testing::cli
