/*
 * Converts shape presets to and from fixed-width lines of digits and keeps them in per-range list
 * files. A range is loaded from its built-in table (ranges 1 and 2 only) and then from its
 * favsN.lst file, whose presets win when it yields any. ParsePresetList skips the header and
 * checks the other lines with ParsePresetLine. SavePresetList writes through a temporary file
 * renamed over the list, and PresetListReport turns a damaged read into a message.
 */
#include "editor/dialogs/objectprops/shapepresets.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace corvale::editor {

namespace {

namespace fs = std::filesystem;

constexpr std::array<const char*, 11> kProfessional = {
    "250100312012085085085255255255232232232255255",
    "250100312012000051153255255255232232232255255",
    "250100312012000051153189218255255255255255255",
    "250100312012000051153000102204153204255255255",
    "250100312012153102000255204000255255153255255",
    "250100421012153000000255255255255255153255255",
    "250100112012212212212255255255232232232255255",
    "250100212012212212212255255255232232232255255",
    "250100112012153000000255255255232232232255255",
    "250100112012000051153255255255232232232255255",
    "250100512012204153000255255000255255255255255"};

constexpr std::array<const char*, 11> kHome = {"250100312014215122027181032026247205043255255",
                                               "250100312014196146035238142029245237172255255",
                                               "250100312014048100052051120055211223157255255",
                                               "250100312014075141189011106170200228242255255",
                                               "250100312010101000000207102101251209208255255",
                                               "250100312010207154000255207000254207154255255",
                                               "250100312010000101000154207154207253206255255",
                                               "250100312010000000154102102207209207250255255",
                                               "250100312010101000154155101207208154255255255",
                                               "250100312010000101101102207207208252249255255",
                                               "250100312010154101048255154048255153102255255"};

// The digits at [from, from + count) as a number; the caller has checked they are digits.
int Field(std::string_view line, std::size_t from, std::size_t count) {
  int value = 0;
  for (std::size_t i = from; i < from + count; ++i) value = value * 10 + (line[i] - '0');
  return value;
}

// Clamps value to 0..largest and zero-pads it to digits places: with 3 digits, 7 gives "007", 1200
// gives "999" and -4 gives "000". The buffer holds three digits plus the terminator.
void AppendField(std::string& line, int value, int digits, int largest) {
  char text[8];
  std::snprintf(text, sizeof text, "%0*d", digits, std::clamp(value, 0, largest));
  line += text;
}

// Writes the low byte first: 0x00336699 becomes red 153, green 102, blue 51, so "153102051"; the
// top byte is dropped.
void AppendColour(std::string& line, std::int32_t colour) {
  const auto value = static_cast<std::uint32_t>(colour);
  AppendField(line, static_cast<int>(value & 0xFF), 3, 255);
  AppendField(line, static_cast<int>((value >> 8) & 0xFF), 3, 255);
  AppendField(line, static_cast<int>((value >> 16) & 0xFF), 3, 255);
}

// Reads three three-digit groups in the order AppendColour wrote them and rebuilds the value low
// byte first; a group above 255, such as "300", makes the whole line invalid.
std::optional<std::int32_t> ColourField(std::string_view line, std::size_t from) {
  const int red = Field(line, from, 3);
  const int green = Field(line, from + 3, 3);
  const int blue = Field(line, from + 6, 3);
  if (red > 255 || green > 255 || blue > 255) return std::nullopt;
  return red | green << 8 | blue << 16;
}

// Each line must parse, as ParsePresetLine's result is dereferenced unchecked.
std::vector<ShapePreset> FromLines(const auto& lines) {
  std::vector<ShapePreset> presets;
  for (const char* line : lines) presets.push_back(*ParsePresetLine(line));
  return presets;
}

// Lists at most eight numbers and sums up the rest when the list holds more than nine; exactly
// nine are all listed. Twelve numbers give the first eight, then " and 4 more".
std::string LineList(const std::vector<int>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i == 8 && lines.size() > 9) {
      text += " and " + std::to_string(lines.size() - i) + " more";
      break;
    }
    if (i > 0) text += ", ";
    text += std::to_string(lines[i]);
  }
  return text;
}

}  // namespace

// Fields in order: width and height (3 digits, up to 999), shape type, line thickness and fill
// style (1 digit each), corner rounding (3 digits), three 9-digit colours, then six fixed digits,
// 45 characters in all. Opacities are not written.
std::string FormatPresetLine(const ShapePreset& preset) {
  std::string line;
  line.reserve(kPresetLineLength);
  AppendField(line, preset.width, 3, 999);
  AppendField(line, preset.height, 3, 999);
  AppendField(line, preset.shape.shapeType, 1, 9);
  AppendField(line, preset.shape.lineThickness, 1, 9);
  AppendField(line, preset.shape.fillStyle, 1, 9);
  AppendField(line, preset.shape.cornerRounding, 3, 999);
  AppendColour(line, preset.shape.lineColour);
  AppendColour(line, preset.shape.fillColour);
  AppendColour(line, preset.shape.gradientColour);
  line += "255255";
  return line;
}

// The length and all-digit checks come first, so Field and ColourField only see digits; the last
// six digits are otherwise ignored, and the opacities keep ShapePreset's starting values.
std::optional<ShapePreset> ParsePresetLine(std::string_view line) {
  if (line.size() != kPresetLineLength) return std::nullopt;
  if (!std::all_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  const auto line1 = ColourField(line, 12);
  const auto fill = ColourField(line, 21);
  const auto gradient = ColourField(line, 30);
  if (!line1 || !fill || !gradient) return std::nullopt;
  ShapePreset preset;
  preset.width = Field(line, 0, 3);
  preset.height = Field(line, 3, 3);
  preset.shape.shapeType = Field(line, 6, 1);
  preset.shape.lineThickness = Field(line, 7, 1);
  preset.shape.fillStyle = Field(line, 8, 1);
  preset.shape.cornerRounding = Field(line, 9, 3);
  preset.shape.lineColour = *line1;
  preset.shape.fillColour = *fill;
  preset.shape.gradientColour = *gradient;
  return preset;
}

// Only size and shape are taken; the opacities stay as ShapePreset starts them, though ApplyPreset
// copies them onto the object.
ShapePreset PresetOf(const core::TZVButton& object) {
  ShapePreset preset;
  preset.width = object.width;
  preset.height = object.height;
  preset.shape = object.shapeParams;
  return preset;
}

void ApplyPreset(const ShapePreset& preset, core::TZVButton& object) {
  object.shapeParams = preset.shape;
  object.fillOpacity = preset.fillOpacity;
  object.lineOpacity = preset.lineOpacity;
  object.width = preset.width;
  object.height = preset.height;
}

// Any range other than 1 or 2 has no built-in presets.
std::vector<ShapePreset> BuiltInPresets(int range) {
  if (range == 1) return FromLines(kProfessional);
  if (range == 2) return FromLines(kHome);
  return {};
}

// found is always set here. Lines are numbered from 1 counting the header and blank lines, so
// skippedLines match the file's lines. A last line without a newline is still read, and a CR
// before each newline is dropped.
PresetListRead ParsePresetList(std::string_view text) {
  PresetListRead read;
  read.found = true;
  if (text.size() > kMaxPresetListBytes) {
    text = text.substr(0, kMaxPresetListBytes);
    read.truncated = true;
  }
  int number = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (number == 1) continue;  // the header
    if (line.empty()) continue;
    read.hasLines = true;
    // The cap counts only accepted presets, so skipped lines do not use it up; once it is reached,
    // every later non-empty line is counted rather than parsed.
    if (static_cast<int>(read.presets.size()) >= kMaxPresets) {
      ++read.linesBeyondLimit;
      continue;
    }
    if (auto preset = ParsePresetLine(line)) {
      read.presets.push_back(*preset);
    } else {
      read.skippedLines.push_back(number);
    }
  }
  return read;
}

PresetListRead ReadPresetList(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A file that cannot be opened gives a default-constructed read, not the found flag
  // ParsePresetList sets.
  if (!in) return {};
  // One byte more than the limit is read so that ParsePresetList sees an over-long file and marks
  // it truncated.
  std::string text(kMaxPresetListBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return ParsePresetList(text);
}

std::string PresetListReport(const fs::path& file, const PresetListRead& read) {
  if (!read.Damaged()) return {};
  std::string text = "The shape preset list \"" + file.string() + "\" is damaged.";
  if (!read.skippedLines.empty()) {
    text += read.skippedLines.size() == 1 ? "\r\rThis line is no preset and was skipped: "
                                          : "\r\rThese lines are no presets and were skipped: ";
    text += LineList(read.skippedLines) + ".";
  }
  if (read.linesBeyondLimit > 0) {
    text += "\r\rOnly 100 presets are read; " + std::to_string(read.linesBeyondLimit) +
            " further line(s) were left out.";
  }
  if (read.truncated) text += "\r\rThe file is too large; only its beginning was read.";
  text += "\r\rWhen this range is saved, the old file is kept as \"" + file.filename().string() +
          ".bak\".";
  return text;
}

std::string FormatPresetList(const std::vector<ShapePreset>& presets) {
  std::string text = std::string(kPresetListHeader) + "\r\n";
  for (const ShapePreset& preset : presets) text += FormatPresetLine(preset) + "\r\n";
  return text;
}

bool SavePresetList(const fs::path& file, const std::vector<ShapePreset>& presets,
                    std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (ec) return fail("The folder \"" + file.parent_path().string() + "\" cannot be made.");
  // Writing to a sibling .tmp file first means a failed write leaves the existing list as it was.
  const fs::path temporary = file.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    const std::string text = FormatPresetList(presets);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Flushing first makes write errors show in the stream state checked next.
    out.flush();
    if (!out) {
      out.close();
      fs::remove(temporary, ec);
      return fail("The file \"" + file.string() + "\" cannot be written.");
    }
  }
  fs::rename(temporary, file, ec);
  if (ec) {
    fs::remove(temporary, ec);
    return fail("The file \"" + file.string() + "\" cannot be replaced.");
  }
  return true;
}

fs::path PresetListPath(const fs::path& folder, int range) {
  return folder / ("favs" + std::to_string(range) + ".lst");
}

// Uses the folder beside the executable when it is writable and searchable. Otherwise it uses
// XDG_DATA_HOME if absolute, else $HOME/.local/share, or /tmp/.local/share without HOME, each
// followed by corvale/pss. With a read-only install folder, no XDG_DATA_HOME and HOME=/home/u,
// this gives /home/u/.local/share/corvale/pss.
fs::path PresetsFolder(const fs::path& executable) {
  const fs::path beside = executable.parent_path();
  if (!beside.empty() && ::access(beside.c_str(), W_OK | X_OK) == 0) return beside / "pss";
  const char* data = std::getenv("XDG_DATA_HOME");
  fs::path base = data != nullptr && data[0] == '/' ? fs::path(data) : fs::path();
  if (base.empty()) {
    const char* home = std::getenv("HOME");
    base = fs::path(home != nullptr ? home : "/tmp") / ".local/share";
  }
  return base / "corvale" / "pss";
}

PresetRange LoadPresetRange(const fs::path& folder, int range) {
  PresetRange loaded;
  loaded.presets = BuiltInPresets(range);
  // The read is kept in every case, so a damaged file can be reported even when the built-in list
  // stays in use.
  loaded.read = ReadPresetList(PresetListPath(folder, range));
  // A file that holds no preset after its header leaves the built-in list in place.
  if (!loaded.read.presets.empty()) loaded.presets = loaded.read.presets;
  return loaded;
}

}  // namespace corvale::editor
