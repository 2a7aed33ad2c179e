#include "UUserManager.h"

#include "UIniFile.h"

namespace kometora {

std::string GetDataFolder() { return GetDataFolder("/var/lib/", ExecutableFolder()); }
std::string GetDataFolder(const std::string& ACommonBase, const std::string& AExeFolder) {
  static std::string kept;
  if (kept.empty()) kept = DecideDataFolder(ACommonBase, AExeFolder);
  return kept;
}
std::string DecideDataFolder(const std::string&, const std::string& AExeFolder) {
  return AExeFolder;
}
std::string ExecutableFolder() { return "./"; }

TUserManager::TUserManager() : TUserManager(GetDataFolder()) {}
TUserManager::TUserManager(const std::string& ADataFolder)
    : FIni(std::make_unique<TIniFile>(ADataFolder + "users.ini")) {}
TUserManager::~TUserManager() = default;
std::string TUserManager::FileName() const { return FIni->FileName(); }
void TUserManager::SaveUser(const std::string&) {}
void TUserManager::DeleteUser(const std::string&) {}
std::vector<std::string> TUserManager::GetUsers() const { return {}; }
bool TUserManager::UserExists(const std::string&) const { return false; }
std::string TUserManager::LastUser() const { return {}; }
void TUserManager::SetLastUser(const std::string&) {}
void TUserManager::SetUserString(const std::string&, const std::string&) {}
std::string TUserManager::GetUserString(const std::string&, const std::string&,
                                        const std::string& ADefault) const {
  return ADefault;
}
void TUserManager::SetProgramString(const std::string&, const std::string&) {}
std::string TUserManager::GetProgramString(const std::string&,
                                           const std::string& ADefault) const {
  return ADefault;
}
void TUserManager::Write(const std::string&, const std::string&, const std::string&) {}

}  // namespace kometora
