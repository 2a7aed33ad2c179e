#include "held_file.h"

#include <windows.h>

#include <filesystem>

namespace kometora::test {

THeldFile::THeldFile(const std::string& AFileName) {
  const std::filesystem::path path(std::u8string(AFileName.begin(), AFileName.end()));
  HANDLE file = ::CreateFileW(path.wstring().c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
  if (file != INVALID_HANDLE_VALUE) FHandle = reinterpret_cast<std::intptr_t>(file);
}

THeldFile::~THeldFile() {
  if (FHandle != -1) ::CloseHandle(reinterpret_cast<HANDLE>(FHandle));
}

}  // namespace kometora::test
