// The machine's folder for data that all its users share, and the rights
// that let every local user read and write what lies in a folder there.
// POSIX (posix/USharedFolder.cpp): "/var/lib/", group "users" with a default
// ACL. Windows (win32/USharedFolder.cpp): the common application data folder
// (C:\ProgramData) with a protected access list for system, administrators,
// the creator and all users. Paths are UTF-8 with "/" and end in "/".
#pragma once

#include <string>

namespace kometora {

// The folder, ending in "/"; empty when the system cannot say.
std::string CommonDataFolder();

// Gives AFolder (without trailing delimiter) the shared rights; failures are
// ignored.
void SetSharedFolderAccess(const std::string& AFolder);

// True when this account may create and delete files in AFolder.
bool FolderWritable(const std::string& AFolder);

}  // namespace kometora
