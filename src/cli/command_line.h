#pragma once

#include <QCommandLineParser>
#include <QStringList>
#include <optional>
#include <string_view>

// The command line: corvale [--help | --version] COMMAND [options] [arguments].
namespace corvale::cli {

// arguments: everything after the program name. Returns the exit status.
int RunTool(const QStringList& arguments);

// What a command's --help shows above the options.
struct CommandHelp {
  const char* name;         // "info"
  const char* syntax;       // "[options] MENU.mnu"
  const char* description;  // one or more lines
};

// Adds --help, parses the command's arguments and answers --help and usage errors itself.
// nullopt: the command goes on; otherwise the exit status to return.
std::optional<int> ParseCommandLine(QCommandLineParser& parser, const QStringList& arguments,
                                    const CommandHelp& help);

// Prints a usage error with a pointer to the command's help; returns the usage exit status.
int UsageError(const CommandHelp& help, std::string_view message);

// Writes text to standard output; false (with a message) when it could not be written.
bool WriteOutput(std::string_view text);

}  // namespace corvale::cli
