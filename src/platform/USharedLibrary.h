// A shared library loaded at run time and the functions taken from it:
// dlopen/dlsym on POSIX, LoadLibraryExW/GetProcAddress on Windows. The library
// name is the file name the system looks up (UTF-8); on Windows only the
// executable's folder is looked in.
#pragma once

namespace kometora {

using TLibrary = void*;

// Null when the library or one it needs cannot be loaded.
TLibrary OpenLibrary(const char* AName);
// Null when the library has no such function.
void* LibraryFunction(TLibrary ALibrary, const char* AName);
void CloseLibrary(TLibrary ALibrary);

// SDL2_mixer's file name on this system.
extern const char* const SdlMixerLibraryName;

}  // namespace kometora
