#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

// The editor's settings file: 37 values, one per CR LF line, then one empty line.
namespace corvale::editor {

inline constexpr int kSettingsLines = 37;
inline constexpr int kCustomColourCount = 7;
inline constexpr int kTipCount = 15;
inline constexpr int kDefaultGridSize = 6;
inline constexpr int kMinGridItem = 2;  // the Grid Size items run from 2 to 8
inline constexpr int kMaxGridItem = 8;

struct PropertiesBounds {
  int left = 0;
  int top = 0;
  int width = 640;
  int height = 360;
  bool operator==(const PropertiesBounds&) const = default;
};

struct EditorSettings {
  std::array<std::int32_t, kCustomColourCount> customColours{};
  bool showToolTips = true;
  std::string menuFolder;       // host folder, ends in '/'
  std::string lastImageFolder;  // likewise
  std::array<std::int32_t, kTipCount> tipDismissed{};
  bool autoPlaceButtons = false;
  bool reservedFlag = true;  // only carried from file to file
  PropertiesBounds propertiesBounds;
  bool standardToolbar = true;
  bool formattingToolbar = true;
  bool objectToolbar = true;  // "Button Toolbar" in the window, "Object Toolbar" in the View menu
  bool snapToGrid = true;
  int gridSize = kDefaultGridSize;  // kept as read, also outside 2..8
  int colourPaletteIndex = 0;
  bool operator==(const EditorSettings&) const = default;
};

// The values used when there is no settings file. programFolder ends in '/'; the properties
// dialog is centred on a screen of the given size.
EditorSettings DefaultSettings(const std::string& programFolder, int screenWidth, int screenHeight);

// The file's text: 37 lines ended by CR LF and one empty line; flags "-1"/"0".
std::string FormatSettings(const EditorSettings& settings);

struct SettingsParse {
  EditorSettings settings;
  int linesRead = 0;  // values taken from the text; the rest keep their defaults
};
// Reads values in file order until the text ends or a line does not convert; the values from
// that line on keep those of defaults.
SettingsParse ParseSettings(std::string_view text, const EditorSettings& defaults);

struct SettingsLoad {
  EditorSettings settings;
  bool fileFound = false;
  int linesRead = 0;
};
// LoadSettings: defaults when the file is missing, else ParseSettings; then a menuFolder that
// is not an existing folder becomes programFolder (the defaults' menuFolder).
SettingsLoad LoadSettings(const std::filesystem::path& file, const EditorSettings& defaults);
// The same for a file already open: its bytes are the settings text.
SettingsLoad LoadSettings(std::istream& in, const EditorSettings& defaults);
// Replaces the file through a temporary file beside it; false (and the old file kept) on failure.
bool SaveSettings(const std::filesystem::path& file, const EditorSettings& settings);

// The platform's text conversions the file is read back with. Integers: optional sign, decimal
// digits, or hex after "$" or "0x"; booleans: an integer (non-zero true) or true/false in any case.
std::optional<std::int32_t> TextToInt(std::string_view text);
std::optional<bool> TextToBool(std::string_view text);

// The step the grid uses for a stored gridSize: the value itself when positive, else the default.
int GridStep(int gridSize);
// Whether a Grid Size item (2..8) carries the check mark for this gridSize.
bool IsGridItem(int gridSize);

// Files the editor keeps beside its executable: there when that folder is writable, else under
// the XDG folder. Settings: <exe folder>/<exe name>.ini or $XDG_CONFIG_HOME/corvale/<exe name>.ini.
std::filesystem::path SettingsFilePath(const std::filesystem::path& executable);
// The running editor's settings file.
std::filesystem::path SettingsFilePath();
// The executable's folder with a trailing '/'.
std::string ProgramFolder(const std::filesystem::path& executable);

// True when files can be created in folder.
bool IsWritableFolder(const std::filesystem::path& folder);
// $name when set and absolute, else $HOME/fallback (the XDG base-directory rule).
std::filesystem::path XdgFolder(const char* name, const char* homeFallback);

}  // namespace corvale::editor
