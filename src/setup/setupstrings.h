#pragma once

#include <string_view>

// Names and texts the installer shares between its steps and its window.
namespace corvale::setup {

inline constexpr const char* kApplicationTitle = "Autorun Corvale Software Setup";

// The files of the payload, as installed (programs carry no suffix on this system).
inline constexpr const char* kSetupFileName = "Autorun Corvale Software Setup";
inline constexpr const char* kEditorFileName = "Autorun Corvale Menu Editor";
inline constexpr const char* kSampleFileName = "Sample Menu";
inline constexpr const char* kHelpFileName = "Autorun Corvale Help.html";
inline constexpr const char* kOnlineFileName = "Autorun Corvale Online.desktop";
// The settings file the editor writes beside itself, which the installation never creates.
inline constexpr const char* kEditorSettingsFileName = "Autorun Corvale Menu Editor.ini";
inline constexpr const char* kLogFileName = "setup.log";

inline constexpr std::string_view kInvalidPathText = "Invalid installation path entered.";
inline constexpr std::string_view kUninstallQuestion =
    "Are you sure you wish to remove Autorun Corvale from your system?";
inline constexpr std::string_view kExtractQuestion =
    "Are you sure you wish to extract the software without installing?";

}  // namespace corvale::setup
