#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

// The desktop the platform tests run in: a temporary HOME with its own XDG folders, desktop
// entries and mimeapps.list, made by main() before Qt or GIO look at the environment (GIO reads
// the XDG folders once per process).
namespace corvale::testing {

struct Sandbox {
  std::filesystem::path root;
  std::filesystem::path bin;   // the handler scripts the desktop entries run
  std::filesystem::path logs;  // each handler appends "working folder|arg|arg..." to <name>.log
};

// Made once, removed when the test program ends.
const Sandbox& PlatformSandbox();
void CreatePlatformSandbox();
void RemovePlatformSandbox();

// The lines a handler has logged so far.
std::string HandlerLog(const std::string& handler);

// Polls until done() or the time runs out; returns done().
bool WaitFor(const std::function<bool()>& done,
             std::chrono::milliseconds limit = std::chrono::seconds(10));

// A fresh, empty folder under the sandbox.
std::filesystem::path FreshFolder(const std::string& name);

// Writes text to a file; executable adds the execute bits.
void WriteFile(const std::filesystem::path& path, const std::string& text, bool executable = false);
std::string ReadFile(const std::filesystem::path& path);

}  // namespace corvale::testing
