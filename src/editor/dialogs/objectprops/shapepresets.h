#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/formats/menu.h"

// Shape presets: a size and the seven shape values, kept in three ranges of at most 100, each
// range in a list file of 45-digit lines.
namespace corvale::editor {

inline constexpr int kPresetRanges = 3;
inline constexpr int kMaxPresets = 100;
inline constexpr std::size_t kPresetLineLength = 45;
inline constexpr const char* kPresetListHeader = "Autorun Corvale Shape Presets List";
inline constexpr std::array<const char*, kPresetRanges> kPresetRangeNames = {"Professional", "Home",
                                                                             "User"};
inline constexpr const char* kTooManyPresets =
    "Only 100 different presets are allowed for each range. You must delete presets before "
    "adding more.";
// A list file larger than this is read only this far: a hundred lines take under 5 KB.
inline constexpr std::size_t kMaxPresetListBytes = 1 << 20;

struct ShapePreset {
  int width = 0;
  int height = 0;
  core::ShapeParams shape;
  double fillOpacity = 1.0;
  double lineOpacity = 1.0;
  bool operator==(const ShapePreset&) const = default;
};

// The 45-digit line. A value wider than its field is written as the largest value it holds
// (999 for a size or rounding, 9 for the thickness); colour channels are cut to 0..255.
std::string FormatPresetLine(const ShapePreset& preset);
// Exactly 45 ASCII digits whose colour channels are at most 255; anything else is nothing.
std::optional<ShapePreset> ParsePresetLine(std::string_view line);

ShapePreset PresetOf(const core::TZVButton& object);
// The preset's size, seven values and the two opacity factors go into the object.
void ApplyPreset(const ShapePreset& preset, core::TZVButton& object);

// The lists a range starts with (range 1..3; the user range is empty).
std::vector<ShapePreset> BuiltInPresets(int range);

struct PresetListRead {
  bool found = false;     // the file exists and could be read
  bool hasLines = false;  // something follows the header
  std::vector<ShapePreset> presets;
  std::vector<int> skippedLines;  // line numbers (the header is line 1) that are no preset
  int linesBeyondLimit = 0;       // preset lines after the hundredth, not read
  bool truncated = false;         // the file is larger than kMaxPresetListBytes
  bool Damaged() const { return !skippedLines.empty() || linesBeyondLimit > 0 || truncated; }
};

// The file's text: the header (not checked), then one preset per line, LF or CR LF; empty
// lines are passed over.
PresetListRead ParsePresetList(std::string_view text);
PresetListRead ReadPresetList(const std::filesystem::path& file);
// What the author is told about a damaged list file; empty when it was read whole.
std::string PresetListReport(const std::filesystem::path& file, const PresetListRead& read);

// The header and every preset line, each ended by CR LF.
std::string FormatPresetList(const std::vector<ShapePreset>& presets);
// Makes the folder when missing and replaces the file through a temporary file beside it; on
// failure the old file stays and error says why.
bool SavePresetList(const std::filesystem::path& file, const std::vector<ShapePreset>& presets,
                    std::string* error);

// folder/favsN.lst
std::filesystem::path PresetListPath(const std::filesystem::path& folder, int range);
// "pss" beside the executable when its folder is writable, else $XDG_DATA_HOME/corvale/pss.
std::filesystem::path PresetsFolder(const std::filesystem::path& executable);

// One range as the dialog shows it: the built-in list, replaced by the list file when that
// holds at least one preset.
struct PresetRange {
  std::vector<ShapePreset> presets;
  PresetListRead read;
};
PresetRange LoadPresetRange(const std::filesystem::path& folder, int range);

}  // namespace corvale::editor
