// The installer's helper for the data folder (kometora.nsi runs it as the
// administrator who installs): checks C:\ProgramData\Velmora and its
// Kometora, makes what is missing and gives both their owner and list, by
// the same code as the program (src/platform/win32/UDataFolderGuard.h). With
// "/DATENORDNER=<folder>" it then writes the machine's setting
// (Velmora\Kometora.ini, which users may read but not change) that names the
// data folder for all users, for example one on the clinic's file server; an
// empty folder removes the setting. Its exit code is the outcome: 0 done,
// 10 a link or no folder in the way, 11 a folder another account owns, 12 a
// call that failed; on a refusal nothing is changed. Another argument names
// another folder than C:\ProgramData (tests).
#include <optional>
#include <string>
#include <vector>

#include "platform/UProgramArguments.h"
#include "platform/USharedFolder.h"
#include "platform/win32/UDataFolderGuard.h"
#include "players/UMachineSetting.h"

namespace {

const std::string SettingOption = "/DATENORDNER=";

struct THelperArguments {
  std::string Common;                  // ends in "/"
  std::optional<std::string> Setting;  // the folder to set, when asked
};

// Windows reads a "\" before the closing quote as an escaped quote: a
// trailing quote or "\" is the administrator's quoting, not the folder's.
std::string WithoutTrailingQuoting(std::string AFolder) {
  while (!AFolder.empty() && (AFolder.back() == '"' || AFolder.back() == '\\'))
    AFolder.pop_back();
  return AFolder;
}

THelperArguments Parse(const std::vector<std::string>& AArguments) {
  THelperArguments parsed{kometora::CommonDataFolder(), std::nullopt};
  for (const std::string& argument : AArguments) {
    if (argument.rfind(SettingOption, 0) == 0)
      parsed.Setting = WithoutTrailingQuoting(argument.substr(SettingOption.size()));
    else
      parsed.Common = argument + "/";
  }
  return parsed;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kometora;
  const THelperArguments arguments = Parse(ProgramArguments(argc, argv));
  if (arguments.Common.size() <= 1) return static_cast<int>(TDataFolderSetup::dsFailed);
  const TDataFolderSetup setup = SetUpDataFolderAsAdministrator(arguments.Common);
  if (setup != TDataFolderSetup::dsDone || !arguments.Setting) return static_cast<int>(setup);
  const std::string text =
      arguments.Setting->empty() ? std::string() : MachineSettingText(*arguments.Setting);
  return static_cast<int>(
      WriteMachineSettingAsAdministrator(arguments.Common + "Velmora/Kometora.ini", text)
          ? TDataFolderSetup::dsDone
          : TDataFolderSetup::dsFailed);
}
