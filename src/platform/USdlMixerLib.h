// SDL2_mixer (and SDL2 through it) loaded when audio is first wanted, not
// linked: the library pulls in some forty more (synthesizers, sound servers,
// codecs) that would otherwise all be loaded and relocated before the
// program's first line runs. A missing library or function leaves the
// program without audio, the same as a missing sound device.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <memory>

#include "platform/USharedLibrary.h"

namespace kometora {

// The functions the media control calls, each named as in the library.
struct TSdlMixerLib {
  decltype(&::SDL_SetHint) SDL_SetHint;
  decltype(&::SDL_InitSubSystem) SDL_InitSubSystem;
  decltype(&::SDL_QuitSubSystem) SDL_QuitSubSystem;
  decltype(&::SDL_TLSCleanup) SDL_TLSCleanup;
  decltype(&::Mix_Init) Mix_Init;
  decltype(&::Mix_Quit) Mix_Quit;
  decltype(&::Mix_OpenAudioDevice) Mix_OpenAudioDevice;
  decltype(&::Mix_CloseAudio) Mix_CloseAudio;
  decltype(&::Mix_AllocateChannels) Mix_AllocateChannels;
  decltype(&::Mix_LoadWAV) Mix_LoadWAV;
  decltype(&::Mix_FreeChunk) Mix_FreeChunk;
  decltype(&::Mix_PlayChannel) Mix_PlayChannel;
  decltype(&::Mix_HaltChannel) Mix_HaltChannel;
  decltype(&::Mix_Pause) Mix_Pause;
  decltype(&::Mix_Resume) Mix_Resume;
  decltype(&::Mix_RegisterEffect) Mix_RegisterEffect;
  decltype(&::Mix_UnregisterAllEffects) Mix_UnregisterAllEffects;
};

// Loads the library by file name and takes every function above from it and
// from the libraries it depends on; null when any of that fails. A loaded
// library stays loaded for the life of the process: SDL keeps process-wide
// state (its D-Bus connection) that outlives closing the audio.
std::unique_ptr<const TSdlMixerLib> LoadSdlMixerLib(const char* ALibrary);

}  // namespace kometora
