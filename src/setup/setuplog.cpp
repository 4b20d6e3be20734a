/*
 * Writes the installer's log and reads one back for the uninstaller. SetupLog creates the log as a
 * fresh private temporary file; Line then appends and flushes each event, while LogCreatedFile and
 * LogCreatedFolder number the created items. ReadOwnLog refuses a link, a non-plain file, another
 * user's file or one others can write. It then splits the text with ReadLogLines and rejects it
 * when FindForeignLine finds a line the installer never writes. LookupLogValue finds values by
 * case-insensitive key.
 */
#include "setup/setuplog.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <istream>
#include <sstream>

namespace corvale::setup {

namespace {

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool StartsWithNoCase(std::string_view line, std::string_view key) {
  if (line.size() < key.size()) return false;
  return std::equal(key.begin(), key.end(), line.begin(),
                    [](char a, char b) { return Lower(a) == Lower(b); });
}

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// How the rest of a line after its start is checked: Whole wants nothing more, Text takes
// anything, Path wants an absolute path and only once, and Numbered wants an entry number that
// counts up.
enum class Form { Whole, Text, Path, Numbered };

struct LineForm {
  std::string_view start;
  Form form;
};

// Every line the installation writes begins with one of these.
constexpr LineForm kLineForms[] = {
    {"Setup start: ", Form::Text},
    {"Desktop directory detected as: ", Form::Text},
    {"Installation Path: ", Form::Path},
    {"Invalid installation path entered.", Form::Whole},
    {"Beginning folder creation", Form::Whole},
    {"Looking for Next Slash in ", Form::Text},
    {"Slash Location: ", Form::Text},
    {"Looking at folder: ", Form::Text},
    {"Creating folder: ", Form::Text},
    {"Created folder (", Form::Numbered},
    {"Beginning File Extraction, please wait...", Form::Whole},
    {"Created file (", Form::Numbered},
    {"File extraction complete.", Form::Whole},
    {"Created association: .mnu", Form::Whole},
    {"Setup End: ", Form::Text},
};

bool HasControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Control characters are the C0 bytes and DEL; bytes from 0x80 up, as in UTF-8 text, pass.
    return byte < 0x20 || byte == 0x7F;
  });
}

// "n): /path" as LogCreatedFile and LogCreatedFolder write it; 0 when it is not.
long EntryNumber(std::string_view rest) {
  std::size_t digits = 0;
  while (digits < rest.size() && std::isdigit(static_cast<unsigned char>(rest[digits]))) ++digits;
  // Up to nine digits keep the value within long. A leading zero or no digits gives 0, which no
  // Numbered check accepts; "12): /opt/a" gives 12.
  if (digits == 0 || digits > 9 || rest[0] == '0') return 0;
  if (!rest.substr(digits).starts_with("): /")) return 0;
  return std::stol(std::string(rest.substr(0, digits)));
}

// The line shown in a message: bounded, and nothing that moves the text about.
std::string Shown(std::string_view line) {
  constexpr std::size_t kShownLength = 80;
  std::string shown(line.substr(0, kShownLength));
  for (char& c : shown) {
    if (HasControlCharacter(std::string_view(&c, 1))) c = '?';
  }
  // Each control byte becomes "?", and text past 80 bytes is cut with "..." marking the cut.
  return line.size() > kShownLength ? shown + "..." : shown;
}

}  // namespace

bool SetupLog::OpenTemporary(const std::string& folder) {
  file_.reset();
  // The temporary folder is shared: a fixed name there could be another user's file or a link
  // laid for us to follow. mkostemps creates the file itself, exclusively and with mode 0600.
  std::string name = folder;
  if (name.empty() || name.back() != '/') name += '/';
  name += "setup-XXXXXX.log";
  constexpr int kSuffixLength = 4;  // ".log"
  // The six X's are replaced inside name, so name holds the real path once the call succeeds;
  // O_CLOEXEC keeps the descriptor out of programs started later.
  const int fd = mkostemps(name.data(), kSuffixLength, O_CLOEXEC);
  if (fd < 0) return false;
  file_.reset(fdopen(fd, "w"));
  if (file_ == nullptr) {
    // When fdopen fails, the descriptor is closed and the new file removed, so no empty log is
    // left and path_ is unchanged.
    close(fd);
    unlink(name.c_str());
    return false;
  }
  path_ = std::move(name);
  return true;
}

void SetupLog::Line(std::string_view text) {
  if (!file_) return;
  std::fwrite(text.data(), 1, text.size(), file_.get());
  std::fputc('\n', file_.get());
  std::fflush(file_.get());
  if (echo_) echo_(text);
}

void SetupLog::LogCreatedFile(const std::string& path) {
  createdFiles_.insert(path);
  // The path is recorded even when no log is open and Line writes nothing, so ListsCreatedFile
  // answers from memory, not from the file.
  Line("Created file (" + std::to_string(fileCounter_++) + "): " + path);
}

void SetupLog::LogCreatedFolder(const std::string& path) {
  Line("Created folder (" + std::to_string(folderCounter_++) + "): " + path);
}

void SetupLog::Close() { file_.reset(); }

std::optional<std::vector<std::string>> ReadLogLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return ReadLogLines(in);
}

std::optional<std::vector<std::string>> ReadLogLines(std::istream& in) {
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    // Only a CR just before the line end is dropped, and a last line without LF is still returned.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  if (in.bad()) return std::nullopt;
  return lines;
}

std::string FindForeignLine(const std::vector<std::string>& lines) {
  bool pathSeen = false;
  // Each form keeps its own last number, starting at 0, so the first numbered entry of each kind
  // must be 1 or more.
  std::array<long, std::size(kLineForms)> lastNumber{};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.empty()) continue;
    const auto form =
        std::find_if(std::begin(kLineForms), std::end(kLineForms),
                     [&](const LineForm& f) { return StartsWithNoCase(line, f.start); });
    bool written = form != std::end(kLineForms) && !HasControlCharacter(line);
    if (written) {
      const std::string_view rest = std::string_view(line).substr(form->start.size());
      switch (form->form) {
        case Form::Whole:
          written = rest.empty();
          break;
        case Form::Text:
          break;
        case Form::Path:
          // pathSeen is set by the first Installation Path line, so any second one is refused.
          written = rest.starts_with("/") && !pathSeen;
          pathSeen = true;
          break;
        case Form::Numbered: {
          long& last = lastNumber[static_cast<std::size_t>(form - std::begin(kLineForms))];
          const long number = EntryNumber(rest);
          // Numbers must rise but may skip: file entries 1 and 3 pass, and a following 2 is
          // refused because 2 is not above 3.
          written = number > last;
          last = std::max(last, number);
          break;
        }
      }
    }
    if (!written) return "line " + std::to_string(i + 1) + " (\"" + Shown(line) + "\")";
  }
  return {};
}

OwnLog ReadOwnLog(const std::string& path) {
  OwnLog log;
  // A link put in its place is not followed: the file itself must be this user's own.
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    log.why = "Could not open " + path + ": " + std::strerror(errno);
    return log;
  }
  // opened stays true even when the file is refused later, which tells a refusal apart from a file
  // that could not be opened.
  log.opened = true;
  struct stat status {};
  std::string text;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    log.why = path + " is not a plain file";
  } else if (status.st_uid != geteuid()) {
    log.why = path + " belongs to another user";
  } else if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    log.why = path + " can be changed by other users";
  } else {
    char buffer[4096];
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) != 0;) {
      if (got < 0) {
        if (errno == EINTR) continue;
        log.why = "Could not read " + path + ": " + std::strerror(errno);
        break;
      }
      text.append(buffer, static_cast<std::size_t>(got));
    }
  }
  close(fd);
  if (!log.why.empty()) return log;
  std::istringstream in(text);
  std::optional<std::vector<std::string>> lines = ReadLogLines(in);
  const std::string foreign = lines ? FindForeignLine(*lines) : std::string();
  if (!foreign.empty()) {
    // One foreign line refuses the whole log and leaves lines empty.
    log.why = path + " holds a line that Setup does not write, " + foreign;
  } else {
    log.lines = std::move(lines);
  }
  return log;
}

std::string LookupLogValue(const std::vector<std::string>& lines, std::string_view key) {
  for (const std::string& line : lines) {
    if (!StartsWithNoCase(line, key)) continue;
    // One character after the key, normally the space, is skipped, and min keeps the cut within a
    // line that ends at the key. With key "Installation Path:", the line "installation path:
    // /opt/a " gives "/opt/a".
    const std::size_t start = std::min(line.size(), key.size() + 1);
    return std::string(TrimBlanks(std::string_view(line).substr(start)));
  }
  return {};
}

// Lowercase keys still match the written lines because LookupLogValue ignores case, and the
// closing "):" keeps key 1 from matching entry 12.
std::string CreatedFileKey(int number) { return "created file (" + std::to_string(number) + "):"; }

std::string CreatedFolderKey(int number) {
  return "created folder (" + std::to_string(number) + "):";
}

}  // namespace corvale::setup
