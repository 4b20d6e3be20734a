/*
 * Checks the editor settings from their defaults through the settings file and back. The file is a
 * fixed run of CR LF lines that FormatSettings builds, and the Lines helper splits that text so
 * single values can be checked. LoadSettings starts from a set of defaults and takes values from
 * the file in order until the first line that is missing or does not convert. TextToInt and
 * TextToBool do that converting. The last tests cover the menu folder check on load, the grid step
 * and where the settings file is placed.
 */
#include "editor/document/settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_files.h"

namespace corvale::editor {
namespace {

using testing::FileBytes;
using testing::ScratchFolder;

// Hands the text over as bytes, so each test decides every line ending, including a missing CR LF
// or an empty last line.
void WriteText(const std::filesystem::path& path, const std::string& text) {
  testing::PutFileBytes(path, {text.begin(), text.end()});
}

// The 37 values of a file written from settings, one string per line.
std::vector<std::string> Lines(const EditorSettings& settings) {
  const std::string text = FormatSettings(settings);
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Each piece ends at a CR LF and text after the last CR LF is dropped. The formatted text ends
  // in "\r\n\r\n", so the final entry is an empty string.
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

TEST(Settings, DefaultsWhenThereIsNoFile) {
  ScratchFolder folder;
  // The odd screen sizes show the truncation of the centring: (1921 - 640) / 2 = 640.5 gives a
  // left of 640, and (1081 - 360) / 2 = 360.5 gives a top of 360.
  const EditorSettings defaults = DefaultSettings(folder.Folder(), 1921, 1081);
  EXPECT_EQ(defaults.customColours, (std::array<std::int32_t, 7>{0xFFFFFF, 0xD4D4D4, 0xAAAAAA,
                                                                 0x7F7F7F, 0x555555, 0x2A2A2A, 0}));
  EXPECT_TRUE(defaults.showToolTips);
  EXPECT_EQ(defaults.menuFolder, folder.Folder());
  EXPECT_EQ(defaults.lastImageFolder, folder.Folder());
  EXPECT_EQ(defaults.tipDismissed, (std::array<std::int32_t, 15>{}));
  EXPECT_FALSE(defaults.autoPlaceButtons);
  EXPECT_TRUE(defaults.reservedFlag);
  EXPECT_EQ(defaults.propertiesBounds, (PropertiesBounds{640, 360, 640, 360}));
  EXPECT_TRUE(defaults.standardToolbar && defaults.formattingToolbar && defaults.objectToolbar);
  EXPECT_TRUE(defaults.snapToGrid);
  EXPECT_EQ(defaults.gridSize, 6);
  EXPECT_EQ(defaults.colourPaletteIndex, 0);
  // A screen narrower than the dialog puts it left of the screen, truncated towards zero.
  EXPECT_EQ(DefaultSettings("/", 601, 300).propertiesBounds,
            (PropertiesBounds{-19, -30, 640, 360}));

  // A missing file is not an error: fileFound is false and every value is a default.
  const SettingsLoad load = LoadSettings(folder.path() / "missing.ini", defaults);
  EXPECT_FALSE(load.fileFound);
  EXPECT_EQ(load.settings, defaults);
}

TEST(Settings, FileLayout) {
  EditorSettings settings = DefaultSettings("/menus/", 1024, 768);
  settings.lastImageFolder = "/pictures/";
  settings.showToolTips = false;
  settings.tipDismissed[14] = 1;
  settings.gridSize = 4;
  const std::string text = FormatSettings(settings);
  // 37 lines ended by CR LF, then one empty line.
  ASSERT_EQ(Lines(settings).size(), 38u);
  EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");
  const std::vector<std::string> lines = Lines(settings);
  EXPECT_EQ(lines[0], "16777215");
  EXPECT_EQ(lines[6], "0");
  EXPECT_EQ(lines[7], "0");  // tool tips off
  EXPECT_EQ(lines[8], "/menus/");
  EXPECT_EQ(lines[9], "/pictures/");
  EXPECT_EQ(lines[24], "1");
  EXPECT_EQ(lines[25], "0");   // automatic placement off
  // A true flag is written as -1, a false one as 0.
  EXPECT_EQ(lines[26], "-1");  // reserved flag on
  // With a 1024 by 768 screen the properties dialog is centred at (1024 - 640) / 2 = 192 and (768
  // - 360) / 2 = 204.
  EXPECT_EQ(lines[27], "192");
  EXPECT_EQ(lines[28], "204");
  EXPECT_EQ(lines[31], "-1");
  EXPECT_EQ(lines[35], "4");
  EXPECT_EQ(lines[36], "0");
  EXPECT_EQ(lines[37], "");
}

TEST(Settings, RoundTripKeepsEveryValue) {
  ScratchFolder folder;
  const std::filesystem::path file = folder.path() / "corvale-editor.ini";
  const EditorSettings defaults = DefaultSettings(folder.Folder(), 1280, 1024);
  EditorSettings settings = defaults;
  settings.customColours = {1, 0x123456, 3, 0xFFFFFF, 5, 6, 7};
  settings.showToolTips = false;
  std::filesystem::create_directory(folder.path() / "my menus");
  WriteText(folder.path() / "my menus" / "a.mnu", "x");
  // The folder holds a file, so the menu folder check on load keeps it and the round trip can
  // compare equal.
  settings.menuFolder = folder.Folder() + "my menus/";
  // The image folder does not exist and still comes back unchanged, so that check applies to the
  // menu folder only.
  settings.lastImageFolder = "/no/such/pictures/";
  // The flags alternate 0, 1, 0, ..., so a shift of one line in the tip block would show up as a
  // mismatch.
  for (int i = 0; i < kTipCount; ++i) settings.tipDismissed[static_cast<std::size_t>(i)] = i % 2;
  settings.autoPlaceButtons = true;
  settings.reservedFlag = false;
  settings.propertiesBounds = {-5, 17, 700, 420};
  settings.formattingToolbar = false;
  settings.objectToolbar = false;
  settings.snapToGrid = false;
  settings.gridSize = 12;  // no Grid Size item, kept all the same
  settings.colourPaletteIndex = 2;
  ASSERT_TRUE(SaveSettings(file, settings));
  const SettingsLoad load = LoadSettings(file, defaults);
  EXPECT_TRUE(load.fileFound);
  EXPECT_EQ(load.linesRead, kSettingsLines);
  EXPECT_EQ(load.settings, settings);
  // Saving replaces the file as a whole and leaves no temporary file behind.
  settings.gridSize = 8;
  ASSERT_TRUE(SaveSettings(file, settings));
  EXPECT_EQ(LoadSettings(file, defaults).settings.gridSize, 8);
  // The two entries are the settings file and "my menus"; any temporary file left by a save would
  // make a third.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
}

TEST(Settings, MenuFolderWithoutFilesBecomesTheProgramFolder) {
  ScratchFolder folder;
  const std::filesystem::path file = folder.path() / "e.ini";
  const EditorSettings defaults = DefaultSettings(folder.Folder(), 800, 600);
  std::filesystem::create_directories(folder.path() / "empty");
  std::filesystem::create_directories(folder.path() / "folders" / "inner");
  std::filesystem::create_directories(folder.path() / "hidden");
  WriteText(folder.path() / "hidden" / ".keep", "x");
  std::filesystem::create_directories(folder.path() / "used");
  WriteText(folder.path() / "used" / "notes.txt", "x");
  // A stored folder is kept only when it holds a visible file, of any kind: a missing folder, an
  // empty one, one with only a subfolder and one with only a dot file all fall back to the
  // default's menu folder, which here is the scratch folder.
  const struct {
    const char* stored;
    bool kept;
  } cases[] = {{"gone/", false},
               {"empty/", false},
               {"folders/", false},
               {"hidden/", false},
               {"used/", true}};
  for (const auto& c : cases) {
    EditorSettings settings = defaults;
    settings.menuFolder = folder.Folder() + c.stored;
    ASSERT_TRUE(SaveSettings(file, settings));
    EXPECT_EQ(LoadSettings(file, defaults).settings.menuFolder,
              c.kept ? settings.menuFolder : folder.Folder())
        << c.stored;
  }
}

TEST(Settings, SaveFailsWhenTheFolderCannotBeMade) {
  ScratchFolder folder;
  // A plain file stands where the settings folder would have to be created, so it cannot be made
  // and SaveSettings returns false.
  WriteText(folder.path() / "plain", "x");
  const auto file = folder.path() / "plain" / "e.ini";
  EXPECT_FALSE(SaveSettings(file, DefaultSettings("/", 800, 600)));
}

// Reading stops at the first line that is missing or does not convert.
struct DamageCase {
  const char* name;
  int keepLines;            // lines of a good file kept
  const char* replacement;  // what stands on the next line (nullptr: the file ends)
  int expectedRead;
};

class DamagedSettings : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedSettings, ReadsUpToTheFirstBadLine) {
  const DamageCase& c = GetParam();
  ScratchFolder folder;
  const EditorSettings defaults = DefaultSettings(folder.Folder(), 1024, 768);
  EditorSettings written = defaults;
  written.customColours.fill(0x010203);
  written.showToolTips = false;
  written.tipDismissed.fill(1);
  written.autoPlaceButtons = true;
  written.propertiesBounds = {1, 2, 3, 4};
  written.standardToolbar = false;
  written.snapToGrid = false;
  written.gridSize = 2;
  written.colourPaletteIndex = 9;
  const std::vector<std::string> lines = Lines(written);
  std::string text;
  // The kept lines come from a good file whose values all differ from the defaults, so each value
  // read from the file can be told apart from a default.
  for (int i = 0; i < c.keepLines; ++i) text += lines[static_cast<std::size_t>(i)] + "\r\n";
  // An empty replacement still ends in CR LF, so it is a present but empty line, unlike nullptr,
  // which ends the file.
  if (c.replacement != nullptr) text += std::string(c.replacement) + "\r\n";
  WriteText(folder.path() / "e.ini", text);

  const SettingsLoad load = LoadSettings(folder.path() / "e.ini", defaults);
  EXPECT_EQ(load.linesRead, c.expectedRead);
  // Values before the bad line come from the file, the rest are defaults.
  EXPECT_EQ(load.settings.customColours[0], c.expectedRead >= 1 ? 0x010203 : 0xFFFFFF);
  EXPECT_EQ(load.settings.showToolTips, c.expectedRead < 8);
  EXPECT_EQ(load.settings.tipDismissed[14], c.expectedRead >= 25 ? 1 : 0);
  EXPECT_EQ(load.settings.propertiesBounds.height, c.expectedRead >= 31 ? 4 : 360);
  EXPECT_EQ(load.settings.standardToolbar, c.expectedRead < 32);
  EXPECT_EQ(load.settings.gridSize, c.expectedRead >= 36 ? 2 : 6);
  EXPECT_EQ(load.settings.colourPaletteIndex, c.expectedRead >= 37 ? 9 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedSettings,
                         ::testing::Values(DamageCase{"Empty", 0, nullptr, 0},
                                           DamageCase{"ColourNotANumber", 0, "white", 0},
                                           DamageCase{"EndsAfterColours", 7, nullptr, 7},
                                           DamageCase{"FlagIsAWord", 7, "maybe", 7},
                                           DamageCase{"FlagAsWord", 7, "FALSE", 8},
                                           DamageCase{"TipWithText", 20, "1x", 20},
                                           DamageCase{"EndsInsideBounds", 29, nullptr, 29},
                                           DamageCase{"ToolbarEmpty", 31, "", 31},
                                           DamageCase{"GridTooLarge", 35, "99999999999", 35},
                                           DamageCase{"NoPaletteLine", 36, nullptr, 36},
                                           DamageCase{"Complete", 37, nullptr, 37}),
                         [](const ::testing::TestParamInfo<DamageCase>& param) {
                           // Each case's name becomes the test name, so names must stay unique and
                           // use only letters, digits and underscores.
                           return std::string(param.param.name);
                         });

TEST(Settings, PlatformConversions) {
  struct IntCase {
    const char* text;
    std::optional<std::int32_t> value;
  };
  // Leading blanks and a sign are accepted, and hex is accepted with "$" or "0x". Decimal text
  // beyond 32 bits is rejected, while "$FFFFFFFF" wraps to -1. Trailing blanks and fractions are
  // rejected.
  for (const IntCase& c : std::vector<IntCase>{{"0", 0},
                                               {"-1", -1},
                                               {"+12", 12},
                                               {"  7", 7},
                                               {"$FF", 255},
                                               {"0x10", 16},
                                               {"$FFFFFFFF", -1},
                                               {"2147483647", 2147483647},
                                               {"2147483648", std::nullopt},
                                               {"", std::nullopt},
                                               {"7 ", std::nullopt},
                                               {"1.5", std::nullopt},
                                               {"abc", std::nullopt}}) {
    EXPECT_EQ(TextToInt(c.text), c.value) << c.text;
  }
  struct BoolCase {
    const char* text;
    std::optional<bool> value;
  };
  // Numbers are true when non-zero, fractions included, and the words true and false are read in
  // either case; other words give no value.
  for (const BoolCase& c : std::vector<BoolCase>{{"-1", true},
                                                 {"0", false},
                                                 {"1", true},
                                                 {"42", true},
                                                 {"True", true},
                                                 {"false", false},
                                                 {"0.0", false},
                                                 {"0.5", true},
                                                 {"yes", std::nullopt},
                                                 {"", std::nullopt}}) {
    EXPECT_EQ(TextToBool(c.text), c.value) << c.text;
  }
}

TEST(Settings, GridSizeOutsideTheItemsIsKeptButNeverAZeroStep) {
  struct Case {
    int gridSize;
    int step;
    bool item;
  };
  // Of the sizes shown, only 2, 6 and 8 are items. Any positive size is kept as the step, while 0
  // and negative sizes step by 6 so that snapping never divides by zero.
  for (const Case& c : std::vector<Case>{{2, 2, true},
                                         {6, 6, true},
                                         {8, 8, true},
                                         {1, 1, false},
                                         {12, 12, false},
                                         {0, 6, false},
                                         {-3, 6, false}}) {
    EXPECT_EQ(GridStep(c.gridSize), c.step) << c.gridSize;
    EXPECT_EQ(IsGridItem(c.gridSize), c.item) << c.gridSize;
  }
}

TEST(Settings, FileBesideTheExecutableOrInTheConfigFolder) {
  ScratchFolder folder;
  // The settings file sits beside the program, named after it with ".ini" added.
  EXPECT_EQ(SettingsFilePath(folder.path() / "corvale-editor"),
            folder.path() / "corvale-editor.ini");
  // A program folder that cannot take files sends the settings to $XDG_CONFIG_HOME/corvale.
  WriteText(folder.path() / "plain", "x");
  const std::string config = folder.Folder() + "config";
  // A plain file named "plain" stands where the program folder should be, so that folder cannot
  // take files.
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  EXPECT_EQ(SettingsFilePath(folder.path() / "plain" / "editor"),
            std::filesystem::path(config) / "corvale" / "editor.ini");
  // Removed again so that later tests in the same process do not see the variable.
  unsetenv("XDG_CONFIG_HOME");
  // The program folder is the executable's directory with its trailing slash.
  EXPECT_EQ(ProgramFolder("/opt/corvale/corvale-editor"), "/opt/corvale/");
}

}  // namespace
}  // namespace corvale::editor
