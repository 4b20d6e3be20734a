// Reads any bytes as the editor's settings file. Whatever is read must survive being saved and
// read again, and the menu folder is an existing folder or the default one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

#include "editor/document/settings.h"

namespace {

using namespace corvale::editor;

const EditorSettings& Defaults() {
  static const EditorSettings defaults = DefaultSettings("/nonexistent-corvale-fuzz/", 1024, 768);
  return defaults;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const EditorSettings& defaults = Defaults();
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream in(text);
  const SettingsLoad load = LoadSettings(in, defaults);
  if (!load.fileFound || load.linesRead < 0 || load.linesRead > kSettingsLines) std::abort();
  std::error_code ec;
  if (load.settings.menuFolder != defaults.menuFolder &&
      !std::filesystem::is_directory(load.settings.menuFolder, ec)) {
    std::abort();
  }

  const SettingsParse parse = ParseSettings(text, defaults);
  if (parse.linesRead != load.linesRead) std::abort();
  if (parse.linesRead == 0 && !(parse.settings == defaults)) std::abort();

  // Saved and read back, every value comes back, and saving that gives the same bytes.
  const std::string saved = FormatSettings(parse.settings);
  const SettingsParse again = ParseSettings(saved, defaults);
  if (again.linesRead != kSettingsLines || !(again.settings == parse.settings) ||
      FormatSettings(again.settings) != saved) {
    std::abort();
  }
  return 0;
}
