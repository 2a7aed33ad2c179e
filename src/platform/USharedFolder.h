// The machine's folder for data that all its users share, and the rights
// that let every local user read and write what lies in a folder there.
// POSIX (posix/USharedFolder.cpp): "/var/lib/", group "users" with a default
// ACL. Windows (win32/USharedFolder.cpp): the common application data folder
// (C:\ProgramData) with a protected access list for system, administrators,
// the creator and all users; a link or another account's folder in its place
// is refused (win32/UDataFolderGuard.h). Paths are UTF-8 with "/" and end in
// "/".
#pragma once

#include <string>

namespace kometora {

// The folder, ending in "/"; empty when the system cannot say.
std::string CommonDataFolder();

// Makes AFolder (without trailing delimiter) with its missing parents; the
// folder itself gets the shared rights. On Windows it is made with them in
// one step, so that no crash can leave it without them, and neither it nor
// its parent may be a link or belong to another account. True when the
// folder is there afterwards and may be used.
bool CreateSharedFolder(const std::string& AFolder);

// The file in which an administrator sets the data folder for the whole
// machine: "/etc/kometora.conf" on POSIX, "Velmora/Kometora.ini" in the
// common application data folder on Windows. Users may read it, not change it.
std::string MachineSettingFile();

// True when this account may create and delete files in AFolder.
bool FolderWritable(const std::string& AFolder);

// True when this account may change what the entry holds, or it is missing:
// a file it may write and replace, a folder it may make files in. A file
// another program holds open counts as changeable (that passes).
bool EntryChangeable(const std::string& APath);

// What an administrator can do when an account may not change the shared
// data, as a German sentence for the user.
std::string SharedFolderAdvice();

}  // namespace kometora
