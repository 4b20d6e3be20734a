#pragma once

#include <cstdio>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// setup.log: one line per event of the installation, flushed at once, so that an installation
// that stops halfway still lists everything it created. The uninstaller reads it back.
namespace corvale::setup {

class SetupLog {
 public:
  // Creates a new log of a name no other file has in folder ("setup-XXXXXX.log"), readable
  // only by its owner; a file or link already there is never opened. False when it cannot.
  bool OpenTemporary(const std::string& folder);
  bool IsOpen() const { return file_ != nullptr; }
  // The file OpenTemporary created.
  const std::string& path() const { return path_; }
  // Called with each line as it is written.
  void SetEcho(std::function<void(std::string_view)> echo) { echo_ = std::move(echo); }
  // Appends text as one line and flushes it.
  void Line(std::string_view text);
  // "Created file (n): path" and "Created folder (n): path", each with its own counter, which
  // starts at 1 and counts up for the whole run.
  void LogCreatedFile(const std::string& path);
  void LogCreatedFolder(const std::string& path);
  // Whether LogCreatedFile has listed path in this log.
  bool ListsCreatedFile(const std::string& path) const { return createdFiles_.contains(path); }
  void Close();

 private:
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
  std::string path_;
  std::function<void(std::string_view)> echo_;
  std::set<std::string> createdFiles_;
  int fileCounter_ = 1;
  int folderCounter_ = 1;
};

// The lines of a log file; nothing when it cannot be read.
std::optional<std::vector<std::string>> ReadLogLines(const std::string& path);
// The same from an open stream: lines end at LF, a CR before it is dropped.
std::optional<std::vector<std::string>> ReadLogLines(std::istream& in);

// Why lines are not a log the installer can have written: the first line of a form it never
// writes (letter case aside, as the lookups), a second "Installation Path:", or a numbered
// entry whose number does not count up from the one before of its kind; empty when they are.
// Gaps in the numbers are left to the lookups, which stop there.
std::string FindForeignLine(const std::vector<std::string>& lines);

// A log the uninstaller and a later installation may act on: a plain file (not a link) of this
// user that no other user can write, holding only lines the installer writes.
struct OwnLog {
  std::optional<std::vector<std::string>> lines;  // nothing when refused
  bool opened = false;                            // false: it could not be opened at all
  std::string why;                                // why it was refused, naming the file
};
OwnLog ReadOwnLog(const std::string& path);

// The value of the first line whose beginning equals key without regard to case: the rest of
// the line after the key and one further character, without surrounding blanks; empty when no
// line matches.
std::string LookupLogValue(const std::vector<std::string>& lines, std::string_view key);

// The keys the uninstaller looks up.
std::string CreatedFileKey(int number);
std::string CreatedFolderKey(int number);
inline constexpr std::string_view kInstallationPathKey = "Installation Path:";

}  // namespace corvale::setup
