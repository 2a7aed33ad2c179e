// Where the program's own read-only files are: the executable's folder and the
// places near it that hold the pictures and sounds, in the build tree and in
// an installed system (/usr/bin/kometora with /usr/share/kometora/).
#pragma once

#include <initializer_list>
#include <string>

namespace kometora {

// APath with a trailing "/" (an empty path becomes "/").
std::string WithDelimiter(std::string APath);

// True when APath names a folder (also through a symbolic link).
bool FolderExists(const std::string& APath);

// The folder of the running executable, ending in "/"; the current folder
// when the executable's path cannot be read. One side per system
// (posix/UProgramFolder.cpp, win32/UProgramFolder.cpp).
std::string ExecutableFolder();

// The folders searched for the program's files, relative to the executable's
// folder, in this order: beside it, one and two folders above it (the build
// tree), then the install layout's shared data folder.
inline constexpr const char* ProgramFileBases[] = {"", "../", "../../",
                                                   "../share/kometora/"};

// The first ABase + base + subfolder (bases in the order above, for each base
// the subfolders in the order given) under which AInside is a folder, as the
// part after ABase, e.g. "../Assets/". Empty when there is none. ABase ends
// in "/"; AInside may be empty (the subfolder itself must exist).
std::string FindNearProgram(const std::string& ABase,
                            std::initializer_list<const char*> ASubfolders,
                            const std::string& AInside = "");

}  // namespace kometora
