// The player store: the data folder shared by all users of the machine, and
// the player file "users.ini" in it (section "Programm" plus one section per
// player). Every read goes to the file, every write changes it at once.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kometora {

class TIniFile;

// Keys and values of one section, as stored; keys match without regard to
// case (IniSameText).
using TStoredValues = std::vector<std::pair<std::string, std::string>>;

// A write to the player file that was refused; what() is the German message
// shown to the user ("In <path> kann nicht geschrieben werden").
class EUserStoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The data folder, ending in "/". Decided once per process at the first call
// and kept from then on.
std::string GetDataFolder();

// The same, with the machine's common data folder (normally "/var/lib/") and
// the executable's folder handed in; the first call in a process decides and
// keeps the folder, later calls return the kept one. Tests call this first so
// that the process never touches the real data folder.
std::string GetDataFolder(const std::string& ACommonBase,
                          const std::string& AExeFolder);

// One decision as GetDataFolder makes it, without keeping it: creates
// ACommonBase + "Velmora/Kometora/" when missing (access rights, migration),
// or falls back to AExeFolder, also when this account cannot write the shared
// folder but can write AExeFolder. An empty ACommonBase means there is none.
std::string DecideDataFolder(const std::string& ACommonBase,
                             const std::string& AExeFolder);
// The same with the machine's setting file handed in: a folder it names
// (UMachineSetting.h) is the data folder, as it is, without rights made or
// data copied into it.
std::string DecideDataFolder(const std::string& ACommonBase, const std::string& AExeFolder,
                             const std::string& ASettingFile);

class TUserManager {
 public:
  // Opens "users.ini" in GetDataFolder().
  TUserManager();
  // Opens "users.ini" in the given folder (ending in "/").
  explicit TUserManager(const std::string& ADataFolder);
  ~TUserManager();
  TUserManager(const TUserManager&) = delete;
  TUserManager& operator=(const TUserManager&) = delete;

  const std::string& CurrentUser() const { return FCurrentUser; }
  void SetCurrentUser(const std::string& AValue) { FCurrentUser = AValue; }

  // Full path of the player file.
  std::string FileName() const;

  void SaveUser(const std::string& AUsername);
  void DeleteUser(const std::string& AUsername);
  std::vector<std::string> GetUsers() const;
  bool UserExists(const std::string& AUsername) const;
  std::string LastUser() const;
  void SetLastUser(const std::string& AUsername);
  void SetUserString(const std::string& AKey, const std::string& AValue);
  std::string GetUserString(const std::string& AUsername,
                            const std::string& AKey,
                            const std::string& ADefault) const;
  // Every key of the player's section with its value, read from the file
  // once; empty for an empty name.
  TStoredValues GetUserValues(const std::string& AUsername) const;
  void SetProgramString(const std::string& AKey, const std::string& AValue);
  std::string GetProgramString(const std::string& AKey,
                               const std::string& ADefault) const;

 private:
  void Write(const std::string& ASection, const std::string& AKey,
             const std::string& AValue);

  std::unique_ptr<TIniFile> FIni;
  std::string FCurrentUser;
};

}  // namespace kometora
