/*
 * Opens the SDL2_mixer library at run time and fills a table of function pointers from it by name,
 * so callers reach SDL only through the returned table. Lookups stop at the first missing name. On
 * failure the library is closed again and null is returned. On success the library stays open, and
 * no handle to it is kept.
 */
#include "platform/USdlMixerLib.h"

#include "platform/USharedLibrary.h"

namespace kometora {

namespace {

template <typename TFunction>
bool Take(TLibrary AHandle, const char* AName, TFunction& AFunction) {
  // The untyped address is cast to the pointer type of the field passed in, which is deduced by
  // the template.
  AFunction = reinterpret_cast<TFunction>(LibraryFunction(AHandle, AName));
  return AFunction != nullptr;
}

bool TakeAll(TLibrary AHandle, TSdlMixerLib& ALib) {
  // The && chain stops at the first name not found; that table is then dropped, so a partial table
  // never reaches a caller.
  return Take(AHandle, "SDL_SetHint", ALib.SDL_SetHint) &&
         Take(AHandle, "SDL_InitSubSystem", ALib.SDL_InitSubSystem) &&
         Take(AHandle, "SDL_QuitSubSystem", ALib.SDL_QuitSubSystem) &&
         Take(AHandle, "SDL_TLSCleanup", ALib.SDL_TLSCleanup) &&
         Take(AHandle, "Mix_Init", ALib.Mix_Init) &&
         Take(AHandle, "Mix_Quit", ALib.Mix_Quit) &&
         Take(AHandle, "Mix_OpenAudioDevice", ALib.Mix_OpenAudioDevice) &&
         Take(AHandle, "Mix_CloseAudio", ALib.Mix_CloseAudio) &&
         Take(AHandle, "Mix_AllocateChannels", ALib.Mix_AllocateChannels) &&
         Take(AHandle, "Mix_LoadWAV", ALib.Mix_LoadWAV) &&
         Take(AHandle, "Mix_FreeChunk", ALib.Mix_FreeChunk) &&
         Take(AHandle, "Mix_PlayChannel", ALib.Mix_PlayChannel) &&
         Take(AHandle, "Mix_HaltChannel", ALib.Mix_HaltChannel) &&
         Take(AHandle, "Mix_Pause", ALib.Mix_Pause) &&
         Take(AHandle, "Mix_Resume", ALib.Mix_Resume) &&
         Take(AHandle, "Mix_RegisterEffect", ALib.Mix_RegisterEffect) &&
         Take(AHandle, "Mix_UnregisterAllEffects", ALib.Mix_UnregisterAllEffects);
}

}  // namespace

std::unique_ptr<const TSdlMixerLib> LoadSdlMixerLib(const char* ALibrary) {
  const TLibrary Handle = OpenLibrary(ALibrary);
  if (Handle == nullptr) return nullptr;
  // make_unique value-initialises the struct, so fields not reached by the lookups stay null.
  auto Lib = std::make_unique<TSdlMixerLib>();
  if (TakeAll(Handle, *Lib)) return Lib;
  // Nothing of it ran yet, so it can go again.
  CloseLibrary(Handle);
  return nullptr;
}

}  // namespace kometora
