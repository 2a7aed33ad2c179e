/*
 * Loads a shared library with dlopen, with lazy binding and its symbols kept local, looks up
 * functions with dlsym and closes it with dlclose.
 */
#include "platform/USharedLibrary.h"

#include <dlfcn.h>

namespace kometora {

const char* const SdlMixerLibraryName = "libSDL2_mixer-2.0.so.0";

TLibrary OpenLibrary(const char* AName) { return dlopen(AName, RTLD_LAZY | RTLD_LOCAL); }

void* LibraryFunction(TLibrary ALibrary, const char* AName) { return dlsym(ALibrary, AName); }

void CloseLibrary(TLibrary ALibrary) { dlclose(ALibrary); }

}  // namespace kometora
