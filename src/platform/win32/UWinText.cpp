#include "platform/win32/UWinText.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>

namespace kometora {

std::wstring WideOf(const std::string& AUtf8) {
  if (AUtf8.empty()) return {};
  const int size = static_cast<int>(AUtf8.size());
  const int units = ::MultiByteToWideChar(CP_UTF8, 0, AUtf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, AUtf8.data(), size, wide.data(), units);
  return wide;
}

std::string Utf8OfWide(const std::wstring& AWide) {
  if (AWide.empty()) return {};
  const int size = static_cast<int>(AWide.size());
  const int bytes =
      ::WideCharToMultiByte(CP_UTF8, 0, AWide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(bytes), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, AWide.data(), size, text.data(), bytes, nullptr, nullptr);
  return text;
}

std::wstring WidePath(const std::string& AUtf8) {
  std::wstring wide = WideOf(AUtf8);
  std::replace(wide.begin(), wide.end(), L'/', L'\\');
  return wide;
}

std::string PathOfWide(const std::wstring& AWide) {
  std::string text = Utf8OfWide(AWide);
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

void SetErrnoFromLastError() {
  switch (::GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME: errno = ENOENT; break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: errno = EEXIST; break;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: errno = EACCES; break;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: errno = EBUSY; break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: errno = ENOSPC; break;
    case ERROR_CANT_RESOLVE_FILENAME: errno = ELOOP; break;
    case ERROR_DIRECTORY: errno = EISDIR; break;
    default: errno = EIO; break;
  }
}

}  // namespace kometora
