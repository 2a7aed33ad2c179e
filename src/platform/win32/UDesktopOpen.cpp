// Opening a file with its registered program through the Windows shell.
#include "platform/UDesktopOpen.h"

#include <windows.h>
// after windows.h, which they build on
#include <shellapi.h>

#include "platform/win32/UWinText.h"

namespace kometora {

// ShellExecuteW answers a value above 32 when the shell took the file.
bool OpenWithDesktop(const std::string& AFile) {
  const auto result = reinterpret_cast<INT_PTR>(::ShellExecuteW(
      nullptr, L"open", WidePath(AFile).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return result > 32;
}

}  // namespace kometora
