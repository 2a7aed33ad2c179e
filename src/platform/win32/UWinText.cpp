#include "platform/win32/UWinText.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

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

namespace {

// Paths from this length on are refused by calls that keep to MAX_PATH
// (CreateDirectoryW leaves twelve units for a file name in the folder).
constexpr std::size_t LongPathUnits = MAX_PATH - 12;

bool IsDriveAbsolute(const std::wstring& APath) {
  return APath.size() >= 3 && APath[1] == L':' && APath[2] == L'\\';
}

bool IsUnc(const std::wstring& APath) {
  return APath.size() >= 3 && APath[0] == L'\\' && APath[1] == L'\\' && APath[2] != L'?' &&
         APath[2] != L'.';
}

// The system takes a path in the "\\?\" form as it is, without folding "."
// and ".." or doubled delimiters: a path holding one of them is left to the
// usual rules.
bool NeedsFolding(const std::wstring& APath) {
  if (APath.find(L"\\\\", 1) != std::wstring::npos) return true;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = std::min(APath.find(L'\\', start), APath.size());
    const std::wstring_view part(APath.data() + start, end - start);
    if (part == L"." || part == L"..") return true;
    if (end == APath.size()) return false;
    start = end + 1;
  }
}

}  // namespace

// A long absolute path goes in the "\\?\" form, which reaches 32767 units
// without the long-path setting of Windows 10 and its manifest entry; a
// short one stays as it is, for calls that do not take that form.
std::wstring WidePath(const std::string& AUtf8) {
  std::wstring wide = WideOf(AUtf8);
  std::replace(wide.begin(), wide.end(), L'/', L'\\');
  if (wide.size() < LongPathUnits || NeedsFolding(wide)) return wide;
  if (IsDriveAbsolute(wide)) return L"\\\\?\\" + wide;
  if (IsUnc(wide)) return L"\\\\?\\UNC\\" + wide.substr(2);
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
