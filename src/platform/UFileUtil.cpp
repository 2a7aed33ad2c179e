// The parts of the file layer that are the same on every system.
#include "platform/UFileUtil.h"

#include <cerrno>
#include <limits>

namespace kometora {

std::string FolderOf(const std::string& AFileName) {
  const auto slash = AFileName.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return AFileName.substr(0, slash);
}

namespace {

// Reads on to the end, also when the file grew after its size was taken.
template <class TBytes>
bool ReadAll(const std::string& AFileName, TLinks ALinks, std::size_t AMaxBytes,
             TBytes& ABytes) {
  ABytes.clear();
  TReadFile file(AFileName, ALinks);
  if (!file.IsOpen()) return false;  // errno tells the caller why
  const std::optional<std::uint64_t> size = file.Size();
  if (!size || *size > AMaxBytes) return false;
  ABytes.resize(static_cast<std::size_t>(*size));
  std::size_t filled = 0;
  while (filled < ABytes.size()) {
    const std::ptrdiff_t got = file.Read(ABytes.data() + filled, ABytes.size() - filled);
    if (got < 0) return false;
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  ABytes.resize(filled);
  // Whatever came after the size was taken: read through a small buffer, so
  // that the usual end of file costs no larger buffer made and cleared.
  char more[4096];
  for (;;) {
    const std::ptrdiff_t got = file.Read(more, sizeof more);
    if (got < 0) return false;
    if (got == 0) break;
    if (ABytes.size() + static_cast<std::size_t>(got) > AMaxBytes) return false;
    ABytes.insert(ABytes.end(), more, more + got);
  }
  return true;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& AFileName, TLinks ALinks) {
  std::string bytes;
  if (!ReadAll(AFileName, ALinks, std::numeric_limits<std::size_t>::max(), bytes))
    return std::nullopt;
  return bytes;
}

bool ReadWholeFile(const std::string& AFileName, std::vector<std::uint8_t>& AData,
                   TLinks ALinks, std::size_t AMaxBytes) {
  return ReadAll(AFileName, ALinks, AMaxBytes, AData);
}

}  // namespace kometora
