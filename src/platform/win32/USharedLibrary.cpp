#include "platform/USharedLibrary.h"

#include <windows.h>

#include "platform/UProgramFolder.h"
#include "platform/win32/UWinText.h"

namespace kometora {

const char* const SdlMixerLibraryName = "SDL2_mixer.dll";

// Only from the program's own folder, and what the library needs only from
// there and from the system's: a DLL of the same name in the current folder
// or on the PATH is never loaded.
TLibrary OpenLibrary(const char* AName) {
  constexpr DWORD searchPlaces = LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR |
                                 LOAD_LIBRARY_SEARCH_APPLICATION_DIR |
                                 LOAD_LIBRARY_SEARCH_SYSTEM32;
  const std::wstring path = WidePath(ExecutableFolder() + AName);
  return reinterpret_cast<TLibrary>(::LoadLibraryExW(path.c_str(), nullptr, searchPlaces));
}

// As dlsym does with a handle: the library first, then the libraries it
// was linked against (SDL2_mixer.dll does not export SDL2.dll's functions).
void* LibraryFunction(TLibrary ALibrary, const char* AName) {
  const auto module = static_cast<HMODULE>(ALibrary);
  if (FARPROC own = ::GetProcAddress(module, AName)) return reinterpret_cast<void*>(own);
  const auto* base = reinterpret_cast<const BYTE*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  if (dos->e_magic != IMAGE_DOS_SIGNATURE) return nullptr;
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (imports.VirtualAddress == 0) return nullptr;
  for (const auto* entry =
           reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
       entry->Name != 0; ++entry) {
    const HMODULE linked =
        ::GetModuleHandleA(reinterpret_cast<const char*>(base + entry->Name));
    if (linked == nullptr) continue;
    if (FARPROC found = ::GetProcAddress(linked, AName)) return reinterpret_cast<void*>(found);
  }
  return nullptr;
}

void CloseLibrary(TLibrary ALibrary) { ::FreeLibrary(static_cast<HMODULE>(ALibrary)); }

}  // namespace kometora
