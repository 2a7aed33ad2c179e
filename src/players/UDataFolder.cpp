#include "players/UDataFolder.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <vector>

#include "platform/UFileUtil.h"
#include "platform/UProgramFolder.h"
#include "platform/USharedFolder.h"
#include "players/UMachineSetting.h"
#include "players/UUserManager.h"

namespace kometora {

namespace fs = std::filesystem;

namespace {

// Copies made like files of our own (created with the folder's default
// rights, not the old file's mode), so the others can write them too.
bool CopyFileNoOverwrite(const std::string& ASource, const std::string& ATarget) {
  const auto bytes = ReadWholeFile(ASource, TLinks::lkFollow);  // the old folder is not shared
  return bytes && WriteNewFile(ATarget, *bytes);
}

// The names of everything in the folder that is not itself a folder, sorted.
std::vector<std::string> FilesIn(const fs::path& AFolder) {
  std::vector<std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(AFolder)) {
    std::error_code error;
    if (!entry.is_directory(error)) files.push_back(Utf8Of(entry.path().filename()));
  }
  std::sort(files.begin(), files.end());
  return files;
}

bool MigrateProtocols(const std::string& ADataFolder, const std::string& AOldFolder) {
  const fs::path oldProtocols = PathOf(AOldFolder + "Protokolle");
  std::error_code error;
  if (!fs::is_directory(oldProtocols, error)) return true;
  const std::string newProtocols = ADataFolder + "Protokolle/";
  fs::create_directories(PathOf(newProtocols), error);
  if (error) return false;
  for (const std::string& name : FilesIn(oldProtocols)) {
    const std::string target = newProtocols + name;
    if (EntryExists(target)) continue;
    if (!CopyFileNoOverwrite(AOldFolder + "Protokolle/" + name, target)) return false;
  }
  return true;
}

// Made with its access list, so that no crash leaves a folder without it.
bool CreateDataFolder(const std::string& AFolder, const std::string& AOldFolder) {
  if (!CreateSharedFolder(AFolder.substr(0, AFolder.size() - 1)) || !FolderExists(AFolder))
    return false;
  MigrateFromProgramFolder(AFolder, AOldFolder);
  return true;
}

}  // namespace

void MigrateFromProgramFolder(const std::string& ADataFolder, const std::string& AOldFolder) {
  try {
    std::error_code error;
    const std::string oldIni = AOldFolder + "users.ini";
    const std::string newIni = ADataFolder + "users.ini";
    if (EntryExists(oldIni, TLinks::lkFollow) && !EntryExists(newIni) &&
        !CopyFileNoOverwrite(oldIni, newIni))
      return;
    MigrateProtocols(ADataFolder, AOldFolder);
  } catch (...) {
    // what was copied stays; the program goes on with it
  }
}

namespace {

// The folders below the data folder that hold files of every player: the
// run protocols and the search tests (a summary file and a folder of
// detail files per player).
const char* const SharedSubfolders[] = {"Protokolle", "Suchtests"};

bool SubfolderChangeable(const std::string& AFolder) {
  if (!EntryChangeable(AFolder)) return false;
  const std::vector<std::string> names = EntryNames(AFolder);
  return std::all_of(names.begin(), names.end(), [&](const std::string& AName) {
    return EntryChangeable(AFolder + "/" + AName);
  });
}

}  // namespace

bool DataFolderChangeable(const std::string& AFolder) {
  if (!FolderWritable(AFolder) || !EntryChangeable(AFolder + "users.ini")) return false;
  return std::all_of(std::begin(SharedSubfolders), std::end(SharedSubfolders),
                     [&](const char* AName) { return SubfolderChangeable(AFolder + AName); });
}

std::string DecideDataFolder(const std::string& ACommonBase, const std::string& AExeFolder) {
  return DecideDataFolder(ACommonBase, AExeFolder, MachineSettingFile());
}

// A folder the administrator set is taken as it is, reachable or not: the
// program says so when it is not, and never writes elsewhere instead.
std::string DecideDataFolder(const std::string& ACommonBase, const std::string& AExeFolder,
                             const std::string& ASettingFile) {
  const std::string machineFolder = MachineDataFolder(ASettingFile);
  if (!machineFolder.empty()) return machineFolder;
  const std::string exeFolder = WithDelimiter(AExeFolder);
  if (ACommonBase.empty()) return exeFolder;
  const std::string common = WithDelimiter(ACommonBase) + "Velmora/Kometora/";
  if (!FolderExists(common) && !CreateDataFolder(common, exeFolder)) return exeFolder;
  // An account outside the folder's group writes beside the executable when
  // it can; when it cannot write there either, the shared folder is kept.
  if (!FolderWritable(common) && FolderWritable(exeFolder)) return exeFolder;
  return common;
}

}  // namespace kometora
