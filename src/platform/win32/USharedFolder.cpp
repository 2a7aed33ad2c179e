// The shared data folder on Windows: the common application data folder
// (C:\ProgramData), and an access list that lets all local users change
// what lies in the program's folder but not its rights.
#include "platform/USharedFolder.h"

#include <windows.h>
// after windows.h, which it builds on
#include <shlobj.h>

#include <string>

#include "platform/win32/UDataFolderGuard.h"
#include "platform/win32/UWinText.h"

namespace kometora {

namespace {

bool IsFolder(const std::wstring& APath) {
  const DWORD attributes = ::GetFileAttributesW(APath.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A file or folder opened for the rights that changing it takes; a holder
// that does not share it answers with a sharing violation, which passes.
bool MayOpenFor(const std::wstring& APath, DWORD AAccess) {
  HANDLE entry = ::CreateFileW(APath.c_str(), AAccess,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (entry != INVALID_HANDLE_VALUE) {
    ::CloseHandle(entry);
    return true;
  }
  const DWORD why = ::GetLastError();
  return why == ERROR_SHARING_VIOLATION || why == ERROR_FILE_NOT_FOUND ||
         why == ERROR_PATH_NOT_FOUND;
}

}  // namespace

std::string CommonDataFolder() {
  wchar_t folder[MAX_PATH] = {};
  if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT,
                                folder)))
    return {};
  std::string path = PathOfWide(folder);
  if (path.empty()) return {};
  if (path.back() != '/') path += '/';
  return path;
}

// Beside the machine's data folder, where the installer writes it.
std::string MachineSettingFile() {
  const std::string common = CommonDataFolder();
  return common.empty() ? std::string() : common + "Velmora/Kometora.ini";
}

bool CreateSharedFolder(const std::string& AFolder) { return MakeDataFolderAsUser(AFolder); }

// Windows has no cheap answer to "may I make and delete files here": a
// probe file is made and goes again when its handle closes, also when this
// process is killed.
bool FolderWritable(const std::string& AFolder) {
  std::string folder = AFolder;
  if (!folder.empty() && folder.back() == '/') folder.pop_back();
  const std::string probe =
      folder + "/.kometora-probe-" + std::to_string(::GetCurrentProcessId());
  HANDLE file = ::CreateFileW(WidePath(probe).c_str(), GENERIC_WRITE | DELETE, 0, nullptr,
                              CREATE_NEW, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE,
                              nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(file);
  return true;
}

// Replacing a file another account made takes the right to write it and to
// delete it; the rights are asked for without changing anything.
bool EntryChangeable(const std::string& APath) {
  const std::wstring path = WidePath(APath);
  if (IsFolder(path)) return MayOpenFor(path, FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY);
  return MayOpenFor(path, FILE_WRITE_DATA | FILE_APPEND_DATA | DELETE);
}

std::string SharedFolderAdvice() {
  return "Ein Administrator kann das beheben, indem er Kometora erneut installiert: "
         "Die Installation gibt dem Ordner wieder die Rechte für alle Benutzer.";
}

}  // namespace kometora
