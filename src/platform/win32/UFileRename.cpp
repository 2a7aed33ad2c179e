#include "platform/win32/UFileRename.h"

#include <windows.h>

#include <cstddef>
#include <vector>

#include "platform/win32/URetryWhileHeld.h"
#include "platform/win32/UWinText.h"

namespace kometora {

namespace {

// The program is built for Windows 7 on, whose headers lack the rename of
// Windows 10 1607: its class, flags and FILE_RENAME_INFO as it then reads.
constexpr auto FileRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);
constexpr DWORD RenameReplaceIfExists = 0x1;
constexpr DWORD RenamePosixSemantics = 0x2;
struct TRenameInfoEx {
  DWORD Flags;
  HANDLE RootDirectory;
  DWORD FileNameLength;  // bytes
  WCHAR FileName[1];
};

// The rename's description with room for the new name behind it.
std::vector<std::byte> RenameInfo(const std::wstring& ATo) {
  const DWORD nameBytes = static_cast<DWORD>(ATo.size() * sizeof(wchar_t));
  std::vector<std::byte> buffer(sizeof(TRenameInfoEx) + nameBytes);
  auto* info = reinterpret_cast<TRenameInfoEx*>(buffer.data());
  info->Flags = RenameReplaceIfExists | RenamePosixSemantics;
  info->RootDirectory = nullptr;
  info->FileNameLength = nameBytes;
  std::copy(ATo.begin(), ATo.end(), info->FileName);
  return buffer;
}

enum class TRenamed { rnDone, rnRefused, rnUnsupported };

// Older Windows, other file systems and Wine do not know the call or the
// flags: they answer with one of these.
bool IsUnsupported(DWORD AError) {
  return AError == ERROR_INVALID_PARAMETER || AError == ERROR_NOT_SUPPORTED ||
         AError == ERROR_INVALID_FUNCTION || AError == ERROR_CALL_NOT_IMPLEMENTED;
}

TRenamed RenameByHandle(const std::wstring& AFrom, const std::wstring& ATo) {
  HANDLE file = ::CreateFileW(AFrom.c_str(), DELETE | SYNCHRONIZE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return TRenamed::rnRefused;
  std::vector<std::byte> info = RenameInfo(ATo);
  const bool done = ::SetFileInformationByHandle(file, FileRenameInfoEx, info.data(),
                                                 static_cast<DWORD>(info.size())) != 0;
  const DWORD why = ::GetLastError();
  ::CloseHandle(file);
  ::SetLastError(why);
  if (done) return TRenamed::rnDone;
  return IsUnsupported(why) ? TRenamed::rnUnsupported : TRenamed::rnRefused;
}

bool RenameOnce(const std::wstring& AFrom, const std::wstring& ATo) {
  const TRenamed renamed = RenameByHandle(AFrom, ATo);
  if (renamed != TRenamed::rnUnsupported) return renamed == TRenamed::rnDone;
  return ::MoveFileExW(AFrom.c_str(), ATo.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

}  // namespace

bool RenameReplacing(const std::string& AFrom, const std::string& ATo) {
  const std::wstring from = WidePath(AFrom);
  const std::wstring to = WidePath(ATo);
  if (RetryWhileHeld([&] { return RenameOnce(from, to); }, HeldForRenaming)) return true;
  SetErrnoFromLastError();
  return false;
}

}  // namespace kometora
