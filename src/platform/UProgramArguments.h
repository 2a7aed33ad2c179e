// The program's command-line arguments as UTF-8 text. POSIX
// (posix/UProgramArguments.cpp): argv as given. Windows
// (win32/UProgramArguments.cpp): the wide command line, since argv holds
// the arguments in the ANSI code page, where "Łukasz" under a German
// Windows is no longer the name of the file.
#pragma once

#include <string>
#include <vector>

namespace kometora {

// The arguments after the program's own name.
std::vector<std::string> ProgramArguments(int AArgc, char** AArgv);

}  // namespace kometora
