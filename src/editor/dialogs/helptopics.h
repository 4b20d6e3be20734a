#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

// The editor's help: one HTML file beside the program, one section per topic.
namespace corvale::editor {

inline constexpr const char* kHelpFileName = "Autorun Corvale Help.html";

inline constexpr const char* kHelpContents = "qlet2bjj";
inline constexpr const char* kHelpStepByStep = "qlet3b3t";
inline constexpr const char* kHelpCreatingAutorun = "qlet4351";
inline constexpr const char* kHelpAutoSeek = "qlet9wvf";
inline constexpr const char* kHelpDesignTips = "qlet3koj";
inline constexpr const char* kHelpEnhancing = "qlet4704";
inline constexpr const char* kHelpTransparency = "qlet5hpv";
inline constexpr const char* kHelpCustomSounds = "qlet4jms";
inline constexpr const char* kHelpButtonGeneral = "qlet7c32";
inline constexpr const char* kHelpButtonCommand = "qlet67jh";
inline constexpr const char* kHelpButtonImages = "qlet8q7n";
inline constexpr const char* kHelpAnimating = "qlet2yqx";
inline constexpr const char* kHelpAutoFill = "qlet5sz0";
inline constexpr const char* kHelpCommandArguments = "qlet4mhz";
inline constexpr const char* kHelpShapes = "shapesetc";

inline constexpr std::array<const char*, 15> kHelpTopics = {
    kHelpContents,      kHelpStepByStep,       kHelpCreatingAutorun, kHelpAutoSeek,
    kHelpDesignTips,    kHelpEnhancing,        kHelpTransparency,    kHelpCustomSounds,
    kHelpButtonGeneral, kHelpButtonCommand,    kHelpButtonImages,    kHelpAnimating,
    kHelpAutoFill,      kHelpCommandArguments, kHelpShapes};

// file:// address of the topic's section in the help file of programFolder (host path, with
// or without the trailing "/"): ".../Autorun%20Corvale%20Help.html#qlet2bjj".
std::string HelpTopicUrl(std::string_view programFolder, std::string_view topicId);

// file:// address of the help file itself, without a topic.
std::string HelpPageUrl(std::string_view programFolder);

// Opens the topic through `openAddress`: the topic's address first, the page alone when that
// fails; false when neither opened.
bool OpenHelpTopic(std::string_view programFolder, std::string_view topicId,
                   const std::function<bool(const std::string& address)>& openAddress);

// Opens the topic with the default application of the help page (normally the browser);
// false when nothing could open it.
bool OpenHelpTopic(std::string_view programFolder, std::string_view topicId);

}  // namespace corvale::editor
