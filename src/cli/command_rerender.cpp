// corvale rerender MENU.mnu [-o OUT.mnu]: the menu's texts and shapes drawn again, as the
// editor draws them, and the menu saved.
#include <filesystem>
#include <optional>
#include <string>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/drawing_application.h"
#include "cli/menu_preview.h"
#include "cli/render_commands.h"
#include "cli/tool_files.h"
#include "cli/tool_prompter.h"
#include "core/formats/menufile.h"
#include "core/foundation/fieldio.h"
#include "richtext/menurerender.h"

namespace corvale::cli {

namespace {

// Reads a usable menu, draws its texts, shapes and accessory pictures again with RerenderMenu, and
// saves it with WriteMenuFile to the -o path or over the input. A menu whose objects went past the
// editor's limit is refused, because saving would keep only the objects that were read. Leftover
// save files at the output are removed before reading. On success the written path is printed.
constexpr CommandHelp kRerenderHelp{
    "rerender", "[options] MENU.mnu",
    "Draws the menu's stored pictures again as the editor draws them: placed shapes from\n"
    "their shape values, text buttons and placed texts from their rich text at the object's\n"
    "size, and the accessory pictures at the accessory area's size with the menu's shadow\n"
    "depth and backdrop colour. Then saves the menu, in place unless -o names another file;\n"
    "the file is replaced only once the new one is complete. A damaged menu is left alone."};

}  // namespace

int RunRerender(const QStringList& arguments) {
  QCommandLineParser parser;
  const QCommandLineOption outputOption(
      {"o", "output"}, "The menu file to write instead of replacing MENU.mnu.", "OUT.mnu");
  parser.addOption(outputOption);
  parser.addPositionalArgument("MENU.mnu", "The menu file to draw again.");
  if (auto status = ParseCommandLine(parser, arguments, kRerenderHelp)) return *status;
  const QStringList files = parser.positionalArguments();
  if (files.size() != 1) return UsageError(kRerenderHelp, "rerender reads exactly one menu file");
  // -o given without a value is a usage error, while leaving -o out means writing in place.
  if (parser.isSet(outputOption) && parser.value(outputOption).isEmpty()) {
    return UsageError(kRerenderHelp, "-o needs the menu file to write");
  }

  const std::filesystem::path path = HostPath(files.first());
  const std::filesystem::path output =
      parser.isSet(outputOption) ? HostPath(parser.value(outputOption)) : path;
  // What a save killed before its rename left beside the menu.
  core::RemoveStaleSaveFiles(output);
  std::optional<MenuProbe> probe = ReadUsableMenu(path);
  if (!probe) return kExitFailure;
  // header.objectCount is the count the file declares, which is larger than what was kept whenever
  // objects were dropped.
  if (probe->report.objectsDropped > 0) {
    // Saving would cut the menu to the objects read: the rest would be lost without a word.
    PrintError("'" + path.string() + "' has " + std::to_string(probe->header.objectCount) +
               " objects; the editor keeps at most " + std::to_string(core::kMaxEditorObjects) +
               ", so it is not rewritten");
    return kExitFailure;
  }

  // Held in a local so drawing is possible throughout RerenderMenu.
  const auto application = DrawingApplication();
  richtext::RerenderMenu(probe->menu);

  ToolPrompter prompter;
  prompter.SetSubject(output.string());
  core::MenuStream stream(prompter, "corvale");
  // Same split as compose: the folder with a trailing "/" (or empty for a bare name), then the
  // file name.
  const std::string folder =
      output.has_parent_path() ? output.parent_path().string() + "/" : std::string();
  // Default write options are used here, whereas compose sets askOverwrite.
  if (!core::WriteMenuFile(stream, probe->menu, core::MenuWriteOptions{}, folder,
                           output.filename().string())) {
    // A general message is printed only when the prompter showed none.
    if (prompter.MessagesShown() == 0) PrintError("cannot write '" + output.string() + "'");
    return kExitFailure;
  }
  return WriteOutput(output.string() + "\n") ? kExitSuccess : kExitFailure;
}

}  // namespace corvale::cli
