/*
 * Dispatches the corvale command line. RunTool answers the tool-wide --help and --version, then
 * looks up the first positional argument in kCommands and passes the remaining arguments to that
 * command's run function. Each command builds its own QCommandLineParser and calls
 * ParseCommandLine, which adds --help, parses with "corvale" prepended, and answers help requests
 * and usage errors. UsageError and WriteOutput supply the shared usage, failure and success
 * statuses.
 */
#include "cli/command_line.h"

#include <QString>
#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "cli/render_commands.h"
#include "cli/sample_command.h"
#include "cli/tool_prompter.h"
#include "core/version.h"

namespace corvale::cli {

namespace {

constexpr const char* kToolHelp =
    "Usage: corvale [--help] [--version] COMMAND [options] [arguments]\n"
    "Inspects Corvale menu files and builds autorun applications from them.\n"
    "\n"
    "Commands:\n"
    "  info MENU.mnu [--pictures DIR]     Print a menu file as JSON (its pictures into DIR).\n"
    "  build -o TARGET MENU.mnu...        Build an autorun application from menus.\n"
    "  list AUTORUN                       List the menus packed in an autorun application.\n"
    "  extract AUTORUN [NAME...] -o DIR   Write packed menus back as .mnu files.\n"
    "  sample -o DIR                      Write a sample menu set to try the player with.\n"
    "  render MENU.mnu -o PREVIEW.png     Draw a menu as the player shows it.\n"
    "  rerender MENU.mnu [-o OUT.mnu]     Draw a menu's texts and shapes again and save it.\n"
    "  compose MENU.json -o MENU.mnu      Make a menu file from its JSON and PNG pictures.\n"
    "\n"
    "Options:\n"
    "  -h, --help     Show this help.\n"
    "  -v, --version  Show the version.\n"
    "\n"
    "Run 'corvale COMMAND --help' for a command's options.\n"
    "Exit status: 0 success, 1 failure, 2 wrong usage.\n";

// name is compared exactly, with case, against the first positional argument.
struct Command {
  const char* name;
  int (*run)(const QStringList&);
};

// Searched in order, and the first equal name runs.
constexpr Command kCommands[] = {
    {"info", RunInfo},         {"build", RunBuild},     {"list", RunList},
    {"extract", RunExtract},   {"sample", RunSample},   {"render", RunRender},
    {"rerender", RunRerender}, {"compose", RunCompose},
};

}  // namespace

bool WriteOutput(std::string_view text) {
  // Both the byte count and the flush are checked, so output lost in the stream buffer also counts
  // as a failure.
  const bool ok =
      std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
  if (!ok) PrintError("cannot write to standard output");
  return ok;
}

int UsageError(const CommandHelp& help, std::string_view message) {
  // For help.name "info", the second line reads: Run 'corvale info --help' for its options.
  PrintError(std::string(message) + "\nRun 'corvale " + help.name + " --help' for its options.");
  return kExitUsage;
}

std::optional<int> ParseCommandLine(QCommandLineParser& parser, const QStringList& arguments,
                                    const CommandHelp& help) {
  const QCommandLineOption helpOption({"h", "help"}, "Show this help.");
  // Added here so every command has --help without declaring it.
  parser.addOption(helpOption);
  parser.setApplicationDescription(help.description);
  // The parser takes the program name first.
  if (!parser.parse(QStringList{"corvale"} + arguments)) {
    return UsageError(help, parser.errorText().toStdString());
  }
  if (parser.isSet(helpOption)) {
    // The parser's own usage line names the program by its path; ours names the command.
    QString text = parser.helpText();
    const qsizetype firstBreak = text.indexOf('\n');
    // With name "list" and syntax "[options] AUTORUN", the text begins "Usage: corvale list
    // [options] AUTORUN", followed by the parser's text from its first line break on.
    text = QString("Usage: corvale %1 %2").arg(help.name, help.syntax) + text.mid(firstBreak);
    return WriteOutput(text.toStdString()) ? kExitSuccess : kExitFailure;
  }
  return std::nullopt;
}

int RunTool(const QStringList& arguments) {
  QCommandLineParser parser;
  // Options after the command name stay positional. For example, in "corvale info --pictures D x",
  // --pictures reaches info instead of being parsed here.
  parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
  const QCommandLineOption helpOption({"h", "help"}, "Show this help.");
  const QCommandLineOption versionOption({"v", "version"}, "Show the version.");
  parser.addOption(helpOption);
  parser.addOption(versionOption);
  if (!parser.parse(QStringList{"corvale"} + arguments)) {
    PrintError(parser.errorText().toStdString() + "\nRun 'corvale --help' for the commands.");
    return kExitUsage;
  }
  // --version is checked first, so it wins when both options are given.
  if (parser.isSet(versionOption)) {
    return WriteOutput(std::string("corvale ") + core::kVersionText + "\n") ? kExitSuccess
                                                                            : kExitFailure;
  }
  const QStringList positional = parser.positionalArguments();
  if (parser.isSet(helpOption)) {
    return WriteOutput(kToolHelp) ? kExitSuccess : kExitFailure;
  }
  // With no command, the help goes to standard error with the usage status, unlike --help, which
  // prints it to standard output with success.
  if (positional.isEmpty()) {
    std::fputs(kToolHelp, stderr);
    return kExitUsage;
  }
  const QString name = positional.first();
  for (const Command& command : kCommands) {
    if (name == command.name) return command.run(positional.mid(1));
  }
  PrintError("unknown command '" + name.toStdString() +
             "'\nRun 'corvale --help' for the commands.");
  return kExitUsage;
}

}  // namespace corvale::cli
