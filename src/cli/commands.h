#pragma once

#include <QStringList>

// The tool's commands. Each takes the arguments that follow its name and returns the exit
// status: 0 success, 1 failure, 2 wrong usage.
namespace corvale::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

int RunInfo(const QStringList& arguments);
int RunBuild(const QStringList& arguments);
int RunList(const QStringList& arguments);
int RunExtract(const QStringList& arguments);

}  // namespace corvale::cli
