#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

// Starting programs and opening documents, folders, web and mail addresses, keeping the
// started process so the menu can come back when it ends.
namespace corvale::platform {

// The show states a button asks for. Programs started directly and through desktop entries
// cannot be told how to show their window, so these are passed along only as a wish.
enum class ShowState { Hidden = 0, Normal = 1, Maximized = 3 };

// Codes as the shell reports them; 0 is success.
inline constexpr int kLaunchOk = 0;
inline constexpr int kLaunchFileNotFound = 2;    // the target does not exist
inline constexpr int kLaunchPathNotFound = 3;    // the working folder does not exist
inline constexpr int kLaunchAccessDenied = 5;    // a program that may not be run
inline constexpr int kLaunchFailed = 8;          // the program or application could not start
inline constexpr int kLaunchNoAssociation = 31;  // no application opens this kind of file

struct LaunchResult {
  int code = kLaunchFailed;
  pid_t pid = 0;  // the kept process; 0 when the launch gave none (or failed)
  bool ok() const { return code == kLaunchOk; }
};

// verb "open" or "explore"; target a host path (or file: address) or a web/mail address;
// args the program's arguments, already split (a document's application gets the document
// only); workingFolder a host folder or empty (keep ours).
// - a program file (ELF or "#!" script, told by its first bytes: discs written on Windows mark
//   every file executable; or a ".sh" file) starts directly, no shell, in workingFolder, with
//   args as they are. Discs and sticks often carry no execute rights: without the right an ELF
//   program starts through the dynamic loader it names, a script through its interpreter, a
//   ".sh" file without "#!" through /bin/sh; an ELF program no loader here can run is refused
//   (kLaunchAccessDenied);
// - a folder ("explore", or any folder) opens with the default application of inode/directory;
// - a document opens with the default application of its MIME type; a file: address with a
//   place in the page ("#topic") goes whole to that application (the handler of
//   x-scheme-handler/file when the type has none) when it takes addresses, else the page alone;
// - an address opens with the default handler of x-scheme-handler/<scheme>.
LaunchResult ShellExecute(std::string_view verb, const std::string& target,
                          const std::vector<std::string>& args, const std::string& workingFolder,
                          ShowState show);

// Whether a kept process still runs. Our own children are reaped without blocking; for any
// other process id the answer is whether it exists. pid 0 is never running.
bool ProcessRunning(pid_t pid);

}  // namespace corvale::platform
