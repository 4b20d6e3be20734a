/*
 * Reads and writes the editor's settings as text, one value per CR LF line in a fixed order;
 * FormatSettings and ParseSettings must keep the same field order. Parsing starts from the
 * defaults and stops at the first missing or unconvertible line, so a shorter file keeps the
 * defaults for the remaining fields. LoadSettings then replaces a menu folder that holds no file
 * with the defaults' folder. SaveSettings writes a ".new" file and renames it over the settings
 * file, and SettingsFilePath places that file beside the executable or in the XDG config folder.
 */
#include "editor/document/settings.h"

#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <istream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/executable.h"

namespace corvale::editor {
namespace {

constexpr const char* kLineEnd = "\r\n";

// Flags are written as -1 and 0, and TextToBool reads any non-zero number back as true.
std::string FlagText(bool value) { return value ? "-1" : "0"; }

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// The file's lines without their CR LF; text after the last line end counts as a line.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Dropping the CR lets both CR LF and LF-only files parse.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Takes the values in file order and stops at the first line that is missing or does not
// convert; every later value keeps its default.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : lines_(SplitLines(text)) {}

  bool Int(std::int32_t& value) {
    // Once a read fails, every later read fails too, so linesRead stops at the first bad line.
    if (failed_ || next_ >= lines_.size()) return Fail();
    const auto parsed = TextToInt(lines_[next_]);
    if (!parsed) return Fail();
    value = *parsed;
    ++next_;
    return true;
  }
  bool Bool(bool& value) {
    if (failed_ || next_ >= lines_.size()) return Fail();
    const auto parsed = TextToBool(lines_[next_]);
    if (!parsed) return Fail();
    value = *parsed;
    ++next_;
    return true;
  }
  bool Text(std::string& value) {
    if (failed_ || next_ >= lines_.size()) return Fail();
    // Any present line is taken as text, including an empty one; only a missing line fails.
    value = std::string(lines_[next_]);
    ++next_;
    return true;
  }
  int LinesRead() const { return static_cast<int>(next_); }

 private:
  bool Fail() {
    failed_ = true;
    return false;
  }
  std::vector<std::string_view> lines_;
  std::size_t next_ = 0;
  bool failed_ = false;
};

// Whether the folder holds a file (hidden files and folders do not count).
bool HoldsAFile(const std::string& folder) {
  std::error_code ec;
  for (std::filesystem::directory_iterator entry(folder, ec), end; !ec && entry != end;
       entry.increment(ec)) {
    // A folder that is missing or cannot be listed yields false, and so does an empty folder path.
    if (!entry->path().filename().string().starts_with('.') && entry->is_regular_file(ec)) {
      return true;
    }
  }
  return false;
}

// A menu folder that is gone or holds no file any more falls back to the defaults' one.
void KeepExistingMenuFolder(EditorSettings& settings, const EditorSettings& defaults) {
  if (!HoldsAFile(settings.menuFolder)) settings.menuFolder = defaults.menuFolder;
}

}  // namespace

EditorSettings DefaultSettings(const std::string& programFolder, int screenWidth,
                               int screenHeight) {
  EditorSettings settings;
  for (int i = 0; i < kCustomColourCount; ++i) {
    // The greys (6 - i) x 42.5, truncated, in red, green and blue alike.
    const auto grey = static_cast<std::int32_t>((6 - i) * 42.5);
    settings.customColours[static_cast<std::size_t>(i)] = grey + grey * 256 + grey * 65536;
  }
  settings.menuFolder = programFolder;
  settings.lastImageFolder = programFolder;
  settings.propertiesBounds.width = 640;
  settings.propertiesBounds.height = 360;
  // The box is centred on the screen; on a screen narrower than 640 the left edge is negative.
  settings.propertiesBounds.left = (screenWidth - 640) / 2;
  settings.propertiesBounds.top = (screenHeight - 360) / 2;
  return settings;
}

std::string FormatSettings(const EditorSettings& s) {
  std::string text;
  auto line = [&text](const std::string& value) { text += value + kLineEnd; };
  for (std::int32_t colour : s.customColours) line(std::to_string(colour));
  line(FlagText(s.showToolTips));
  line(s.menuFolder);
  line(s.lastImageFolder);
  for (std::int32_t tip : s.tipDismissed) line(std::to_string(tip));
  line(FlagText(s.autoPlaceButtons));
  line(FlagText(s.reservedFlag));
  line(std::to_string(s.propertiesBounds.left));
  line(std::to_string(s.propertiesBounds.top));
  line(std::to_string(s.propertiesBounds.width));
  line(std::to_string(s.propertiesBounds.height));
  line(FlagText(s.standardToolbar));
  line(FlagText(s.formattingToolbar));
  line(FlagText(s.objectToolbar));
  line(FlagText(s.snapToGrid));
  line(std::to_string(s.gridSize));
  line(std::to_string(s.colourPaletteIndex));
  // One extra empty line ends the file; ParseSettings never reads it.
  text += kLineEnd;
  return text;
}

SettingsParse ParseSettings(std::string_view text, const EditorSettings& defaults) {
  SettingsParse result{defaults, 0};
  EditorSettings& s = result.settings;
  LineReader in(text);
  bool ok = true;
  // ok && short-circuits, so after a failure no further values are read and those fields keep
  // their defaults.
  for (std::int32_t& colour : s.customColours) ok = ok && in.Int(colour);
  ok = ok && in.Bool(s.showToolTips) && in.Text(s.menuFolder) && in.Text(s.lastImageFolder);
  for (std::int32_t& tip : s.tipDismissed) ok = ok && in.Int(tip);
  ok = ok && in.Bool(s.autoPlaceButtons) && in.Bool(s.reservedFlag) &&
       in.Int(s.propertiesBounds.left) && in.Int(s.propertiesBounds.top) &&
       in.Int(s.propertiesBounds.width) && in.Int(s.propertiesBounds.height) &&
       in.Bool(s.standardToolbar) && in.Bool(s.formattingToolbar) && in.Bool(s.objectToolbar) &&
       in.Bool(s.snapToGrid) && in.Int(s.gridSize) && in.Int(s.colourPaletteIndex);
  result.linesRead = in.LinesRead();
  return result;
}

SettingsLoad LoadSettings(const std::filesystem::path& file, const EditorSettings& defaults) {
  std::ifstream in(file, std::ios::binary);
  // An existing file loads with loaded true even when empty (linesRead 0). A file that cannot be
  // opened gives the defaults with loaded false.
  if (in) return LoadSettings(in, defaults);
  SettingsLoad load{defaults, false, 0};
  KeepExistingMenuFolder(load.settings, defaults);
  return load;
}

SettingsLoad LoadSettings(std::istream& in, const EditorSettings& defaults) {
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const SettingsParse parse = ParseSettings(text, defaults);
  SettingsLoad load{parse.settings, true, parse.linesRead};
  KeepExistingMenuFolder(load.settings, defaults);
  return load;
}

bool SaveSettings(const std::filesystem::path& file, const EditorSettings& settings) {
  std::error_code ec;
  // Errors in creating the folder are ignored; opening the temporary file below then fails
  // instead.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::path temp = file;
  temp += ".new";
  const std::string text = FormatSettings(settings);
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    // Until the rename, the existing settings file stays untouched, so a failed write leaves it as
    // it was and the partial ".new" is removed.
    if (!out) return false;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) {
      out.close();
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

std::optional<std::int32_t> TextToInt(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  // Both "$" and "0x" mark hexadecimal, so "$10" and "0x10" both give 16.
  if (!text.empty() && text.front() == '$') {
    base = 16;
    text.remove_prefix(1);
  } else if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;
  std::int64_t magnitude = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
  // from_chars accepts a sign of its own, so a second sign such as "--5" gives a negative
  // magnitude and is rejected.
  if (ec != std::errc() || end != text.data() + text.size() || magnitude < 0) return std::nullopt;
  const std::int64_t value = negative ? -magnitude : magnitude;
  // Example: "$FFFFFFFF" gives -1 and "0x80000000" gives INT32_MIN.
  if (base == 16 && !negative && magnitude <= 0xFFFFFFFFLL) {
    // Hex text names the 32 bits themselves, as the platform's conversion does.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
  }
  // Decimal text outside 32 bits fails, as does negative hex beyond it; "-$80000000" still gives
  // INT32_MIN.
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::optional<bool> TextToBool(std::string_view text) {
  // Integers are tried first: "0" is false, and "-1" or any other non-zero value is true.
  if (const auto number = TextToInt(text)) return *number != 0;
  const std::string lower = Lower(text);
  if (lower == "true") return true;
  if (lower == "false") return false;
  // A decimal fraction is a number too: non-zero is true.
  if (!lower.empty() && lower.find_first_not_of("+-0123456789.eE") == std::string::npos) {
    char* end = nullptr;
    const std::string copy(text);
    const double value = std::strtod(copy.c_str(), &end);
    if (end == copy.c_str() + copy.size()) return value != 0.0;
  }
  return std::nullopt;
}

// A grid size of 0 or below falls back to kDefaultGridSize.
int GridStep(int gridSize) { return gridSize > 0 ? gridSize : kDefaultGridSize; }

bool IsGridItem(int gridSize) { return gridSize >= kMinGridItem && gridSize <= kMaxGridItem; }

bool IsWritableFolder(const std::filesystem::path& folder) {
  const QFileInfo info(QString::fromStdString(folder.string()));
  return info.isDir() && info.isWritable();
}

std::filesystem::path XdgFolder(const char* name, const char* homeFallback) {
  const char* value = std::getenv(name);
  // Only an absolute XDG value is used; otherwise $HOME (or "/" when unset) plus the fallback.
  if (value != nullptr && value[0] == '/') return value;
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home != nullptr ? home : "/") / homeFallback;
}

std::string ProgramFolder(const std::filesystem::path& executable) {
  // The trailing '/' lets a file name be appended directly, as folder + name.
  return executable.parent_path().string() + "/";
}

std::filesystem::path SettingsFilePath(const std::filesystem::path& executable) {
  const std::string name = executable.filename().string() + ".ini";
  const std::filesystem::path folder = executable.parent_path();
  // The settings go beside the executable, named after it plus ".ini", when that folder is
  // writable; otherwise they go in corvale under the XDG config folder.
  if (IsWritableFolder(folder)) return folder / name;
  return XdgFolder("XDG_CONFIG_HOME", ".config") / "corvale" / name;
}

std::filesystem::path SettingsFilePath() { return SettingsFilePath(platform::ExecutablePath()); }

}  // namespace corvale::editor
