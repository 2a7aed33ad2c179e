// The parts of the file layer that are the same on every system.
#include "UFileUtil.h"

#include <cerrno>

namespace kometora {

std::string FolderOf(const std::string& AFileName) {
  const auto slash = AFileName.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return AFileName.substr(0, slash);
}

std::optional<std::string> ReadWholeFile(const std::string& AFileName, TLinks ALinks) {
  TReadFile file(AFileName, ALinks);
  if (!file.IsOpen()) return std::nullopt;
  std::string bytes(file.Size().value_or(0), '\0');
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) bytes.resize(bytes.size() + 65536);  // it grew meanwhile
    const std::ptrdiff_t got = file.Read(bytes.data() + filled, bytes.size() - filled);
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  return bytes;
}

}  // namespace kometora
