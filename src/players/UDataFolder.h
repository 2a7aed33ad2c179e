// Making the shared data folder: its access rights and the one-time copy of
// older data from the executable's folder.
#pragma once

#include <string>

#include "platform/USharedFolder.h"

namespace kometora {

// True when this account may change everything the program writes in the
// data folder AFolder (ending in "/"): make files there, rewrite "users.ini"
// and the protocols and search tests another account made, and add to
// "Protokolle" and "Suchtests". An account that may only make new files
// would lose its option changes, runs and tests.
bool DataFolderChangeable(const std::string& AFolder);

// Copies "users.ini" and the files of "Protokolle" from AOldFolder into
// ADataFolder without overwriting; the first failure ends it silently.
void MigrateFromProgramFolder(const std::string& ADataFolder,
                              const std::string& AOldFolder);

}  // namespace kometora
