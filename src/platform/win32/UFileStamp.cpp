// File stamps from the file's attributes; the cache in the local
// application data folder.
#include "platform/UFileStamp.h"

#include <windows.h>
// after windows.h, which they build on
#include <shlobj.h>

#include "platform/win32/UWinText.h"

namespace kometora {

namespace {

// The values of st_mode's type bits, so that stamps read alike.
constexpr std::uint32_t FolderType = 0040000;
constexpr std::uint32_t FileType = 0100000;

std::int64_t Nanoseconds(const FILETIME& ATime) {
  const std::uint64_t ticks = (std::uint64_t(ATime.dwHighDateTime) << 32) | ATime.dwLowDateTime;
  return std::int64_t(ticks) * 100;  // 100 ns since 1601
}

}  // namespace

TFileStamp StampOf(const std::string& APath) {
  WIN32_FILE_ATTRIBUTE_DATA info{};
  TFileStamp stamp;
  if (!::GetFileAttributesExW(WidePath(APath).c_str(), GetFileExInfoStandard, &info))
    return stamp;
  stamp.Size = (std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  stamp.ModifiedNs = Nanoseconds(info.ftLastWriteTime);
  stamp.ChangedNs = Nanoseconds(info.ftCreationTime);
  stamp.Type = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? FolderType : FileType;
  return stamp;
}

bool TFileStamp::Exists() const { return Type != 0 && Type != FolderType; }

std::string UserCacheFolder() {
  wchar_t folder[MAX_PATH] = {};
  if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT,
                                folder)))
    return {};
  return PathOfWide(folder);
}

}  // namespace kometora
