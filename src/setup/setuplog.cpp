#include "setup/setuplog.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <istream>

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

}  // namespace

bool SetupLog::OpenTemporary(const std::string& folder) {
  file_.reset();
  // The temporary folder is shared: a fixed name there could be another user's file or a link
  // laid for us to follow. mkostemps creates the file itself, exclusively and with mode 0600.
  std::string name = folder;
  if (name.empty() || name.back() != '/') name += '/';
  name += "setup-XXXXXX.log";
  constexpr int kSuffixLength = 4;  // ".log"
  const int fd = mkostemps(name.data(), kSuffixLength, O_CLOEXEC);
  if (fd < 0) return false;
  file_.reset(fdopen(fd, "w"));
  if (file_ == nullptr) {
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
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  if (in.bad()) return std::nullopt;
  return lines;
}

std::string LookupLogValue(const std::vector<std::string>& lines, std::string_view key) {
  for (const std::string& line : lines) {
    if (!StartsWithNoCase(line, key)) continue;
    const std::size_t start = std::min(line.size(), key.size() + 1);
    return std::string(TrimBlanks(std::string_view(line).substr(start)));
  }
  return {};
}

std::string CreatedFileKey(int number) { return "created file (" + std::to_string(number) + "):"; }

std::string CreatedFolderKey(int number) {
  return "created folder (" + std::to_string(number) + "):";
}

}  // namespace corvale::setup
