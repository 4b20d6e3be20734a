#pragma once

#include "platform/builtinsounds.h"
#include "platform/soundplayer.h"
#include "player/playerenvironment.h"

// The program's sounds: SDL playback of disc files and of the sounds compiled into the player.
namespace corvale::player {

class PlatformSounds final : public SoundOutput {
 public:
  PlatformSounds(platform::SoundPlayer& player, const platform::BuiltInSounds& builtIns)
      : player_(player), builtIns_(builtIns) {}

  void PlayFile(const std::filesystem::path& hostPath, bool wait) override {
    player_.PlayFile(hostPath.string(),
                     wait ? platform::PlayMode::Wait : platform::PlayMode::Async);
  }
  void PlayBuiltIn(int number) override { builtIns_.Play(player_, number); }

 private:
  platform::SoundPlayer& player_;
  const platform::BuiltInSounds& builtIns_;
};

}  // namespace corvale::player
