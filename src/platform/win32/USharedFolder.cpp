// The shared data folder on Windows: the common application data folder
// (C:\ProgramData), and an access list that lets all local users change
// what lies in the program's folder but not its rights.
#include "USharedFolder.h"

#include <windows.h>
// after windows.h, which they build on
#include <sddl.h>
#include <shlobj.h>

#include <string>

#include "UWinText.h"

namespace kometora {

namespace {

// Protected (nothing inherited from above); full access for the system,
// the administrators and (for what they make) the creator; read, write,
// execute and delete, but not the rights themselves, for all users.
const wchar_t* const SharedFolderAccess =
    L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICIIO;FA;;;CO)(A;OICI;0x1301bf;;;BU)";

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

// Only the access list is set; owner and group stay.
void SetSharedFolderAccess(const std::string& AFolder) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(
          SharedFolderAccess, SDDL_REVISION_1, &descriptor, nullptr))
    return;
  ::SetFileSecurityW(WidePath(AFolder).c_str(), DACL_SECURITY_INFORMATION, descriptor);
  ::LocalFree(descriptor);
}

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

}  // namespace kometora
