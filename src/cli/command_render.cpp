// corvale render MENU.mnu -o PREVIEW.png: the menu as the player first shows it.
#include <QImage>
#include <filesystem>
#include <optional>
#include <string>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/drawing_application.h"
#include "cli/menu_preview.h"
#include "cli/menu_probe.h"
#include "cli/render_commands.h"
#include "cli/sample_pictures.h"
#include "cli/tool_files.h"
#include "cli/tool_prompter.h"

namespace corvale::cli {

namespace {

// Reads a menu with ReadUsableMenu and composes the player's first view of it into a QImage with
// ComposeMenuPreview while a DrawingApplication is alive. The image is then encoded as PNG and
// written with permissions 0644, replacing any file at the output path. The menu is released
// before encoding, since only the image is needed from then on.
constexpr CommandHelp kRenderHelp{
    "render", "[options] MENU.mnu -o PREVIEW.png",
    "Draws the menu as the player first shows it into an 8-bit RGBA PNG picture: the\n"
    "background, every object's picture, Windows buttons as push buttons and the default\n"
    "accessory picture. See-through pixels are fully transparent. The clock labels are not\n"
    "drawn. A damaged menu is not drawn: the exit status is 1."};

}  // namespace

int RunRender(const QStringList& arguments) {
  QCommandLineParser parser;
  const QCommandLineOption outputOption({"o", "output"}, "The PNG file to write.", "PREVIEW.png");
  parser.addOption(outputOption);
  parser.addPositionalArgument("MENU.mnu", "The menu file to draw.");
  if (auto status = ParseCommandLine(parser, arguments, kRenderHelp)) return *status;
  const QStringList files = parser.positionalArguments();
  if (files.size() != 1) return UsageError(kRenderHelp, "render reads exactly one menu file");
  if (!parser.isSet(outputOption) || parser.value(outputOption).isEmpty()) {
    return UsageError(kRenderHelp, "render needs the picture to write: -o PREVIEW.png");
  }

  const std::filesystem::path path = HostPath(files.first());
  std::optional<MenuProbe> probe = ReadUsableMenu(path);
  // An empty result ends with status 1 and no further message here.
  if (!probe) return kExitFailure;

  // Held in a local so the drawing application lives through ComposeMenuPreview.
  const auto application = DrawingApplication();
  const MenuPreview preview = ComposeMenuPreview(probe->menu);
  probe.reset();  // the menu's pictures are not needed for writing the preview
  // A null image marks a failed preview, and its reason is in preview.error.
  if (preview.image.isNull()) {
    PrintError("'" + path.string() + "': " + preview.error);
    return kExitFailure;
  }
  const std::filesystem::path output = HostPath(parser.value(outputOption));
  const core::PngPicture png = sample::ToPng(preview.image);
  std::string error;
  // There is no --force here: an existing output file is always replaced.
  if (!WriteFileReplacing(output, png.data, std::filesystem::perms(0644), error)) {
    PrintError("cannot write '" + output.string() + "': " + error);
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace corvale::cli
