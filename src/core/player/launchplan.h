#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/formats/menu.h"
#include "core/foundation/prompter.h"
#include "core/player/drivemap.h"
#include "core/player/errorswitches.h"
#include "core/player/targetsearch.h"
#include "core/player/viewercheck.h"

// What a button's command does (the player's launch unit), as plain decisions. The window runs
// LaunchButton as:
//   request = InterpretCommand(button, context, services)
//   act on request.branch (below); for Shell: launch request.shell through the platform, pump
//   messages, PlayClickSound(request.clickSound), then
//   request = InterpretShellResult(button, request.shell, result, context, services)
//   and act on that.
// All texts taken from the menu are Windows-1252 bytes; message texts are UTF-8 ready for the
// Prompter, with "\r" line breaks; message captions are context.messageCaption.
namespace corvale::core {

// ShellExecute show states.
inline constexpr int kShowHidden = 0;
inline constexpr int kShowNormal = 1;
inline constexpr int kShowMaximized = 3;

// ShellExecute failure codes the player tells apart (the platform returns the same codes).
inline constexpr int kShellFileNotFound = 2;
inline constexpr int kShellNoAssociation = 31;

// The player's state a command needs.
struct LaunchContext {
  std::string programFolder;     // Windows form, ends in "\" (D:\ on the disc)
  std::string sourceFolder;      // Windows form, ends in "\"
  std::string currentMenuName;   // file name of the menu shown ("main.mnu")
  std::string messageCaption;    // caption of every message box (UTF-8)
  std::string applicationTitle;  // the menu's title as the task bar shows it now (UTF-8)
  int buttonIndex = 0;           // 1-based object index, for the click sound
  bool builtInSounds = false;    // the current menu's builtInSounds
  ErrorSwitches errorSwitches;
  // Relative paths in commands are taken against this host folder (the player's folder, where
  // the Windows process would have its current folder). Empty: the host form of programFolder.
  std::filesystem::path currentFolder;
};

// The player's services a command needs; the window implements them with the package and the
// platform. The search part (SearchObserver) drives TfrmSearchCls.
class LaunchServices : public SearchObserver {
 public:
  // The drive table every Windows-form path goes through.
  virtual const DriveTable& Drives() const = 0;
  // The package holds this menu (lowercased name).
  virtual bool PackageHasEntry(std::string_view name) = 0;
  // Plays the click sound now (mode: asynchronous or waiting) unless it played already for
  // this activation (clickPlayed). Called only before a missing-file search.
  virtual void PlayClickSound(bool asynchronous) = 0;
  // The program that opens web addresses: host path (UTF-8), empty when there is none.
  virtual std::string FindBrowser(std::string_view text) = 0;
  // The program associated with a file (Windows form; may be a bare file name, then only its
  // name counts): host path (UTF-8), empty when there is none.
  virtual std::string FindAssociatedProgram(std::string_view file) = 0;
  // Product name, file description and major.minor version of a program (host path).
  virtual ProgramVersionInfo ProgramVersion(const std::string& programHostPath) = 0;
};

enum class LaunchBranch {
  NoAction,       // "*": play noActionSound if not empty (waiting); no tail
  Message,        // "$": click sound (waiting), message (Information), tail
  OpenMenu,       // ".mnu": click sound (waiting); menuPresent: load menuName, clear busy, pump,
                  // menu change sound; else message (Warning). No tail either way.
  Empty,          // empty command: click sound (asynchronous), tail
  Shell,          // shell request in `shell`, then InterpretShellResult
  ShellFinished,  // after the shell: if shell.trackRestore keep the process and arm tmrARstr
                  // (300 ms); tail
  MissingFile,    // shell said file not found: message if any (Information); no tail
  NoViewer,       // menuPresent: load menuName and play its change sound; else message if any
                  // (Warning); no tail
};

enum class ClickSoundMode { None, Waiting, Asynchronous };

// One ShellExecuteEx call.
struct ShellRequest {
  std::string verb;                  // "open" or "explore"
  std::string target;                // the file as the rules left it (Windows form, an address, or
                                     // the program found for a web or index target, host form)
  std::filesystem::path hostTarget;  // what the platform opens: host path of a file, folder
                                     // or program; for an address the address (UTF-8)
  bool targetIsAddress = false;      // web or mail address: hostTarget is not a path
  std::string arguments;             // argument text (Windows-1252)
  std::vector<std::string> hostArguments;  // what the program gets: HostArguments(arguments)
  std::string workingFolder;  // Windows form ("" for none); a program's folder in host form
  std::filesystem::path hostWorkingFolder;  // empty for none
  int showState = kShowHidden;
  bool trackRestore = false;  // restoreOnClose -1 and not a mail or folder target
  // On Linux the program found for a web or index target is not simply started with the
  // argument text: a browser is reached through its own launcher (which may need more than
  // the address, a Flatpak's for one), an index file's program gets the file's host path.
  std::string webAddress;              // web target with a browser: the address (UTF-8),
                                       // "http://" put before a bare "www" address
  std::filesystem::path hostDocument;  // index target with its program: the file
};

struct LaunchRequest {
  LaunchBranch branch = LaunchBranch::Empty;
  // The click sound to play at the branch's point (for Shell: after the launch).
  ClickSoundMode clickSound = ClickSoundMode::None;
  // PlayClickSound already ran (waiting) before the missing-file search.
  bool clickPlayedForSearch = false;
  std::optional<std::filesystem::path> noActionSound;  // NoAction: host path when present
  std::string menuName;                    // OpenMenu / NoViewer: lowercased package name
  bool menuPresent = false;                // OpenMenu / NoViewer: the package holds menuName
  std::optional<MessageKind> messageKind;  // a message to show, with messageText
  std::string messageText;                 // UTF-8
  ShellRequest shell;                      // Shell / ShellFinished
};

// Replaces every "%CD%" by the drive letter (all occurrences, also at the very end).
std::string ReplaceCurrentDrive(std::string_view text, char driveLetter);

// Every byte B6 (pilcrow) becomes a carriage return.
std::string DecodeMessageText(std::string_view text);

// The command's meaning, steps up to the shell request. May search the disc for a missing
// target (through services) and play the click sound before that search.
LaunchRequest InterpretCommand(const TZVButton& button, const LaunchContext& context,
                               LaunchServices& services);

// The shell's answer: ok, or the failure code (2 file not found, 31 no association, other).
struct ShellResult {
  bool ok = false;
  int code = 0;
};
LaunchRequest InterpretShellResult(const TZVButton& button, const ShellRequest& shell,
                                   ShellResult result, const LaunchContext& context,
                                   LaunchServices& services);

// The no-viewer branch for a target: its extension menu, else the message (if reported).
LaunchRequest NoViewerRequest(const TZVButton& button, std::string_view target,
                              const LaunchContext& context, LaunchServices& services);

// The required-viewer check of a button for a target (Windows form; the target is not
// changed): finds the program (browser for web names, else the associated program), reads its
// name and version and compares them with the button's viewerName / viewerVersion.
bool CheckRequiredViewer(const TZVButton& button, std::string_view target,
                         LaunchServices& services);

}  // namespace corvale::core
