#include "players/UUserManager.h"

#include <algorithm>

#include "players/UDataFolder.h"
#include "platform/UFileUtil.h"
#include "base/UIniFile.h"
#include "platform/UProgramFolder.h"
#include "platform/UTextLocale.h"
#include "records/UDataLayout.h"

namespace kometora {

namespace {

const std::string ProgramSection = "Programm";
const std::string SolvedSuffix = "_Solved";

// The data folder of this process, fixed by the first GetDataFolder call.
std::string GDataFolder;

bool IsBlank(const std::string& AText) {
  return std::all_of(AText.begin(), AText.end(),
                     [](unsigned char c) { return c <= ' '; });
}

bool SameTextAsciiOnly(const std::string& A, const std::string& B) {
  return std::equal(A.begin(), A.end(), B.begin(), B.end(), [](char a, char b) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; };
    return lower(a) == lower(b);
  });
}

// No character outside ASCII folds to a letter of "programm" or "_solved",
// so comparing ASCII letters without case is the full case-blind rule here.
bool IsReservedSection(const std::string& AName) {
  if (SameTextAsciiOnly(AName, ProgramSection)) return true;
  return AName.size() >= SolvedSuffix.size() &&
         SameTextAsciiOnly(AName.substr(AName.size() - SolvedSuffix.size()), SolvedSuffix);
}

// A name with its sort keys, made once per name: comparing collation keys
// is cheap, collating the names themselves in every comparison is not.
struct TSortName {
  std::wstring Collated;  // collation key of the folded name
  std::u32string Folded;
  std::string Name;
};

// Alphabetical without regard to case in the user's collation; names that
// collate alike keep a fixed order by their text.
bool SortNameLess(const TSortName& A, const TSortName& B) {
  if (A.Collated != B.Collated) return A.Collated < B.Collated;
  if (A.Folded != B.Folded) return A.Folded < B.Folded;
  return A.Name < B.Name;
}

void SortUserNames(std::vector<std::string>& ANames) {
  std::vector<TSortName> keyed;
  keyed.reserve(ANames.size());
  for (std::string& name : ANames) {
    std::u32string folded = IniFoldCase(name);
    std::wstring collated = CollationKey(folded);
    keyed.push_back({std::move(collated), std::move(folded), std::move(name)});
  }
  std::sort(keyed.begin(), keyed.end(), SortNameLess);
  for (std::size_t i = 0; i < keyed.size(); ++i) ANames[i] = std::move(keyed[i].Name);
}

}  // namespace

std::string GetDataFolder() {
  if (!GDataFolder.empty()) return GDataFolder;
  return GetDataFolder(CommonDataFolder(), ExecutableFolder());
}

std::string GetDataFolder(const std::string& ACommonBase, const std::string& AExeFolder) {
  if (GDataFolder.empty()) GDataFolder = DecideDataFolder(ACommonBase, AExeFolder);
  return GDataFolder;
}

TUserManager::TUserManager(const std::string& ADataFolder)
    : FIni(std::make_unique<TIniFile>(InDataFolder(ADataFolder, TDataName::dnPlayers))) {}

TUserManager::~TUserManager() = default;

std::string TUserManager::FileName() const { return FIni->FileName(); }

void TUserManager::Write(const std::string& ASection, const std::string& AKey,
                         const std::string& AValue) {
  try {
    FIni->WriteString(ASection, AKey, AValue);
  } catch (const EIniWriteError&) {
    throw EUserStoreError("In " + DisplayPath(FileName()) + " kann nicht geschrieben werden");
  }
}

void TUserManager::SaveUser(const std::string& AUsername) {
  if (IsBlank(AUsername) || UserExists(AUsername)) return;
  Write(AUsername, "TotalSolvedCount", "0");
}

void TUserManager::DeleteUser(const std::string& AUsername) {
  try {
    FIni->EraseSection(AUsername);
    FIni->EraseSection(AUsername + SolvedSuffix);
  } catch (const EIniWriteError&) {
    throw EUserStoreError("In " + DisplayPath(FileName()) + " kann nicht geschrieben werden");
  }
  if (!SameTextAsciiOnly(LastUser(), AUsername)) return;
  try {
    FIni->DeleteKey(ProgramSection, "LastUser");
  } catch (const EIniWriteError&) {
    // a stale "LastUser" only preselects a name that is no longer listed
  }
}

std::vector<std::string> TUserManager::GetUsers() const {
  std::vector<std::string> users = FIni->ReadSections();
  std::erase_if(users, IsReservedSection);
  SortUserNames(users);
  return users;
}

bool TUserManager::UserExists(const std::string& AUsername) const {
  return !FIni->ReadSection(AUsername).empty();
}

std::string TUserManager::LastUser() const {
  return FIni->ReadString(ProgramSection, "LastUser", "");
}

void TUserManager::SetLastUser(const std::string& AUsername) {
  Write(ProgramSection, "LastUser", AUsername);
}

void TUserManager::SetUserString(const std::string& AKey, const std::string& AValue) {
  if (FCurrentUser.empty()) return;
  Write(FCurrentUser, AKey, AValue);
}

std::string TUserManager::GetUserString(const std::string& AUsername,
                                        const std::string& AKey,
                                        const std::string& ADefault) const {
  if (AUsername.empty()) return ADefault;
  return FIni->ReadString(AUsername, AKey, ADefault);
}

TStoredValues TUserManager::GetUserValues(const std::string& AUsername) const {
  if (AUsername.empty()) return {};
  return FIni->ReadSectionValues(AUsername);
}

void TUserManager::SetProgramString(const std::string& AKey, const std::string& AValue) {
  Write(ProgramSection, AKey, AValue);
}

std::string TUserManager::GetProgramString(const std::string& AKey,
                                           const std::string& ADefault) const {
  return FIni->ReadString(ProgramSection, AKey, ADefault);
}

}  // namespace kometora
