#include "platform/soundplayer.h"

#include <cstring>

#include "platform/sdlaudio_internal.h"

namespace corvale::platform {

struct SoundPlayer::State {
  const detail::SdlAudio* sdl = detail::Sdl();  // null: no SDL library, so no sound
  bool audioReady = false;                      // SDL's audio subsystem started
  bool hasDevice = false;                       // a driver that can actually sound (not "dummy")
  SDL_AudioDeviceID device = 0;
  SDL_AudioSpec deviceSpec{};  // the format the open device was asked for

  void CloseDevice() {
    if (device != 0) sdl->CloseAudioDevice(device);
    device = 0;
  }

  bool SameFormat(const SDL_AudioSpec& spec) const {
    return device != 0 && spec.freq == deviceSpec.freq && spec.format == deviceSpec.format &&
           spec.channels == deviceSpec.channels;
  }

  // Blocks until the queued sound and the device's last buffer have played. A stuck device
  // gives up after the sound's length plus two seconds.
  void WaitUntilPlayed(Uint32 bytes) const {
    const int frameBytes = SDL_AUDIO_BITSIZE(deviceSpec.format) / 8 * deviceSpec.channels;
    const Uint32 bytesPerSecond =
        static_cast<Uint32>(deviceSpec.freq) * static_cast<Uint32>(frameBytes);
    const Uint64 limit =
        sdl->GetTicks64() + (bytesPerSecond > 0 ? Uint64{bytes} * 1000 / bytesPerSecond : 0) + 2000;
    while (sdl->GetQueuedAudioSize(device) > 0 && sdl->GetTicks64() < limit) sdl->Delay(5);
    // The final buffer was taken from the queue but is still being played.
    const Uint32 bufferMs =
        deviceSpec.freq > 0 ? Uint32{deviceSpec.samples} * 1000 / Uint32(deviceSpec.freq) : 0;
    sdl->Delay(bufferMs + 10);
  }
};

SoundPlayer::SoundPlayer() : state_(std::make_unique<State>()) {
  if (state_->sdl == nullptr) return;
  // The program keeps its own signal handling; SDL is only here for audio.
  state_->sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  state_->audioReady = state_->sdl->InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (state_->audioReady) {
    const char* driver = state_->sdl->GetCurrentAudioDriver();
    state_->hasDevice = driver != nullptr && std::strcmp(driver, "dummy") != 0;
  }
}

SoundPlayer::~SoundPlayer() {
  state_->CloseDevice();
  if (state_->audioReady) state_->sdl->QuitSubSystem(SDL_INIT_AUDIO);
}

bool SoundPlayer::HasDevice() const { return state_->hasDevice; }

bool SoundPlayer::PlayMemory(std::span<const std::uint8_t> wav, PlayMode mode) {
  if (!state_->hasDevice || wav.empty()) return false;
  SDL_RWops* source = state_->sdl->RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
  if (source == nullptr) return false;
  SDL_AudioSpec spec{};
  Uint8* samples = nullptr;
  Uint32 length = 0;
  if (state_->sdl->LoadWAV_RW(source, 1, &spec, &samples, &length) == nullptr) return false;

  // One sound at a time: whatever plays now stops here.
  Stop();
  if (!state_->SameFormat(spec)) {
    state_->CloseDevice();
    SDL_AudioSpec wanted = spec;
    wanted.samples = 1024;  // short buffers: a click must sound when the button is hit
    wanted.callback = nullptr;
    state_->device = state_->sdl->OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (state_->device == 0) {
      state_->sdl->FreeWAV(samples);
      return false;  // no device: nothing is heard, nothing fails
    }
    state_->deviceSpec = wanted;
  }
  const bool queued = state_->sdl->QueueAudio(state_->device, samples, length) == 0;
  state_->sdl->FreeWAV(samples);
  if (!queued) return false;
  state_->sdl->PauseAudioDevice(state_->device, 0);
  if (mode == PlayMode::Wait) state_->WaitUntilPlayed(length);
  return true;
}

bool SoundPlayer::PlayFile(const std::string& hostPath, PlayMode mode) {
  if (!state_->hasDevice) return false;
  SDL_RWops* file = state_->sdl->RWFromFile(hostPath.c_str(), "rb");
  if (file == nullptr) return false;
  const Sint64 size = state_->sdl->RWsize(file);
  // Sound files come from the disc: anything that is not a sensible WAV size is refused.
  constexpr Sint64 kMaxSoundBytes = Sint64{256} << 20;
  if (size <= 0 || size > kMaxSoundBytes) {
    state_->sdl->RWclose(file);
    return false;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  const std::size_t got = state_->sdl->RWread(file, bytes.data(), 1, bytes.size());
  state_->sdl->RWclose(file);
  if (got != bytes.size()) return false;
  return PlayMemory(bytes, mode);
}

void SoundPlayer::Stop() {
  if (state_->device == 0) return;
  state_->sdl->PauseAudioDevice(state_->device, 1);
  state_->sdl->ClearQueuedAudio(state_->device);
}

bool SoundPlayer::Playing() const {
  return state_->device != 0 && state_->sdl->GetQueuedAudioSize(state_->device) > 0;
}

}  // namespace corvale::platform
