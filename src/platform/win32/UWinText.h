// Text and errors between the program and the Windows API: the program's
// UTF-8 with "/" on one side, UTF-16 with "\" on the other. Only the
// Windows side of the platform layer includes this.
#pragma once

#include <string>

namespace kometora {

std::wstring WideOf(const std::string& AUtf8);
std::string Utf8OfWide(const std::wstring& AWide);

// A UTF-8 path with "/" as the system takes it: UTF-16 with "\", and an
// absolute path too long for MAX_PATH in the "\\?\" form.
std::wstring WidePath(const std::string& AUtf8);
// A path from the system as the program keeps it: UTF-8 with "/".
std::string PathOfWide(const std::wstring& AWide);

// errno for GetLastError(), so that callers on both systems can tell why.
void SetErrnoFromLastError();

}  // namespace kometora
