#include "platform/win32/UDataFolderGuard.h"

#include <windows.h>
// after windows.h, which they build on
#include <aclapi.h>
#include <sddl.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/UFileUtil.h"
#include "platform/win32/UInstallerShared.h"
#include "platform/win32/UWinText.h"

namespace kometora {

namespace {

// The publisher's folder: only the administrators and the system change it;
// users look into it and go through it. Its entries for users are not
// inherited, and the program's folder in it has a protected list of its own.
const wchar_t* const PublisherFolderAccess =
    L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;;0x1200a9;;;BU)";

// The machine's setting: users read it; only administrators change it.
const wchar_t* const MachineSettingAccess = L"D:P(A;;FA;;;SY)(A;;FA;;;BA)(A;;FR;;;BU)";

// A security descriptor made from SDDL text, freed with the object; none for
// no text.
class TDescriptor {
 public:
  explicit TDescriptor(const wchar_t* ASddl) {
    if (ASddl)
      ::ConvertStringSecurityDescriptorToSecurityDescriptorW(ASddl, SDDL_REVISION_1,
                                                             &FDescriptor, nullptr);
  }
  ~TDescriptor() { ::LocalFree(FDescriptor); }
  TDescriptor(const TDescriptor&) = delete;
  TDescriptor& operator=(const TDescriptor&) = delete;
  PSECURITY_DESCRIPTOR Get() const { return FDescriptor; }

 private:
  PSECURITY_DESCRIPTOR FDescriptor = nullptr;
};

class THandle {
 public:
  THandle() = default;
  explicit THandle(HANDLE AHandle) : FHandle(AHandle) {}
  ~THandle() { Reset(INVALID_HANDLE_VALUE); }
  THandle(const THandle&) = delete;
  THandle& operator=(const THandle&) = delete;
  void Reset(HANDLE AHandle) {
    if (FHandle != INVALID_HANDLE_VALUE) ::CloseHandle(FHandle);
    FHandle = AHandle;
  }
  HANDLE Get() const { return FHandle; }
  bool IsOpen() const { return FHandle != INVALID_HANDLE_VALUE; }

 private:
  HANDLE FHandle = INVALID_HANDLE_VALUE;
};

// One level and the list it is made with (none: what its parent gives).
struct TLevel {
  std::wstring Path;
  const wchar_t* Access;
};

bool IsThisAccount(PSID AOwner) {
  HANDLE token = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  std::vector<std::byte> buffer(256);
  DWORD size = 0;
  bool same = false;
  if (::GetTokenInformation(token, TokenUser, buffer.data(), static_cast<DWORD>(buffer.size()),
                            &size))
    same = ::EqualSid(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, AOwner) != 0;
  ::CloseHandle(token);
  return same;
}

TFolderOwner OwnerClass(PSID AOwner) {
  if (AOwner == nullptr || !::IsValidSid(AOwner)) return TFolderOwner::foUnknown;
  if (::IsWellKnownSid(AOwner, WinBuiltinAdministratorsSid)) return TFolderOwner::foAdministrators;
  if (::IsWellKnownSid(AOwner, WinLocalSystemSid)) return TFolderOwner::foSystem;
  return IsThisAccount(AOwner) ? TFolderOwner::foThisAccount : TFolderOwner::foOther;
}

TFolderOwner OwnerOf(HANDLE AFolder) {
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (::GetSecurityInfo(AFolder, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                        nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
    return TFolderOwner::foUnknown;
  const TFolderOwner result = OwnerClass(owner);
  ::LocalFree(descriptor);
  return result;
}

// Opened without delete sharing and without following a link: while the
// handle is open nobody renames or removes the level to put another in its
// place.
void OpenLevel(const std::wstring& APath, THandle& AHandle) {
  AHandle.Reset(::CreateFileW(APath.c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                              nullptr));
}

TFolderFacts FactsOf(const THandle& ALevel) {
  TFolderFacts facts;
  if (!ALevel.IsOpen()) {
    const DWORD why = ::GetLastError();
    facts.Exists = why != ERROR_FILE_NOT_FOUND && why != ERROR_PATH_NOT_FOUND;
    return facts;
  }
  facts.Exists = true;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(ALevel.Get(), &info)) return facts;
  facts.Known = true;
  facts.Folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  facts.Link = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  facts.Owner = OwnerOf(ALevel.Get());
  return facts;
}

bool MakeFolder(const TLevel& ALevel) {
  const TDescriptor access(ALevel.Access);
  SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), access.Get(), FALSE};
  return ::CreateDirectoryW(ALevel.Path.c_str(), access.Get() ? &attributes : nullptr) ||
         ::GetLastError() == ERROR_ALREADY_EXISTS;
}

// The level as it is found, made when missing; AHeld keeps it open. A level
// made here is judged again, so that one put in its place meanwhile is
// refused too.
TFolderVerdict TakeLevel(const TLevel& ALevel, THandle& AHeld) {
  OpenLevel(ALevel.Path, AHeld);
  TFolderVerdict verdict = JudgeFolderLevel(FactsOf(AHeld));
  if (verdict != TFolderVerdict::fvMake) return verdict;
  if (!MakeFolder(ALevel)) return TFolderVerdict::fvUnknown;
  OpenLevel(ALevel.Path, AHeld);
  verdict = JudgeFolderLevel(FactsOf(AHeld));
  return verdict == TFolderVerdict::fvMake ? TFolderVerdict::fvUnknown : verdict;
}

// The administrators as owner and the level's protected list, carried down
// to what the folder already holds as their inherited entries.
bool GiveListAndOwner(const TLevel& ALevel) {
  const TDescriptor access(ALevel.Access);
  BOOL present = FALSE;
  BOOL defaulted = FALSE;
  PACL list = nullptr;
  if (!access.Get() || !::GetSecurityDescriptorDacl(access.Get(), &present, &list, &defaulted) ||
      !present)
    return false;
  std::vector<std::byte> admins(SECURITY_MAX_SID_SIZE);
  DWORD size = static_cast<DWORD>(admins.size());
  if (!::CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, admins.data(), &size))
    return false;
  std::wstring path = ALevel.Path;
  return ::SetNamedSecurityInfoW(path.data(), SE_FILE_OBJECT,
                                 OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION |
                                     PROTECTED_DACL_SECURITY_INFORMATION,
                                 admins.data(), nullptr, list, nullptr) == ERROR_SUCCESS;
}

TDataFolderSetup SetupOf(TFolderVerdict AVerdict) {
  switch (AVerdict) {
    case TFolderVerdict::fvLink: return TDataFolderSetup::dsLink;
    case TFolderVerdict::fvForeignOwner: return TDataFolderSetup::dsForeignOwner;
    default: return TDataFolderSetup::dsFailed;
  }
}

}  // namespace

TFolderVerdict JudgeFolderLevel(const TFolderFacts& AFacts) {
  if (!AFacts.Exists) return TFolderVerdict::fvMake;
  if (!AFacts.Known) return TFolderVerdict::fvUnknown;
  if (AFacts.Link || !AFacts.Folder) return TFolderVerdict::fvLink;
  switch (AFacts.Owner) {
    case TFolderOwner::foAdministrators:
    case TFolderOwner::foSystem:
    case TFolderOwner::foThisAccount: return TFolderVerdict::fvTake;
    case TFolderOwner::foOther: return TFolderVerdict::fvForeignOwner;
    case TFolderOwner::foUnknown: break;
  }
  return TFolderVerdict::fvUnknown;
}

// Both levels are checked (and made) before either is changed, and stay
// held open until both have their lists.
TDataFolderSetup SetUpDataFolderAsAdministrator(const std::string& ACommonFolder) {
  const TLevel levels[] = {{WidePath(ACommonFolder + "Velmora"), PublisherFolderAccess},
                           {WidePath(ACommonFolder + "Velmora/Kometora"), DataFolderAccess}};
  THandle held[std::size(levels)];
  for (std::size_t i = 0; i < std::size(levels); ++i) {
    const TFolderVerdict verdict = TakeLevel(levels[i], held[i]);
    if (verdict != TFolderVerdict::fvTake) return SetupOf(verdict);
  }
  for (const TLevel& level : levels)
    if (!GiveListAndOwner(level)) return TDataFolderSetup::dsFailed;
  return TDataFolderSetup::dsDone;
}

// The publisher's folder takes what its parent gives, as a folder the
// account makes in C:\ProgramData does.
bool MakeDataFolderAsUser(const std::string& AFolder) {
  const std::filesystem::path folder(WidePath(AFolder));
  std::error_code error;
  std::filesystem::create_directories(folder.parent_path().parent_path(), error);
  const TLevel levels[] = {{folder.parent_path().wstring(), nullptr},
                           {folder.wstring(), DataFolderAccess}};
  THandle held[std::size(levels)];
  for (std::size_t i = 0; i < std::size(levels); ++i)
    if (TakeLevel(levels[i], held[i]) != TFolderVerdict::fvTake) return false;
  return true;
}

bool WriteMachineSettingAsAdministrator(const std::string& AFile, const std::string& AText) {
  if (AText.empty()) return RemoveOrEmptyFile(AFile);
  return ReplaceFileAtomically(AFile, AText) &&
         GiveListAndOwner({WidePath(AFile), MachineSettingAccess});
}

}  // namespace kometora
