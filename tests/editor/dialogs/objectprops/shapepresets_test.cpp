/*
 * Checks the shape preset text format at three levels. Single lines are fixed-width runs of digits
 * that parse into a ShapePreset and format back to the same text. Lists are a header followed by
 * one preset per line, read leniently with a record of what was dropped. A range comes from its
 * list file or falls back to the built-in presets, and a range is saved back to its file. The last
 * test covers where the presets folder is placed.
 */
#include "editor/dialogs/objectprops/shapepresets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_files.h"

namespace corvale::editor {
namespace {

namespace fs = std::filesystem;

// Makes the parent folders first; binary mode keeps the \r\n in the text from being translated.
void WriteText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// Reads the bytes exactly as stored, so tests can compare line ends and headers byte for byte.
std::string ReadText(const fs::path& file) {
  const auto bytes = testing::FileBytes(file);
  return std::string(bytes.begin(), bytes.end());
}

// The first built-in line of range 1, 45 digits long, whose field values the next test spells out.
constexpr const char* kFirstProfessional = "250100312012085085085255255255232232232255255";

// The fields come in order: width and height of three digits each; shape, thickness and fill style
// of one digit each; three digits of rounding; then line, fill and gradient colours as three-digit
// red, green and blue. Red lands in the low byte, so 085 085 085 gives 85 | 85 << 8 | 85 << 16.
// The two trailing 255 fields read as opacity 1.0.
TEST(PresetLineTest, TheFirstProfessionalPresetReadsAsDesigned) {
  const auto preset = ParsePresetLine(kFirstProfessional);
  ASSERT_TRUE(preset.has_value());
  EXPECT_EQ(preset->width, 250);
  EXPECT_EQ(preset->height, 100);
  EXPECT_EQ(preset->shape.shapeType, 3);
  EXPECT_EQ(preset->shape.lineThickness, 1);
  EXPECT_EQ(preset->shape.fillStyle, 2);
  EXPECT_EQ(preset->shape.cornerRounding, 12);
  EXPECT_EQ(preset->shape.lineColour, 85 | 85 << 8 | 85 << 16);
  EXPECT_EQ(preset->shape.fillColour, 0xFFFFFF);
  EXPECT_EQ(preset->shape.gradientColour, 232 | 232 << 8 | 232 << 16);
  EXPECT_EQ(preset->fillOpacity, 1.0);
  EXPECT_EQ(preset->lineOpacity, 1.0);
}

// Ranges 1 and 2 hold eleven built-ins each, and every one must survive format then parse
// unchanged at the fixed line length; range 3 has no built-ins at all.
TEST(PresetLineTest, EveryBuiltInLineWritesBackAsItWasGiven) {
  for (int range = 1; range <= 2; ++range) {
    const auto presets = BuiltInPresets(range);
    ASSERT_EQ(presets.size(), 11u) << range;
    for (const ShapePreset& preset : presets) {
      const std::string line = FormatPresetLine(preset);
      EXPECT_EQ(line.size(), kPresetLineLength);
      EXPECT_EQ(ParsePresetLine(line), preset) << line;
    }
  }
  EXPECT_EQ(FormatPresetLine(BuiltInPresets(1).front()), kFirstProfessional);
  EXPECT_TRUE(BuiltInPresets(3).empty());
}

struct LineCase {
  const char* name;
  ShapePreset preset;
  const char* line;
};

// Colours are split red first, so 0x030201 is written as 001002003. Presets built from size and
// shape alone still end in 255255, their default full opacity.
TEST(PresetLineTest, FieldsAreZeroPaddedAndValuesBeyondTheirFieldAreCut) {
  const core::ShapeParams rounded{3, 1, 0x030201, 2, 0x0000FF, 0xFF0000, 12};
  // Too large values become all nines: 1200 and 5000 give 999 each, and thickness 12 gives 9,
  // while rounding 150 fits its three digits. Negative width and rounding become zeros.
  const LineCase cases[] = {
      {"250 x 100", {250, 100, rounded}, "250100312012001002003255000000000000255255255"},
      {"42 wide", {42, 7, rounded}, "042007312012001002003255000000000000255255255"},
      {"too large",
       {1200, 5000, {3, 12, 0, 1, 0, 0, 150}},
       "999999391150000000000000000000000000000255255"},
      {"negative",
       {-5, 0, {1, 0, 0, 0, 0, 0, -3}},
       "000000100000000000000000000000000000000255255"},
  };
  for (const LineCase& c : cases) EXPECT_EQ(FormatPresetLine(c.preset), c.line) << c.name;
}

// Every refused line fails a different check. Length catches the short and long cases, digits
// catch the letter and blank, and the range check catches the 256 channel. The non-ASCII case is
// 45 bytes long, so only the character check turns it down.
TEST(PresetLineTest, LinesThatAreNoPresetAreRefused) {
  const std::string good = kFirstProfessional;
  const std::string cases[] = {
      "",
      good.substr(0, 44),                               // short
      good + "0",                                       // long
      "25010031201208508508525525525523223223225525x",  // a letter
      "2501003120120850850852552552552322322322552 5",  // a blank
      "250100312012085085085256255255232232232255255",  // a channel above 255
      "250100312012085085085255255255232232232\xC3\xA9"
      "2552",  // not ASCII
  };
  for (const std::string& line : cases) EXPECT_FALSE(ParsePresetLine(line).has_value()) << line;
  EXPECT_TRUE(ParsePresetLine(good).has_value());
}

TEST(PresetListTest, ReadingKeepsTheValidLinesAndNamesTheOthers) {
  const std::string header = std::string(kPresetListHeader) + "\r\n";
  const std::string good = std::string(kFirstProfessional) + "\r\n";
  std::string many = header;
  // 300 valid lines: only 100 are kept and the other 200 are counted in linesBeyondLimit.
  for (int i = 0; i < 300; ++i) many += good;
  struct Case {
    const char* name;
    std::string text;
    std::size_t presets;
    std::vector<int> skipped;
    int beyond;
  };
  const Case cases[] = {
      {"header only", header, 0, {}, 0},
      {"one line", header + good, 1, {}, 0},
      {"LF lines, no end", header + good + kFirstProfessional, 2, {}, 0},
      {"short line and letters", header + good + "123\r\n" + "abc\r\n" + good, 2, {3, 4}, 0},
      {"bytes beyond ASCII", header + "\xFF\xFE\x01\r\n" + good, 1, {2}, 0},
      {"300 lines", many, 100, {}, 200},
      {"empty lines pass", header + "\r\n\r\n" + good, 1, {}, 0},
      {"foreign file", std::string("PK\x03\x04 binary\n\x00\x01\x02", 14), 0, {2}, 0},
  };
  for (const Case& c : cases) {
    const PresetListRead read = ParsePresetList(c.text);
    EXPECT_EQ(read.presets.size(), c.presets) << c.name;
    EXPECT_EQ(read.skippedLines, c.skipped) << c.name;
    EXPECT_EQ(read.linesBeyondLimit, c.beyond) << c.name;
    // Damaged is true exactly when any line was skipped or any lay beyond the limit.
    EXPECT_EQ(read.Damaged(), !c.skipped.empty() || c.beyond > 0) << c.name;
  }
}

// A report names the quoted file, the skipped line numbers, the count of further lines and the
// backup file beside it; a clean read gives an empty report.
TEST(PresetListTest, TheReportNamesTheFileTheSkippedLinesAndTheBackup) {
  PresetListRead read;
  read.skippedLines = {3, 4};
  read.linesBeyondLimit = 200;
  const std::string text = PresetListReport("/x/pss/favs3.lst", read);
  EXPECT_NE(text.find("\"/x/pss/favs3.lst\""), std::string::npos) << text;
  EXPECT_NE(text.find("skipped: 3, 4."), std::string::npos) << text;
  EXPECT_NE(text.find("200 further"), std::string::npos) << text;
  EXPECT_NE(text.find("favs3.lst.bak"), std::string::npos) << text;
  EXPECT_TRUE(PresetListReport("/x/pss/favs3.lst", PresetListRead{}).empty());
}

// A file overrides the built-ins only if at least one line parses. A missing file and a
// header-only file both leave the built-in list in place.
TEST(PresetListTest, AFileReplacesTheBuiltInListOnlyWhenItHoldsAPreset) {
  testing::ScratchFolder folder;
  const fs::path pss = folder.path() / "pss";
  const std::string header = std::string(kPresetListHeader) + "\r\n";
  EXPECT_EQ(LoadPresetRange(pss, 1).presets.size(), 11u);  // no file

  WriteText(PresetListPath(pss, 1), header);
  EXPECT_EQ(LoadPresetRange(pss, 1).presets, BuiltInPresets(1));

  // A file with one valid line of shape type 1 replaces all eleven built-ins with that single
  // preset.
  WriteText(PresetListPath(pss, 1), header + "250100112012153000000255255255232232232255255\r\n");
  const PresetRange one = LoadPresetRange(pss, 1);
  ASSERT_EQ(one.presets.size(), 1u);
  EXPECT_EQ(one.presets[0].shape.shapeType, 1);

  // Nothing readable after the header: the built-in list stays rather than an empty range.
  WriteText(PresetListPath(pss, 2), header + "garbage\r\n");
  // The range still carries the read record, so the dialog can report the damage although it shows
  // the built-ins.
  const PresetRange damaged = LoadPresetRange(pss, 2);
  EXPECT_EQ(damaged.presets, BuiltInPresets(2));
  EXPECT_TRUE(damaged.read.Damaged());
}

// Saving the range 3 list into a folder that does not yet exist must create it and write
// favs3.lst. The file holds the header and then each preset, every line ending in \r\n, with no
// .tmp file left behind. Loading the range then yields exactly the saved presets.
TEST(PresetListTest, SavingMakesTheFolderAndWritesHeaderAndCrLfLines) {
  testing::ScratchFolder folder;
  const fs::path file = PresetListPath(folder.path() / "pss", 3);
  const auto presets = BuiltInPresets(2);
  std::string error;
  ASSERT_TRUE(SavePresetList(file, {presets[0], presets[1]}, &error)) << error;
  EXPECT_EQ(ReadText(file), std::string(kPresetListHeader) + "\r\n" + FormatPresetLine(presets[0]) +
                                "\r\n" + FormatPresetLine(presets[1]) + "\r\n");
  EXPECT_EQ(file.filename(), "favs3.lst");
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
  EXPECT_EQ(LoadPresetRange(folder.path() / "pss", 3).presets,
            (std::vector<ShapePreset>{presets[0], presets[1]}));
}

// In both failures SavePresetList returns false and fills the error text.
TEST(PresetListTest, AFailedSaveSaysWhyAndLeavesTheOldFile) {
  testing::ScratchFolder folder;
  // A file where the folder should be: the folder cannot be made.
  WriteText(folder.path() / "pss", "not a folder");
  std::string error;
  EXPECT_FALSE(SavePresetList(PresetListPath(folder.path() / "pss", 3), BuiltInPresets(1), &error));
  EXPECT_NE(error.find("pss"), std::string::npos);

  // The list file is a folder: it cannot be replaced, and what it held stays.
  const fs::path pss = folder.path() / "other";
  // A folder sits where the range 3 list file should be, with content inside it that must survive
  // the failed save.
  fs::create_directories(PresetListPath(pss, 3) / "inside");
  error.clear();
  EXPECT_FALSE(SavePresetList(PresetListPath(pss, 3), BuiltInPresets(1), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(fs::is_directory(PresetListPath(pss, 3) / "inside"));
  EXPECT_FALSE(fs::exists(PresetListPath(pss, 3).string() + ".tmp"));
}

// A program path whose folder exists gets a pss folder beside it. When that folder is missing, pss
// goes under XDG_DATA_HOME/corvale.
TEST(PresetListTest, PresetsLiveBesideAWritableProgramElseInTheDataFolder) {
  testing::ScratchFolder folder;
  EXPECT_EQ(PresetsFolder(folder.path() / "corvale-editor"), folder.path() / "pss");
  const std::string data = (folder.path() / "data").string();
  // This changes the process environment, so it is unset right after the check to keep other tests
  // unaffected.
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  EXPECT_EQ(PresetsFolder(folder.path() / "missing" / "corvale-editor"),
            fs::path(data) / "corvale" / "pss");
  unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace corvale::editor
