#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shell.h"

// What the player window takes from the world outside it. The program fills it from the running
// process and the platform; tests point it at a package file of their own and record what the
// window asks for.
namespace corvale::player {

class MenuPreload;

// Sounds as the window plays them: disc files by host path, built-in sounds by number.
class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  virtual void PlayFile(const std::filesystem::path& hostPath, bool wait) = 0;
  // 1 start, 2 select, 3 click, 4 change, 5 exit; always asynchronous.
  virtual void PlayBuiltIn(int number) = 0;
};

using AskTextFunction = std::function<std::optional<std::string>(
    std::string_view caption, std::string_view prompt, std::string_view initial)>;
using ShellExecuteFunction = std::function<platform::LaunchResult(
    std::string_view verb, const std::string& target, const std::vector<std::string>& args,
    const std::string& workingFolder, platform::ShowState show)>;

struct PlayerEnvironment {
  // The file that carries the menu package (the running executable in the program).
  std::filesystem::path executablePath;
  // Root of the volume that is drive D:.
  std::filesystem::path volumeRoot;
  // Command-line arguments after the program name.
  std::vector<std::string> arguments;
  SoundOutput* sounds = nullptr;  // null: silent
  AskTextFunction askText;        // the source-drive prompt; empty: cancelled
  ShellExecuteFunction shellExecute;
  std::function<bool(pid_t)> processRunning;
  std::function<void()> endApplication;  // leaves the main loop
  MenuPreload* preload = nullptr;        // the start menu read ahead; null: read when needed
};

}  // namespace corvale::player
