/*
 * Finds the account's local application data folder and appends the program's own subfolder,
 * ending in a slash.
 */
#include "platform/UAccountFolder.h"

#include <windows.h>
// after windows.h, which it builds on
#include <shlobj.h>

#include "platform/win32/UWinText.h"

namespace kometora {

std::string AccountDataFolder() {
  wchar_t folder[MAX_PATH] = {};
  if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT,
                                folder)))
    return {};
  const std::string path = PathOfWide(folder);
  // Empty on failure, as when the shell call fails.
  return path.empty() ? std::string() : path + "/Kometora/";
}

}  // namespace kometora
