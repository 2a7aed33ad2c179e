/*
 * Copies the command-line arguments after the program's own name into strings, or gives none when
 * no others follow.
 */
#include "platform/UProgramArguments.h"

namespace kometora {

std::vector<std::string> ProgramArguments(int AArgc, char** AArgv) {
  return AArgc > 1 ? std::vector<std::string>(AArgv + 1, AArgv + AArgc)
                   : std::vector<std::string>();
}

}  // namespace kometora
