#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// Wave playback through SDL audio (no SDL window): one sound at a time, from memory or from a
// file, asynchronous or waiting. The SDL library is loaded by the first sound player made.
// Without a sound device (or without the library) nothing is heard, nothing blocks and
// nothing fails.
namespace corvale::platform {

enum class PlayMode { Async, Wait };

class SoundPlayer {
 public:
  SoundPlayer();
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  // Plays a whole WAV file image; a sound still playing is stopped first. Wait returns when
  // the sound has played. Returns whether the sound went to a device (false: no device, or
  // not a WAV SDL can read), which callers may ignore.
  bool PlayMemory(std::span<const std::uint8_t> wav, PlayMode mode);
  // The same for a WAV file on disk (host path).
  bool PlayFile(const std::string& hostPath, PlayMode mode);

  // Stops the sound playing, if any.
  void Stop();
  // Whether a sound is still being played.
  bool Playing() const;
  // Whether a sound device is available (false with SDL's dummy driver or without SDL).
  bool HasDevice() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace corvale::platform
