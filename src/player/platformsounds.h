#pragma once

#include <memory>

#include "platform/builtinsounds.h"
#include "platform/soundplayer.h"
#include "player/playerenvironment.h"

// The program's sounds: SDL playback of disc files and of the sounds compiled into the player.
// The audio device is opened with the first sound, after the menu has been shown.
namespace corvale::player {

class PlatformSounds final : public SoundOutput {
 public:
  explicit PlatformSounds(const platform::BuiltInSounds& builtIns) : builtIns_(builtIns) {}

  void PlayFile(const std::filesystem::path& hostPath, bool wait) override {
    Player().PlayFile(hostPath.string(),
                      wait ? platform::PlayMode::Wait : platform::PlayMode::Async);
  }
  void PlayBuiltIn(int number) override { builtIns_.Play(Player(), number); }

 private:
  platform::SoundPlayer& Player() {
    if (player_ == nullptr) player_ = std::make_unique<platform::SoundPlayer>();
    return *player_;
  }

  const platform::BuiltInSounds& builtIns_;
  std::unique_ptr<platform::SoundPlayer> player_;
};

}  // namespace corvale::player
