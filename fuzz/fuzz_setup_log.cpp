// Reads any bytes as the setup.log an uninstaller finds beside it: the lines, whether Setup can
// have written them, then the installation path and the numbered created files and folders,
// looked up the way the uninstaller does until the first number that is missing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "setup/setuplog.h"

namespace {

using namespace corvale::setup;

// The lines as the log reader must see them: split at LF, one CR before it dropped, and no
// empty line after a final LF.
std::vector<std::string> ExpectedLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A value found is trimmed and comes from a line that the key begins.
void CheckValue(const std::vector<std::string>& lines, const std::string& key,
                const std::string& value) {
  if (value.empty()) return;
  if (IsBlank(value.front()) || IsBlank(value.back())) std::abort();
  for (const std::string& line : lines) {
    if (line.size() > key.size() && line.find(value, key.size()) != std::string::npos) return;
  }
  std::abort();
}

// A log Setup can have written names only absolute paths, free of control characters.
void CheckWrittenPath(bool written, const std::string& value) {
  if (!written || value.empty()) return;
  if (value.front() != '/') std::abort();
  for (const char c : value) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) std::abort();
  }
}

// The numbered entries 1, 2, ... up to the first missing one; never more than the log has lines.
void ReadNumbered(const std::vector<std::string>& lines, bool written,
                  const std::function<std::string(int)>& keyFor) {
  for (int n = 1;; ++n) {
    if (static_cast<std::size_t>(n) > lines.size() + 1) std::abort();
    const std::string key = keyFor(n);
    const std::string value = LookupLogValue(lines, key);
    if (value.empty()) break;
    CheckValue(lines, key, value);
    CheckWrittenPath(written, value);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream in(text);
  const auto lines = ReadLogLines(in);
  // Text in memory always reads, and every line is kept.
  if (!lines || *lines != ExpectedLines(text)) std::abort();

  // A line found foreign is named by its number, which lies within the log.
  const std::string foreign = FindForeignLine(*lines);
  if (!foreign.empty()) {
    const std::size_t number = std::strtoul(foreign.c_str() + 5, nullptr, 10);
    if (!foreign.starts_with("line ") || number == 0 || number > lines->size()) std::abort();
  }
  const bool written = foreign.empty();

  const std::string destination = LookupLogValue(*lines, kInstallationPathKey);
  CheckValue(*lines, std::string(kInstallationPathKey), destination);
  CheckWrittenPath(written, destination);
  ReadNumbered(*lines, written, CreatedFileKey);
  ReadNumbered(*lines, written, CreatedFolderKey);
  return 0;
}
