// The installer's helper for the data folder (kometora.nsi runs it as the
// administrator who installs): checks C:\ProgramData\Velmora and its
// Kometora, makes what is missing and gives both their owner and list, by
// the same code as the program (src/platform/win32/UDataFolderGuard.h). Its
// exit code is the outcome: 0 done, 10 a link or no folder in the way, 11 a
// folder another account owns, 12 a call that failed; on a refusal nothing
// is changed. An argument names another folder than C:\ProgramData (tests).
#include <string>
#include <vector>

#include "platform/UProgramArguments.h"
#include "platform/USharedFolder.h"
#include "platform/win32/UDataFolderGuard.h"

int main(int argc, char** argv) {
  using namespace kometora;
  const std::vector<std::string> arguments = ProgramArguments(argc, argv);
  const std::string common = arguments.empty() ? CommonDataFolder() : arguments[0] + "/";
  if (common.size() <= 1) return static_cast<int>(TDataFolderSetup::dsFailed);
  return static_cast<int>(SetUpDataFolderAsAdministrator(common));
}
