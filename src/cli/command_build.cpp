// corvale build -o TARGET MENU.mnu...: the autorun application, Autorun.inf and autorun.sh.
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "cli/autorun_files.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/menu_probe.h"
#include "cli/package_names.h"
#include "cli/tool_files.h"
#include "cli/tool_prompter.h"
#include "core/formats/buildcheck.h"
#include "core/formats/package.h"
#include "core/formats/templateframe.h"
#include "core/foundation/fieldio.h"

namespace corvale::cli {

namespace fs = std::filesystem;

namespace {

// The help printed by ParseCommandLine and UsageError. Its prose states limits such as 99 menus
// and version 8, but the checks below take theirs from core::kMaxPackageFiles and
// core::kCurrentMenuMajor, so the two must be changed together.
constexpr CommandHelp kBuildHelp{
    "build", "[options] -o TARGET MENU.mnu...",
    "Builds the autorun application TARGET: the player template followed by a package of the\n"
    "menus, the default menu first (the one the player shows at start), the others in the\n"
    "order given. Writes Autorun.inf and autorun.sh beside it, making its folder when missing,\n"
    "and the autorun-runtime folder with the Qt it runs on, unless --system-qt is given.\n"
    "Every menu must be an intact menu of version 8 or later; at most 99 menus. TARGET is\n"
    "replaced only when it is complete, and only with --force when it exists. Warns, on\n"
    "standard error, about buttons that open a menu not packed or a file not beside TARGET."};

// Why a menu cannot go into a package, or empty when it can.
std::string MenuProblem(const fs::path& path, const MenuProbe& probe) {
  const std::string shown = "'" + path.string() + "'";
  // CannotOpen and NotAMenu return at once. Damaged and Read fall through so the version is
  // checked first: an old menu is reported as old even when it is also damaged, and the message
  // tells the user to resave it.
  switch (probe.status) {
    case MenuProbeStatus::CannotOpen:
      return "cannot open " + shown + ": " + probe.error;
    case MenuProbeStatus::NotAMenu:
      return shown + " is not a menu file";
    case MenuProbeStatus::Damaged:
    case MenuProbeStatus::Read:
      break;
  }
  if (probe.header.major < core::kCurrentMenuMajor) {
    return shown + " is a version " + std::to_string(probe.header.major) +
           " menu; the player shows only version " + std::to_string(core::kCurrentMenuMajor) +
           " and later: open it in the editor and save it first";
  }
  if (probe.status == MenuProbeStatus::Damaged) {
    return shown + " is damaged: " + DamageText(probe);
  }
  // The file's own count: the reader keeps at most the editor's limit of them.
  if (probe.header.objectCount > core::kMaxPlayerObjects) {
    return shown + " has " + std::to_string(probe.header.objectCount) +
           " objects; the player shows menus of at most " + std::to_string(core::kMaxPlayerObjects);
  }
  return {};
}

// The menus in package order: the default first, the others as given. Empty (with a message)
// when the default is not among them or two menus share a name the player cannot tell apart.
std::vector<std::string> PackageOrder(const std::vector<std::string>& menus,
                                      const QString& defaultName, bool hasDefault) {
  // Keys are lower-cased with CP1252 rules, so "Start.mnu" and "START.MNU" collide. The map keeps
  // the first path given, so the message can name both files.
  std::map<std::string, std::string> byName;  // lower-case file name -> first path
  for (const std::string& menu : menus) {
    const std::string name = FileNameOf(menu);
    auto [it, inserted] = byName.emplace(LowerCp1252(name), menu);
    if (!inserted) {
      PrintError("'" + it->second + "' and '" + menu + "' have the same name '" + name +
                 "'; the player would only find the first");
      return {};
    }
  }
  // Without --default, first stays 0 and the order is the arguments as given.
  std::size_t first = 0;
  if (hasDefault) {
    const std::string wanted = LowerCp1252(FileNameOf(defaultName.toStdString()));
    // menus.size() marks "not found". Names are already unique by this point, so at most one menu
    // can match, and the loop stops at that match.
    first = menus.size();
    for (std::size_t i = 0; i < menus.size() && first == menus.size(); ++i) {
      if (LowerCp1252(FileNameOf(menus[i])) == wanted) first = i;
    }
    if (first == menus.size()) {
      PrintError("--default '" + defaultName.toStdString() + "' names none of the menus");
      return {};
    }
  }
  // The default goes first, then the rest in argument order. Example: menus a, b, c with --default
  // c give first = 2 and order c, a, b.
  std::vector<std::string> order{menus[first]};
  for (std::size_t i = 0; i < menus.size(); ++i) {
    if (i != first) order.push_back(menus[i]);
  }
  return order;
}

// Why bytes cannot carry a package, or empty when they can; shown names the template.
std::string TemplateProblemText(const std::string& shown, std::span<const std::uint8_t> bytes) {
  // Every listed TemplateProblem returns here. The return after the switch covers any value
  // outside them.
  switch (core::CheckPlayerTemplate(bytes)) {
    case core::TemplateProblem::None:
      return {};
    case core::TemplateProblem::NotAProgram:
    case core::TemplateProblem::NotAPlayer:
      return shown + " is not a Corvale player template";
    case core::TemplateProblem::Truncated:
      return shown + " is truncated: it is shorter than its own headers say";
    case core::TemplateProblem::CarriesPackage:
      return shown + " already carries a package of menus; give the player without one";
    case core::TemplateProblem::TrailingData:
      return shown + " has data appended after the program; give the player as it was built";
  }
  return shown + " is not a Corvale player template";
}

// The template from --template, or the one framed in this executable, and the file that
// carries it (beside which its runtime lies).
bool LoadTemplate(const QCommandLineParser& parser, const QCommandLineOption& templateOption,
                  std::vector<std::uint8_t>& bytes, fs::path& carrier) {
  std::string shown;
  if (parser.isSet(templateOption)) {
    carrier = HostPath(parser.value(templateOption));
    std::string error;
    if (!ReadWholeFile(carrier, bytes, error)) {
      PrintError("cannot read the template '" + carrier.string() + "': " + error);
      return false;
    }
    // An empty file is refused even though it might pass CheckPlayerTemplate.
    if (bytes.empty()) {
      // The package would start at offset 0, which the player takes for no package at all.
      PrintError("the template '" + carrier.string() + "' is empty");
      return false;
    }
    shown = "the template '" + carrier.string() + "'";
  } else if (auto framed = core::ReadFramedTemplate("/proc/self/exe"); framed && !framed->empty()) {
    bytes = std::move(*framed);
    carrier = "/proc/self/exe";
    shown = "the player template built into corvale";
  } else {
    PrintError("no player template is built into corvale; give one with --template FILE");
    return false;
  }
  if (const std::string problem = TemplateProblemText(shown, bytes); !problem.empty()) {
    PrintError(problem);
    return false;
  }
  return true;
}

}  // namespace

int RunBuild(const QStringList& arguments) {
  QCommandLineParser parser;
  const QCommandLineOption outputOption({"o", "output"}, "The autorun application to write.",
                                        "TARGET");
  const QCommandLineOption templateOption(
      "template", "Player template to use instead of the one built into corvale.", "FILE");
  const QCommandLineOption defaultOption(
      "default", "File name of the menu shown first (default: the first MENU).", "NAME");
  const QCommandLineOption forceOption({"f", "force"}, "Replace TARGET when it exists.");
  const QCommandLineOption systemQtOption(
      "system-qt",
      "Write no autorun-runtime folder: the application then runs only where Qt 6 "
      "is installed.");
  parser.addOption(outputOption);
  parser.addOption(templateOption);
  parser.addOption(systemQtOption);
  parser.addOption(defaultOption);
  parser.addOption(forceOption);
  parser.addPositionalArgument("MENU.mnu", "Menu files to pack (at most 99).", "MENU.mnu...");
  // When ParseCommandLine gives a status, the command ends with it; otherwise building goes on.
  if (auto status = ParseCommandLine(parser, arguments, kBuildHelp)) return *status;
  if (!parser.isSet(outputOption) || parser.value(outputOption).isEmpty()) {
    return UsageError(kBuildHelp, "build needs the application to write: -o TARGET");
  }
  const QStringList menuArguments = parser.positionalArguments();
  if (menuArguments.isEmpty()) return UsageError(kBuildHelp, "build needs at least one menu");
  // The menu count is checked before any file is probed.
  if (menuArguments.size() > core::kMaxPackageFiles) {
    PrintError(std::to_string(menuArguments.size()) + " menus given; a package holds at most " +
               std::to_string(core::kMaxPackageFiles));
    return kExitFailure;
  }

  const fs::path target = HostPath(parser.value(outputOption));
  const bool force = parser.isSet(forceOption);
  std::error_code ec;
  // With the error_code form, a missing target yields a not-found status instead of throwing, so
  // is_directory and exists both return false for it.
  const auto targetStatus = fs::status(target, ec);
  // An empty filename catches targets ending in a separator, e.g. "out/", whose filename() is
  // empty.
  if (target.filename().empty() || fs::is_directory(targetStatus)) {
    PrintError("'" + target.string() + "' is a folder; -o names the application to write");
    return kExitFailure;
  }
  // Both target checks run before anything is read or written, so a refused build touches nothing.
  if (fs::exists(targetStatus) && !force) {
    PrintError("'" + target.string() + "' exists; give --force to replace it");
    return kExitFailure;
  }

  std::vector<std::string> menus;
  for (const QString& argument : menuArguments) {
    const fs::path menu = HostPath(argument);
    // Each menu is probed in turn and the first problem ends the build; nothing has been written
    // yet.
    if (const std::string problem = MenuProblem(menu, ProbeMenu(menu, FramePixels::Skip));
        !problem.empty()) {
      PrintError(problem);
      return kExitFailure;
    }
    menus.push_back(menu.string());
  }
  const std::vector<std::string> order =
      PackageOrder(menus, parser.value(defaultOption), parser.isSet(defaultOption));
  // PackageOrder has already printed why the order is empty.
  if (order.empty()) return kExitFailure;
  std::vector<std::uint8_t> playerTemplate;
  fs::path carrier;
  if (!LoadTemplate(parser, templateOption, playerTemplate, carrier)) return kExitFailure;
  // The libraries and plugins the template was built against lie beside the file carrying it.
  std::optional<fs::path> runtime;
  // The runtime is found before the target folder is made, so a missing runtime also leaves the
  // disk untouched.
  if (!parser.isSet(systemQtOption)) {
    runtime = core::AutorunRuntimeBeside(carrier);
    if (!runtime) {
      std::error_code ignored;
      const fs::path real = fs::canonical(carrier, ignored);
      PrintError("there is no " + std::string(core::kAutorunRuntimeName) + " folder beside '" +
                 (real.empty() ? carrier : real).string() +
                 "'; give --system-qt to build for machines that have Qt 6");
      return kExitFailure;
    }
  }

  // A missing folder is made, as "corvale sample -o" makes its own.
  const fs::path targetFolder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  fs::create_directories(targetFolder, ec);
  // An existing folder is not an error. is_directory also rejects a path that already exists as a
  // file.
  if (ec || !fs::is_directory(targetFolder)) {
    PrintError("cannot make the folder '" + targetFolder.string() + "'" +
               (ec ? ": " + ec.message() : ""));
    return kExitFailure;
  }

  ToolPrompter prompter;
  // The prompter's permission to replace files follows --force, which was checked above against an
  // existing target.
  prompter.SetReplaceFiles(force);
  core::MenuStream stream(prompter, "corvale");
  // Mode 0755 makes the built application executable.
  stream.SetCreatePermissions(fs::perms(0755));
  stream.ClearLoadError();
  // folder is empty or ends in '/', and name is the bare file name. Example: "out/app" gives
  // "out/" and "app"; "app" gives "" and "app".
  const std::string folder = target.has_parent_path() ? target.parent_path().string() + "/" : "";
  const std::string name = target.filename().string();
  core::WritePackageFromTemplate(stream, playerTemplate, order, folder, name);
  // On failure the unfinished file is dropped with the stream; only a complete one is closed
  // into place. Core has said why, unless it failed without a word.
  if (stream.LoadError() || !stream.IsOpen()) {
    if (prompter.MessagesShown() == 0) {
      PrintError("cannot build '" + target.string() + "'" +
                 (stream.LastError().empty() ? "" : ": " + stream.LastError()));
    }
    return kExitFailure;
  }
  // Closing is the step that puts the complete file into place; a failure here still leaves no
  // half-built target.
  if (!stream.CloseMenuStream()) {
    PrintError("cannot write '" + target.string() + "': " + stream.LastError());
    return kExitFailure;
  }
  // The order is the application, then the autorun files, then the runtime copy. A later failure
  // leaves the earlier outputs already written.
  if (!WriteAutorunFiles(target)) return kExitFailure;
  if (runtime) {
    std::string error;
    if (!core::CopyAutorunRuntime(*runtime, targetFolder, &error)) {
      PrintError(error);
      return kExitFailure;
    }
    // The runtime folder is printed with a trailing '/', after the three paths WriteAutorunFiles
    // printed.
    if (!WriteOutput((targetFolder / core::kAutorunRuntimeName).string() + "/\n")) {
      return kExitFailure;
    }
  }

  // The menus again, without their pictures: only the buttons' commands count here.
  std::vector<core::TZVMenu> read;
  std::vector<core::PackedMenu> packed;
  // This reserve is required: packed stores &read.back(), and a reallocation of read would leave
  // those pointers dangling. menus.size() bounds how many elements are pushed.
  read.reserve(menus.size());
  for (const std::string& menu : menus) {
    // A menu that cannot be read again is left out of the check without a message.
    if (std::optional<core::TZVMenu> document = core::ReadMenuForCheck(menu)) {
      read.push_back(std::move(*document));
      packed.push_back({FileNameOf(menu), &read.back()});
    }
  }
  // Missing needs are only warnings; the build still exits with success.
  for (const core::MissingNeed& missing : core::FindMissingNeeds(packed, targetFolder)) {
    // Commands and names come from the menus: shown with their control characters escaped.
    PrintError("warning: " + Printable(core::MissingNeedText(missing)));
  }
  return kExitSuccess;
}

}  // namespace corvale::cli
