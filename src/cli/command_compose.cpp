// corvale compose MENU.json -o MENU.mnu: a menu file made from its description as JSON, the
// fields "corvale info" prints, with pictures as PNG files.
#include <QByteArray>
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/drawing_application.h"
#include "cli/menu_description.h"
#include "cli/render_commands.h"
#include "cli/tool_files.h"
#include "cli/tool_prompter.h"
#include "core/formats/menufile.h"
#include "core/foundation/fieldio.h"

namespace corvale::cli {

namespace fs = std::filesystem;

namespace {

// Reads a JSON menu description, turns it into a menu with ReadMenuDescription, prints its
// warnings and at most kMostErrorsShown of its errors, and stops with status 1 when there is any
// error. With --check it stops there with success. Otherwise it refuses an existing output unless
// --force is given, draws the pictures the description left out while a DrawingApplication is
// alive, and saves the menu with WriteMenuFile through a ToolPrompter. On success the written path
// is printed on standard output.
constexpr CommandHelp kComposeHelp{
    "compose", "[options] MENU.json",
    "Makes a version 8 menu file from its description: the JSON 'corvale info --pictures'\n"
    "prints, with the pictures as PNG files in the folder its \"pictures\" field names\n"
    "(beside the JSON when it has none). Fields left out take the values of a new menu or a\n"
    "new object in the editor; texts and shapes without a picture are drawn as the editor\n"
    "draws them, a placed image without its picture is scaled from its original, and the\n"
    "window shape is made from the background and the see-through colour.\n"
    "Every mistake is shown with its place in the JSON; then nothing is written and the\n"
    "exit status is 1."};

// With 250 errors, the first 100 are printed, followed by the line "150 more mistakes".
constexpr std::size_t kMostErrorsShown = 100;
// A description larger than this is no menu description.
constexpr std::int64_t kMaxDescriptionBytes = std::int64_t{64} << 20;

}  // namespace

// Returns kExitUsage for argument mistakes (through UsageError), kExitFailure for read,
// description or write failures, and kExitSuccess otherwise.
int RunCompose(const QStringList& arguments) {
  QCommandLineParser parser;
  const QCommandLineOption outputOption({"o", "output"}, "The menu file to write.", "MENU.mnu");
  const QCommandLineOption checkOption("check", "Check the description; write nothing.");
  const QCommandLineOption forceOption("force", "Replace MENU.mnu when it exists.");
  parser.addOption(outputOption);
  parser.addOption(checkOption);
  parser.addOption(forceOption);
  parser.addPositionalArgument("MENU.json", "The menu's description.");
  if (auto status = ParseCommandLine(parser, arguments, kComposeHelp)) return *status;
  const QStringList files = parser.positionalArguments();
  if (files.size() != 1) return UsageError(kComposeHelp, "compose reads exactly one description");
  const bool check = parser.isSet(checkOption);
  // -o may be left out only with --check, and an empty value counts as left out.
  if (!check && (!parser.isSet(outputOption) || parser.value(outputOption).isEmpty())) {
    return UsageError(kComposeHelp, "-o needs the menu file to write (or give --check)");
  }

  const fs::path path = HostPath(files.first());
  const std::string shown = "'" + path.string() + "'";
  std::vector<std::uint8_t> bytes;
  std::string error = ReadProblem(path);
  std::error_code ec;
  // The size is checked only when ReadProblem reported nothing, so its message comes first.
  if (error.empty() &&
      fs::file_size(path, ec) > static_cast<std::uintmax_t>(kMaxDescriptionBytes)) {
    // kMaxDescriptionBytes is 64 << 20 = 67108864 bytes, and shifting it right by 20 prints it as
    // "64 MB".
    error = "larger than " + std::to_string(kMaxDescriptionBytes >> 20) + " MB";
  }
  // Short-circuit: ReadWholeFile runs only when no error was found yet, so an earlier message is
  // not replaced.
  if (!error.empty() || !ReadWholeFile(path, bytes, error)) {
    PrintError("cannot read " + shown + ": " + error);
    return kExitFailure;
  }
  // The JSON's own folder is passed along, which the help names as the pictures' place when
  // "pictures" is absent.
  const fs::path folder = path.parent_path();
  MenuDescription description = ReadMenuDescription(
      QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())),
      folder);
  // Warnings are printed but never stop the command.
  for (const std::string& warning : description.warnings) {
    PrintError(shown + ": warning: " + warning);
  }
  // A description gone wrong throughout (a list of a thousand bad entries) is not printed whole.
  const std::size_t shownErrors = std::min(description.errors.size(), kMostErrorsShown);
  for (std::size_t i = 0; i < shownErrors; ++i) PrintError(shown + ": " + description.errors[i]);
  if (description.errors.size() > shownErrors) {
    PrintError(shown + ": " + std::to_string(description.errors.size() - shownErrors) +
               " more mistakes");
  }
  // Errors are checked before the --check return, so --check reports the same mistakes and the
  // same status.
  if (!description.errors.empty()) {
    PrintError(shown + ": nothing was written");
    return kExitFailure;
  }
  if (check) return kExitSuccess;

  const fs::path output = HostPath(parser.value(outputOption));
  const bool force = parser.isSet(forceOption);
  // symlink_status does not follow links, so a dangling symlink at the output also counts as
  // existing.
  if (!force && fs::exists(fs::symlink_status(output, ec))) {
    PrintError("'" + output.string() + "' exists; give --force to replace it");
    return kExitFailure;
  }
  // Leftovers at the output are cleared before anything new is written there.
  core::RemoveStaleSaveFiles(output);
  // The drawing application is made only when something must be drawn, and it is held in a local
  // so it outlives DrawMissingPictures.
  if (description.toDraw.Any()) {
    const auto application = DrawingApplication();
    DrawMissingPictures(description.menu, description.toDraw);
  }

  ToolPrompter prompter;
  prompter.SetSubject(output.string());
  // The prompter carries the --force choice, and the overwrite question enabled below is asked
  // through it.
  prompter.SetReplaceFiles(force);
  core::MenuStream stream(prompter, "corvale");
  // WriteMenuFile takes the folder and the file name apart. For example, "out/m.mnu" gives "out/"
  // and "m.mnu", and a bare "m.mnu" gives an empty folder.
  const std::string outputFolder =
      output.has_parent_path() ? output.parent_path().string() + "/" : std::string();
  core::MenuWriteOptions options;
  options.askOverwrite = true;
  if (!core::WriteMenuFile(stream, description.menu, options, outputFolder,
                           output.filename().string())) {
    // A general message is printed only when the prompter showed none, so each failure is reported
    // once.
    if (prompter.MessagesShown() == 0) PrintError("cannot write '" + output.string() + "'");
    return kExitFailure;
  }
  return WriteOutput(output.string() + "\n") ? kExitSuccess : kExitFailure;
}

}  // namespace corvale::cli
