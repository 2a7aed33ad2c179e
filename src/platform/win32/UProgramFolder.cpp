// The executable's folder on Windows, from GetModuleFileNameW.
#include "platform/UProgramFolder.h"

#include <windows.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/UFileUtil.h"
#include "platform/win32/UWinText.h"

namespace kometora {

// Answers the executable's folder with a trailing delimiter, doubling the buffer while the path
// fills it; if GetModuleFileNameW fails, the current folder is answered instead.
std::string ExecutableFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    if (length == 0) break;
    // A length equal to the buffer size means the path was truncated.
    if (length < path.size()) {
      path.resize(length);
      const std::string exe = PathOfWide(path);
      return WithDelimiter(exe.substr(0, exe.find_last_of('/')));
    }
    path.resize(path.size() * 2);  // cut off: try a longer buffer
  }
  std::error_code error;
  return WithDelimiter(PathOfWide(std::filesystem::current_path(error).wstring()));
}

}  // namespace kometora
