/*
 * Holds a file open read-write but shares it for reading only, so other opens for writing or
 * deleting are refused while the holder lives; symbolic links count only once the link shows as a
 * reparse point.
 */
#include "held_file.h"

#include <windows.h>

#include <filesystem>

namespace kometora::test {

THeldFile::THeldFile(const std::string& AFileName) {
  // Going through a u8string path turns the UTF-8 name into the wide form that CreateFileW takes.
  const std::filesystem::path path(std::u8string(AFileName.begin(), AFileName.end()));
  HANDLE file = ::CreateFileW(path.wstring().c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
  if (file != INVALID_HANDLE_VALUE) FHandle = reinterpret_cast<std::intptr_t>(file);
}

THeldFile::~THeldFile() {
  if (FHandle != -1) ::CloseHandle(reinterpret_cast<HANDLE>(FHandle));
}

bool MakeSymbolicLink(const std::string& ATarget, const std::string& ALink, bool AFolder) {
  const auto wide = [](const std::string& AText) {
    return std::filesystem::path(std::u8string(AText.begin(), AText.end())).make_preferred().wstring();
  };
  constexpr DWORD unprivileged = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
  // A folder target needs the directory flag.
  const DWORD flags = (AFolder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | unprivileged;
  // Wine 8 answers success without making anything (and refuses junctions,
  // FSCTL_SET_REPARSE_POINT): only a reparse point that is there counts.
  if (!::CreateSymbolicLinkW(wide(ALink).c_str(), wide(ATarget).c_str(), flags)) return false;
  const DWORD attributes = ::GetFileAttributesW(wide(ALink).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

}  // namespace kometora::test
