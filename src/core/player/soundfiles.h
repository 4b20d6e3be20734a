#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/player/drivemap.h"

// Which sound files of the disc the player tries, in order. Each list holds Windows-form paths
// in sourceFolder; the window plays the first that exists (FirstExistingSound) and otherwise
// the built-in sound of that event.
namespace corvale::core {

// The menu file name up to (not including) its first "." ("Main.mnu" -> "Main").
std::string MenuStem(std::string_view menuName);

// Button click: <stem>c<index>.wav, click<index>.wav, click.wav (normal files only; built-in 3).
std::vector<std::string> ClickSoundCandidates(std::string_view sourceFolder,
                                              std::string_view menuName, int buttonIndex);
// Menu change: <stem of the new menu>.wav, change.wav (built-in 4).
std::vector<std::string> MenuChangeSoundCandidates(std::string_view sourceFolder,
                                                   std::string_view newMenuName);
// An object becomes active: <stem>s<index>.wav, select<index>.wav, select.wav (built-in 2).
std::vector<std::string> SelectSoundCandidates(std::string_view sourceFolder,
                                               std::string_view menuName, int objectIndex);
// Start-up "start.wav" (built-in 1), window destruction "exit.wav" (built-in 5), command "*"
// "noaction.wav" (no built-in).
std::vector<std::string> StartSoundCandidates(std::string_view sourceFolder);
std::vector<std::string> ExitSoundCandidates(std::string_view sourceFolder);
std::vector<std::string> NoActionSoundCandidates(std::string_view sourceFolder);

// The host path of the first candidate that exists as a file; normalOnly also refuses hidden
// names (the click sound's "normal files only").
std::optional<std::filesystem::path> FirstExistingSound(const std::vector<std::string>& candidates,
                                                        const DriveTable& drives,
                                                        bool normalOnly = false);

}  // namespace corvale::core
