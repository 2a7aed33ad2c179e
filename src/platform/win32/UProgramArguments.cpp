#include "platform/UProgramArguments.h"

#include <windows.h>
// after windows.h, which it builds on
#include <shellapi.h>

#include "platform/win32/UWinText.h"

namespace kometora {

// The narrow argv is not read: its text is already lost.
std::vector<std::string> ProgramArguments(int, char**) {
  std::vector<std::string> arguments;
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) return arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(Utf8OfWide(wide[i]));
  ::LocalFree(wide);
  return arguments;
}

}  // namespace kometora
