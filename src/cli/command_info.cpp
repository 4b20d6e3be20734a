// corvale info MENU.mnu: the menu file as JSON.
#include <QJsonDocument>
#include <string>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/menu_json.h"
#include "cli/menu_pictures.h"
#include "cli/menu_probe.h"
#include "cli/tool_files.h"
#include "cli/tool_prompter.h"

namespace corvale::cli {

namespace {

// Reads one menu file with ProbeMenu and prints it as indented JSON on standard output. With
// --pictures, it first writes the menu's pictures as PNG files so the JSON can name them. A
// damaged menu is still printed as far as it was read, then reported on standard error with status
// 1. A file that cannot be opened or is not a menu prints no JSON. Probe messages and the count of
// dropped objects follow the JSON on standard error.
constexpr CommandHelp kInfoHelp{
    "info", "[options] MENU.mnu",
    "Prints the menu file as JSON: its head, settings, objects and stored frames.\n"
    "With --pictures DIR every stored picture is written into DIR as a PNG file and the\n"
    "JSON names the files instead of giving their sizes; 'corvale compose' makes the menu\n"
    "again from that JSON and folder.\n"
    "A damaged menu is printed as far as it was read, with \"loadError\": true, and the\n"
    "exit status is 1."};

}  // namespace

int RunInfo(const QStringList& arguments) {
  QCommandLineParser parser;
  const QCommandLineOption picturesOption(
      "pictures", "Write the menu's pictures as PNG files into DIR (made when missing).", "DIR");
  parser.addOption(picturesOption);
  parser.addPositionalArgument("MENU.mnu", "The menu file to read.");
  if (auto status = ParseCommandLine(parser, arguments, kInfoHelp)) return *status;
  const QStringList files = parser.positionalArguments();
  if (files.size() != 1) return UsageError(kInfoHelp, "info reads exactly one menu file");
  PictureFiles pictures;
  if (parser.isSet(picturesOption)) {
    pictures.folder = parser.value(picturesOption);
    // --pictures with an empty value is a usage error, not a folder.
    if (pictures.folder.isEmpty()) return UsageError(kInfoHelp, "--pictures needs a folder");
    pictures.written = true;
  }

  const std::filesystem::path path = HostPath(files.first());
  const std::string shown = "'" + path.string() + "'";
  // Without picture files the frames' sizes are all JSON shows: their pixels are not inflated.
  MenuProbe probe = ProbeMenu(path, pictures.written ? FramePixels::Decode : FramePixels::Skip);
  switch (probe.status) {
    case MenuProbeStatus::CannotOpen:
      PrintError("cannot open " + shown + ": " + probe.error);
      return kExitFailure;
    case MenuProbeStatus::NotAMenu:
      PrintError(shown + " is not a menu file");
      return kExitFailure;
    case MenuProbeStatus::Read:
    case MenuProbeStatus::Damaged:
      break;
  }
  const bool damaged = probe.status == MenuProbeStatus::Damaged;
  // Pictures are written before the JSON, so a picture failure leaves standard output empty.
  if (pictures.written) {
    std::string error;
    if (!WriteMenuPictures(probe.menu, HostPath(pictures.folder), error)) {
      PrintError(error);
      return kExitFailure;
    }
  }
  // The damaged flag is passed along so the JSON carries "loadError" as the help describes.
  const QJsonObject json = MenuFileJson(probe.header, probe.menu, damaged, pictures);
  if (!WriteOutput(QJsonDocument(json).toJson(QJsonDocument::Indented).toStdString())) {
    return kExitFailure;
  }
  // Notes go to standard error after the JSON, so standard output holds only the JSON.
  for (const std::string& message : probe.messages) PrintError(shown + ": " + message);
  if (probe.report.objectsDropped > 0) {
    PrintError(shown + ": " + std::to_string(probe.report.objectsDropped) +
               " objects beyond the editor's limit of " + std::to_string(core::kMaxEditorObjects) +
               " were not kept");
  }
  // The JSON was already printed, and status 1 still marks the menu as damaged.
  if (damaged) {
    PrintError(shown + " is damaged: " + DamageText(probe));
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace corvale::cli
