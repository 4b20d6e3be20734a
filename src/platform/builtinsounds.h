#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/soundplayer.h"

// The player's five built-in sounds, carried as Qt resources ":/sounds/start_wav" ...
// (assets/sounds/sounds.qrc, added to the program that plays them).
namespace corvale::platform {

class BuiltInSounds {
 public:
  // Resource names by sound number: 1 start, 2 select (also any unknown number), 3 click,
  // 4 change, 5 exit.
  static const char* ResourceName(int number);

  // Reads the five resources once. Returns false, with error() naming the missing one, when
  // a resource is not in the program.
  bool Load();
  const std::string& error() const { return error_; }
  bool loaded() const { return loaded_; }

  // The sound's WAV image (empty before Load).
  const std::vector<std::uint8_t>& Image(int number) const;

  // Plays the sound asynchronously on the given player; nothing when not loaded.
  void Play(SoundPlayer& player, int number) const;

 private:
  static std::size_t Slot(int number);
  std::array<std::vector<std::uint8_t>, 5> images_;
  std::string error_;
  bool loaded_ = false;
};

}  // namespace corvale::platform
