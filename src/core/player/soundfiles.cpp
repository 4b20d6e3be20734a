/*
 * Builds the ordered lists of Windows-form .wav paths the player tries for each sound event, most
 * specific first; FirstExistingSound walks such a list through the DriveTable and returns the host
 * path of the first file found. Folder and file names are joined with no separator, so
 * sourceFolder must already end in "\".
 */
#include "core/player/soundfiles.h"

#include <system_error>

namespace corvale::core {

std::string MenuStem(std::string_view menuName) {
  // Without a "." find gives npos and the whole name is kept; "intro.v2.mnu" gives "intro".
  return std::string(menuName.substr(0, menuName.find('.')));
}

std::vector<std::string> ClickSoundCandidates(std::string_view sourceFolder,
                                              std::string_view menuName, int buttonIndex) {
  const std::string folder(sourceFolder);
  const std::string index = std::to_string(buttonIndex);
  // For sourceFolder "D:\snd\", menu "main.mnu" and button 3: D:\snd\mainc3.wav,
  // D:\snd\click3.wav, D:\snd\click.wav.
  return {folder + MenuStem(menuName) + "c" + index + ".wav", folder + "click" + index + ".wav",
          folder + "click.wav"};
}

std::vector<std::string> MenuChangeSoundCandidates(std::string_view sourceFolder,
                                                   std::string_view newMenuName) {
  const std::string folder(sourceFolder);
  return {folder + MenuStem(newMenuName) + ".wav", folder + "change.wav"};
}

std::vector<std::string> SelectSoundCandidates(std::string_view sourceFolder,
                                               std::string_view menuName, int objectIndex) {
  const std::string folder(sourceFolder);
  const std::string index = std::to_string(objectIndex);
  return {folder + MenuStem(menuName) + "s" + index + ".wav", folder + "select" + index + ".wav",
          folder + "select.wav"};
}

std::vector<std::string> StartSoundCandidates(std::string_view sourceFolder) {
  return {std::string(sourceFolder) + "start.wav"};
}

std::vector<std::string> ExitSoundCandidates(std::string_view sourceFolder) {
  return {std::string(sourceFolder) + "exit.wav"};
}

std::vector<std::string> NoActionSoundCandidates(std::string_view sourceFolder) {
  return {std::string(sourceFolder) + "noaction.wav"};
}

std::optional<std::filesystem::path> FirstExistingSound(const std::vector<std::string>& candidates,
                                                        const DriveTable& drives, bool normalOnly) {
  for (const std::string& candidate : candidates) {
    const bool exists =
        normalOnly ? drives.NormalFileExists(candidate) : drives.FileExists(candidate);
    // A candidate is converted to a host path only once it is found, and the first hit ends the
    // loop even when later candidates also exist.
    if (exists) return drives.ToHostPath(candidate);
  }
  return std::nullopt;
}

}  // namespace corvale::core
