// corvale sample -o DIR: a sample menu set, main.mnu and sub.mnu, and the readme.txt a button of
// it opens.
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/drawing_application.h"
#include "cli/sample_command.h"
#include "cli/sample_menus.h"
#include "cli/tool_files.h"
#include "cli/tool_prompter.h"
#include "core/formats/menufile.h"
#include "core/foundation/fieldio.h"

namespace corvale::cli {

namespace fs = std::filesystem;

namespace {

// Writes a sample menu set into a folder: main.mnu, sub.mnu and readme.txt, or with --installed
// only a main.mnu built by MakeInstalledMenu. The folder is made first, then every target is
// checked unless --force is given, so nothing is written when any file is in the way. The menus
// are built and saved while a DrawingApplication is alive, each with its own ToolPrompter and
// MenuStream. The written paths are printed one per line.
constexpr CommandHelp kSampleHelp{
    "sample", "[options] -o DIR",
    "Writes a sample menu set into DIR (made when missing): main.mnu, which shows every kind of\n"
    "object, the sub-menu sub.mnu, and readme.txt, which a button of main.mnu opens from\n"
    "beside the autorun application: build that into DIR too (corvale build -o DIR/Autorun\n"
    "DIR/main.mnu DIR/sub.mnu), as the editor's wizard does by default. With\n"
    "--installed, main.mnu alone: the installed copy's sample, whose buttons start the menu\n"
    "editor and open the help and the home page beside it. Existing files of those names are\n"
    "replaced only with --force."};

// The prompter's subject is the joined path, and WriteMenuFile gets the folder with a trailing "/"
// and the bare name, as compose and rerender pass them.
bool WriteMenu(core::TZVMenu menu, const fs::path& folder, const char* name) {
  ToolPrompter prompter;
  prompter.SetSubject((folder / name).string());
  core::MenuStream stream(prompter, "corvale");
  core::MenuWriteOptions options;
  return core::WriteMenuFile(stream, menu, options, folder.string() + "/", name);
}

}  // namespace

int RunSample(const QStringList& arguments) {
  QCommandLineParser parser;
  const QCommandLineOption outputOption({"o", "output"}, "The folder to write the menus into.",
                                        "DIR");
  const QCommandLineOption forceOption({"f", "force"}, "Replace files that exist.");
  const QCommandLineOption installedOption("installed", "Write the installed copy's sample.");
  parser.addOption(outputOption);
  parser.addOption(forceOption);
  parser.addOption(installedOption);
  if (auto status = ParseCommandLine(parser, arguments, kSampleHelp)) return *status;
  if (!parser.isSet(outputOption) || parser.value(outputOption).isEmpty()) {
    return UsageError(kSampleHelp, "sample needs the folder to write: -o DIR");
  }
  // Positional arguments are refused instead of ignored.
  if (!parser.positionalArguments().isEmpty()) {
    return UsageError(kSampleHelp, "sample takes no arguments besides -o DIR");
  }

  const fs::path folder = HostPath(parser.value(outputOption));
  std::error_code ec;
  fs::create_directories(folder, ec);
  // is_directory also catches a path that exists as a plain file.
  if (ec || !fs::is_directory(folder)) {
    PrintError("cannot make the folder '" + folder.string() + "'" +
               (ec ? ": " + ec.message() : ""));
    return kExitFailure;
  }
  const bool installed = parser.isSet(installedOption);
  // files[0] is always main.mnu, and files[2] (readme.txt) exists only without --installed, which
  // is the only path that uses it.
  std::vector<fs::path> files{folder / sample::kMainMenuName};
  if (!installed) {
    files.push_back(folder / sample::kSubMenuName);
    files.push_back(folder / sample::kReadmeName);
  }
  if (!parser.isSet(forceOption)) {
    for (const fs::path& file : files) {
      // Plain exists follows symlinks, so a dangling link is not counted as in the way here.
      if (fs::exists(file)) {
        PrintError("'" + file.string() + "' exists; give --force to replace it");
        return kExitFailure;
      }
    }
  }

  const auto application = DrawingApplication();
  if (installed) {
    if (!WriteMenu(sample::MakeInstalledMenu(), folder, sample::kMainMenuName)) {
      return kExitFailure;
    }
    return WriteOutput(files[0].string() + "\n") ? kExitSuccess : kExitFailure;
  }
  // Short-circuit: sub.mnu is not written when main.mnu fails.
  if (!WriteMenu(sample::MakeMainMenu(), folder, sample::kMainMenuName) ||
      !WriteMenu(sample::MakeSubMenu(), folder, sample::kSubMenuName)) {
    return kExitFailure;
  }
  const std::string readme = sample::ReadmeText();
  std::string error;
  // The readme's characters are passed as their raw bytes.
  if (!WriteFileReplacing(files[2],
                          {reinterpret_cast<const std::uint8_t*>(readme.data()), readme.size()},
                          fs::perms(0644), error)) {
    PrintError("cannot write '" + files[2].string() + "': " + error);
    return kExitFailure;
  }
  // The paths are printed only after every file was written.
  std::string written;
  for (const fs::path& file : files) written += file.string() + "\n";
  return WriteOutput(written) ? kExitSuccess : kExitFailure;
}

}  // namespace corvale::cli
