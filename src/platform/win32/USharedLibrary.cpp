#include "USharedLibrary.h"

#include <windows.h>

#include "UWinText.h"

namespace kometora {

const char* const SdlMixerLibraryName = "SDL2_mixer.dll";

TLibrary OpenLibrary(const char* AName) {
  return reinterpret_cast<TLibrary>(::LoadLibraryW(WideOf(AName).c_str()));
}

void* LibraryFunction(TLibrary ALibrary, const char* AName) {
  return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(ALibrary), AName));
}

void CloseLibrary(TLibrary ALibrary) { ::FreeLibrary(static_cast<HMODULE>(ALibrary)); }

}  // namespace kometora
