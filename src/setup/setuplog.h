#pragma once

#include <cstdio>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// setup.log: one line per event of the installation, flushed at once, so that an installation
// that stops halfway still lists everything it created. The uninstaller reads it back.
namespace corvale::setup {

class SetupLog {
 public:
  // Creates (truncates) the log; false when it cannot be created.
  bool Open(const std::string& path);
  bool IsOpen() const { return file_ != nullptr; }
  // Appends text as one line and flushes it.
  void Line(std::string_view text);
  // "Created file (n): path" and "Created folder (n): path", each with its own counter, which
  // starts at 1 and counts up for the whole run.
  void LogCreatedFile(const std::string& path);
  void LogCreatedFolder(const std::string& path);
  void Close();

 private:
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
  int fileCounter_ = 1;
  int folderCounter_ = 1;
};

// The lines of a log file; nothing when it cannot be read.
std::optional<std::vector<std::string>> ReadLogLines(const std::string& path);
// The same from an open stream: lines end at LF, a CR before it is dropped.
std::optional<std::vector<std::string>> ReadLogLines(std::istream& in);

// The value of the first line whose beginning equals key without regard to case: the rest of
// the line after the key and one further character, without surrounding blanks; empty when no
// line matches.
std::string LookupLogValue(const std::vector<std::string>& lines, std::string_view key);

// The keys the uninstaller looks up.
std::string CreatedFileKey(int number);
std::string CreatedFolderKey(int number);
inline constexpr std::string_view kInstallationPathKey = "Installation Path:";

}  // namespace corvale::setup
