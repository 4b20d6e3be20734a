/*
 * Looks up, by name, each SDL function the sound player calls (audio device, WAV loading, file
 * reading, timing) in the SDL2 shared library, and stores it in one SdlAudio table that Sdl()
 * hands out through LoadOnce.
 */
#include "platform/lazylibrary.h"
#include "platform/sdlaudio_internal.h"

namespace corvale::platform::detail {
namespace {

// The && chain stops at the first name Bind cannot find and returns false, so one missing function
// marks the whole table as unusable instead of leaving a null entry to be called later.
bool BindAll(void* library, SdlAudio& sdl) {
  return Bind(library, "SDL_SetHint", sdl.SetHint) &&
         Bind(library, "SDL_InitSubSystem", sdl.InitSubSystem) &&
         Bind(library, "SDL_QuitSubSystem", sdl.QuitSubSystem) &&
         Bind(library, "SDL_GetCurrentAudioDriver", sdl.GetCurrentAudioDriver) &&
         Bind(library, "SDL_OpenAudioDevice", sdl.OpenAudioDevice) &&
         Bind(library, "SDL_CloseAudioDevice", sdl.CloseAudioDevice) &&
         Bind(library, "SDL_PauseAudioDevice", sdl.PauseAudioDevice) &&
         Bind(library, "SDL_QueueAudio", sdl.QueueAudio) &&
         Bind(library, "SDL_GetQueuedAudioSize", sdl.GetQueuedAudioSize) &&
         Bind(library, "SDL_ClearQueuedAudio", sdl.ClearQueuedAudio) &&
         Bind(library, "SDL_LoadWAV_RW", sdl.LoadWAV_RW) &&
         Bind(library, "SDL_FreeWAV", sdl.FreeWAV) &&
         Bind(library, "SDL_RWFromConstMem", sdl.RWFromConstMem) &&
         Bind(library, "SDL_RWFromFile", sdl.RWFromFile) &&
         Bind(library, "SDL_RWsize", sdl.RWsize) && Bind(library, "SDL_RWread", sdl.RWread) &&
         Bind(library, "SDL_RWclose", sdl.RWclose) &&
         Bind(library, "SDL_GetTicks64", sdl.GetTicks64) && Bind(library, "SDL_Delay", sdl.Delay);
}

}  // namespace

// SDL_GetTicks64 is bound like every other name, so an SDL 2 library without it fails BindAll and
// gives no table.
const SdlAudio* Sdl() { return LoadOnce<SdlAudio>("libSDL2-2.0.so.0", BindAll); }

}  // namespace corvale::platform::detail
