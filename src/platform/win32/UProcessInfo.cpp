#include "platform/UProcessInfo.h"

#include <windows.h>

#include "platform/win32/UWinText.h"

namespace kometora {

std::string MachineName() {
  wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
  if (!::GetComputerNameW(name, &size) || size == 0) return "localhost";
  return Utf8OfWide(std::wstring(name, size));
}

const char* SystemName() { return "Windows"; }

long long ProcessId() { return ::GetCurrentProcessId(); }

// A process that cannot be opened for lack of rights still runs; only "no
// such process" (an invalid id) counts as ended, or one whose exit code is set.
bool ProcessEnded(long long APid) {
  if (APid <= 0) return false;
  HANDLE process =
      ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(APid));
  if (process == nullptr) return ::GetLastError() == ERROR_INVALID_PARAMETER;
  DWORD code = 0;
  const bool ended = ::GetExitCodeProcess(process, &code) && code != STILL_ACTIVE;
  ::CloseHandle(process);
  return ended;
}

}  // namespace kometora
