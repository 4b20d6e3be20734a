/*
 * Turns a button's command into a LaunchRequest, which holds a branch and the sound, message, menu
 * and shell details the caller carries out. InterpretCommand tests the command's forms in a fixed
 * order: %NOPROC%, "*", "$", a bare .mnu name, empty, and finally a file, web or mail target. For
 * a file target it searches when the file is missing, then checks any required viewer before it
 * builds the ShellRequest. After the launch, InterpretShellResult turns the shell's error code
 * into a missing-file message or a NoViewerRequest, which looks for a menu named after the
 * target's extension. LaunchServices supplies the drive table, the package lookup, the click sound
 * and the program lookups.
 */
#include "core/player/launchplan.h"

#include <algorithm>

#include "core/foundation/cp1252.h"
#include "core/player/commandline.h"
#include "core/player/soundfiles.h"

namespace corvale::core {
namespace fs = std::filesystem;

namespace {

// Only the leading letters are tested, without regard to case.
bool IsWebText(std::string_view text) {
  return StartsWithNoCase(text, "http") || StartsWithNoCase(text, "www") ||
         StartsWithNoCase(text, "ftp");
}

// A web text as an address a browser's launcher takes: a bare "www" address gets "http://".
std::string WebAddressForBrowser(std::string_view text) {
  std::string address = Cp1252ToUtf8(text);
  if (StartsWithNoCase(address, "www")) address.insert(0, "http://");
  return address;
}

LaunchRequest MessageRequest(LaunchBranch branch, MessageKind kind, std::string text) {
  LaunchRequest request;
  request.branch = branch;
  request.messageKind = kind;
  request.messageText = std::move(text);
  return request;
}

// The host folder relative commands are taken against.
fs::path BaseFolder(const LaunchContext& context, const DriveTable& drives) {
  // Without a current folder, the program folder mapped to the host is used.
  return context.currentFolder.empty() ? drives.ToHostPath(context.programFolder)
                                       : context.currentFolder;
}

// The text a Windows-form name gets from a host program path (UTF-8).
std::string ProductText(const std::string& utf8) {
  std::optional<std::string> bytes = Utf8ToCp1252(utf8);
  // Names that cannot be written in Windows-1252 are kept as UTF-8.
  return bytes ? *bytes : utf8;
}

// A target the author put in double quotes names the file between them.
std::string_view Unquoted(std::string_view target) {
  // Quotes are removed only when a pair encloses the whole text; a single quote stays.
  if (target.size() >= 2 && target.front() == '"' && target.back() == '"') {
    return target.substr(1, target.size() - 2);
  }
  return target;
}

}  // namespace

std::string ReplaceCurrentDrive(std::string_view text, char driveLetter) {
  std::string out(text);
  // From the start again after each replacement, as the player always did; every round
  // shortens the text, so this ends.
  for (std::size_t at = out.find("%CD%"); at != std::string::npos; at = out.find("%CD%")) {
    // With drive 'E', "%CD%:\data" becomes "E:\data".
    out.replace(at, 4, 1, driveLetter);
  }
  return out;
}

std::string DecodeMessageText(std::string_view text) {
  std::string out(text);
  // Each 0xB6 byte becomes a CR, so a stored message can hold line breaks.
  std::replace(out.begin(), out.end(), '\xB6', '\r');
  return out;
}

LaunchRequest InterpretCommand(const TZVButton& button, const LaunchContext& context,
                               LaunchServices& services) {
  const DriveTable& drives = services.Drives();
  const fs::path base = BaseFolder(context, drives);
  const std::string& command = button.command;
  const std::string& source = context.sourceFolder;
  // The current drive is the first character of the source folder, or 'D' without one. drivePrefix
  // holds its first two characters, e.g. "E:" for "E:\menus\".
  const char driveLetter = source.empty() ? 'D' : source.front();
  const std::string drivePrefix = source.substr(0, std::min<std::size_t>(2, source.size()));

  LaunchRequest request;
  if (command.starts_with("%NOPROC%")) {
    // Skips the eight characters of "%NOPROC%". The rest is opened hidden with no arguments, from
    // its own folder part.
    const std::string line = ReplaceCurrentDrive(std::string_view(command).substr(8), driveLetter);
    request.branch = LaunchBranch::Shell;
    request.clickSound = ClickSoundMode::Waiting;
    ShellRequest& shell = request.shell;
    shell.verb = "open";
    shell.target = line;
    shell.hostTarget = drives.ToHostPath(line, base);
    shell.workingFolder = FolderPart(line);
    if (!shell.workingFolder.empty()) {
      shell.hostWorkingFolder = drives.ToHostPath(shell.workingFolder, base);
    }
    shell.showState = kShowHidden;
    shell.trackRestore = button.restoreOnClose == -1;
    return request;
  }
  if (command == "*") {
    request.branch = LaunchBranch::NoAction;
    request.noActionSound = FirstExistingSound(NoActionSoundCandidates(source), drives);
    return request;
  }
  if (command.starts_with('$')) {
    request = MessageRequest(LaunchBranch::Message, MessageKind::Information,
                             Cp1252ToUtf8(DecodeMessageText(command.substr(1))));
    request.clickSound = ClickSoundMode::Waiting;
    return request;
  }
  const std::string lowerCommand = LowerCp1252(command);
  // Only a bare name opens a menu: "help.mnu" does, while "sub\help.mnu" is launched as a file.
  // The lower-cased name is what the package is searched for.
  if (lowerCommand.ends_with(".mnu") && command.find_first_of("/\\") == std::string::npos) {
    request.branch = LaunchBranch::OpenMenu;
    request.clickSound = ClickSoundMode::Waiting;
    request.menuName = lowerCommand;
    request.menuPresent = services.PackageHasEntry(lowerCommand);
    if (!request.menuPresent) {
      request.messageKind = MessageKind::Warning;
      request.messageText = "Could not find menu:\r" + Cp1252ToUtf8(lowerCommand);
    }
    return request;
  }
  if (command.empty()) {
    request.branch = LaunchBranch::Empty;
    request.clickSound = ClickSoundMode::Asynchronous;
    return request;
  }

  std::string arguments = ReplaceCurrentDrive(button.arguments, driveLetter);
  // A leading '%' stands for the source folder, so "%docs\a.pdf" with source "E:\m\" becomes
  // "E:\m\docs\a.pdf". Web and mailto targets keep their slashes; a file target starting with "\"
  // gets the source drive, e.g. "E:\x.pdf".
  std::string target = command.starts_with('%') ? source + command.substr(1) : command;
  const bool fileTarget = !IsWebText(lowerCommand) && !lowerCommand.starts_with("mailto");
  if (fileTarget) std::replace(target.begin(), target.end(), '/', '\\');
  if (target.starts_with('\\')) target = drivePrefix + target;

  std::string workingFolder;
  if (fileTarget) {
    // Folder targets (trailing "\") and existing files skip the search. The click sound plays
    // before searching, and clickPlayedForSearch passes that on so the caller knows it has already
    // played.
    if (!target.ends_with('\\') && !drives.FileExists(target, base)) {
      services.PlayClickSound(false);
      request.clickPlayedForSearch = true;
      target = SearchForTarget(target, source, drives, services, base);
    }
    workingFolder = FolderPart(target);
  }

  // The viewer check runs on the target after any search.
  if (button.requiresViewer == 1 && !CheckRequiredViewer(button, target, services)) {
    LaunchRequest noViewer = NoViewerRequest(button, target, context, services);
    noViewer.clickPlayedForSearch = request.clickPlayedForSearch;
    return noViewer;
  }

  // A program found for a web or index target is a host path.
  bool targetIsProgram = false;
  fs::path programFolder;
  std::string webAddress;
  fs::path hostDocument;
  if (IsWebText(target)) {
    // A web target replaces the button's arguments. When a browser is found it becomes the target
    // and the address its argument; otherwise the address itself is opened with no arguments.
    arguments = target;
    const std::string browser = services.FindBrowser(arguments);
    if (!browser.empty()) {
      target = browser;
      targetIsProgram = true;
      webAddress = WebAddressForBrowser(arguments);
      workingFolder.clear();
    } else {
      target = arguments;
      arguments.clear();
    }
  }
  // Only the ending "pdx" is tested, without a dot and without regard to case. A found program
  // runs from its own folder and receives the document as a host path.
  if (EndsWithNoCase(target, "pdx")) {
    arguments = target;
    const std::string program = services.FindAssociatedProgram(arguments);
    if (!program.empty()) {
      hostDocument = drives.ToHostPath(Unquoted(arguments), base);
      target = program;
      targetIsProgram = true;
      programFolder = fs::path(program).parent_path();
      workingFolder = programFolder.string();
    } else {
      target = arguments;
      arguments.clear();
    }
  }

  // Mail and folder targets never track restore.
  const bool noRestore = StartsWithNoCase(target, "mailto") || target.ends_with('\\');
  // Arguments are quoted unless the target is quoted or they start with "\", "/", a space or "-":
  // my file.txt becomes "my file.txt", while -x stays as it is.
  if (!arguments.empty() && !target.starts_with('"') &&
      std::string_view("\\/ -").find(arguments.front()) == std::string_view::npos) {
    arguments = '"' + arguments + '"';
  }

  request.branch = LaunchBranch::Shell;
  request.clickSound = ClickSoundMode::Waiting;
  ShellRequest& shell = request.shell;
  shell.verb = target.ends_with('\\') ? "explore" : "open";
  // maximizeLaunched values -1 and 1 both maximize the window.
  shell.showState = (button.maximizeLaunched == -1 || button.maximizeLaunched == 1) ? kShowMaximized
                                                                                    : kShowNormal;
  shell.trackRestore = button.restoreOnClose == -1 && !noRestore;
  shell.arguments = arguments;
  shell.hostArguments = HostArguments(arguments, drives);
  shell.workingFolder = workingFolder;
  // A found program is used as a host path as it stands, an address is passed as UTF-8 text and
  // flagged, and anything else is mapped from Windows form without its surrounding quotes.
  if (targetIsProgram) {
    shell.hostTarget = fs::path(target);
  } else if (IsWebText(target) || StartsWithNoCase(target, "mailto")) {
    shell.targetIsAddress = true;
    shell.hostTarget = fs::path(Cp1252ToUtf8(target));
  } else {
    shell.hostTarget = drives.ToHostPath(Unquoted(target), base);
  }
  // A program's own folder takes precedence over the target's folder part.
  if (!programFolder.empty()) {
    shell.hostWorkingFolder = programFolder;
  } else if (!workingFolder.empty()) {
    shell.hostWorkingFolder = drives.ToHostPath(workingFolder, base);
  }
  shell.webAddress = std::move(webAddress);
  shell.hostDocument = std::move(hostDocument);
  shell.target = std::move(target);
  return request;
}

LaunchRequest InterpretShellResult(const TZVButton& button, const ShellRequest& shell,
                                   ShellResult result, const LaunchContext& context,
                                   LaunchServices& services) {
  if (!result.ok && result.code == kShellFileNotFound) {
    // With the switch off, the MissingFile branch is returned without a message.
    if (!context.errorSwitches.reportMissingFile) {
      LaunchRequest request;
      request.branch = LaunchBranch::MissingFile;
      return request;
    }
    return MessageRequest(LaunchBranch::MissingFile, MessageKind::Information,
                          context.applicationTitle + " cannot find the specified file:\r\r" +
                              Cp1252ToUtf8(button.command));
  }
  if (!result.ok && result.code == kShellNoAssociation) {
    // A missing association is handled like a failed viewer requirement.
    return NoViewerRequest(button, shell.target, context, services);
  }
  LaunchRequest request;
  request.branch = LaunchBranch::ShellFinished;
  request.shell = shell;
  return request;
}

LaunchRequest NoViewerRequest(const TZVButton& button, std::string_view target,
                              const LaunchContext& context, LaunchServices& services) {
  const std::size_t dot = target.rfind('.');
  // The extension is what follows the last dot; with no dot it is everything after the first
  // character. "x.PDF" gives "pdf.mnu".
  std::string_view extension = dot != std::string_view::npos ? target.substr(dot + 1)
                               : target.empty()              ? target
                                                             : target.substr(1);
  const std::string menu = LowerCp1252(std::string(extension) + ".mnu");
  LaunchRequest request;
  request.branch = LaunchBranch::NoViewer;
  request.menuName = menu;
  request.menuPresent = services.PackageHasEntry(menu);
  // The warning is set only when no such menu exists and the switch is on; otherwise the caller
  // gets just the menu name and whether it is present.
  if (!request.menuPresent && context.errorSwitches.reportMissingViewer) {
    request.messageKind = MessageKind::Warning;
    request.messageText =
        "You do not appear to have a suitable viewer (or version) able to open the "
        "file:\r\n\r\n" +
        Cp1252ToUtf8(button.command);
  }
  return request;
}

bool CheckRequiredViewer(const TZVButton& button, std::string_view target,
                         LaunchServices& services) {
  // These defaults remain when the target is empty, no program is found, or the version info lacks
  // a name or a version; ViewerMatches then judges them.
  std::string name = "N/A";
  std::string version = "0";
  if (!target.empty()) {
    const std::string copy = FileNamePart(LowerCp1252(target));
    // Tests only the lower-cased file name part, and "htt" is enough to count as web text.
    const bool web = copy.starts_with("htt") || copy.starts_with("www") || copy.starts_with("ftp");
    const std::string program =
        web ? services.FindBrowser(copy) : services.FindAssociatedProgram(copy);
    if (!program.empty()) {
      const ProgramVersionInfo info = services.ProgramVersion(program);
      const std::string found =
          NormaliseViewerName(ProductText(info.productName), ProductText(info.fileDescription));
      if (!found.empty() && !info.version.empty()) {
        name = found;
        version = info.version;
      }
    }
  }
  return ViewerMatches(name, version, button.viewerName, button.viewerVersion,
                       button.viewerOrAbove == 1);
}

}  // namespace corvale::core
