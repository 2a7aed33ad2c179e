// Making the shared data folder: its access rights and the one-time copy of
// older data from the executable's folder.
#pragma once

#include <string>

namespace kometora {

// The machine's folder for data common to all users.
inline const std::string CommonDataFolder = "/var/lib/";

// Group "users", set-group-id, mode 2775 and a default ACL that keeps new
// files and folders writable for the group. Failures are ignored.
void SetDataFolderAccess(const std::string& AFolder);

// Copies "users.ini" and the files of "Protokolle" from AOldFolder into
// ADataFolder without overwriting; the first failure ends it silently.
void MigrateFromProgramFolder(const std::string& ADataFolder,
                              const std::string& AOldFolder);

// True when this account may create and delete files in AFolder.
bool FolderWritable(const std::string& AFolder);

}  // namespace kometora
