// The executable's folder on Linux, from /proc.
#include "platform/UProgramFolder.h"

#include <filesystem>
#include <system_error>

namespace kometora {

namespace fs = std::filesystem;

std::string ExecutableFolder() {
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (error) return WithDelimiter(fs::current_path(error).string());
  return WithDelimiter(exe.parent_path().string());
}

}  // namespace kometora
