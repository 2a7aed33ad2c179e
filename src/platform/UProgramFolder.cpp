/*
 * Builds candidate folders from the program-file bases and the caller's subfolders, and returns
 * the first candidate that exists as a folder.
 */
#include "platform/UProgramFolder.h"

#include <filesystem>
#include <system_error>

#include "platform/UFileUtil.h"

namespace kometora {

namespace fs = std::filesystem;

std::string WithDelimiter(std::string APath) {
  if (APath.empty() || APath.back() != '/') APath += '/';
  return APath;
}

bool FolderExists(const std::string& APath) {
  std::error_code error;
  // With the error_code overload, a missing or unreadable path yields false instead of an
  // exception.
  return fs::is_directory(PathOf(APath), error);
}

std::string FindNearProgram(const std::string& ABase,
                            std::initializer_list<const char*> ASubfolders,
                            const std::string& AInside) {
  // Bases form the outer loop. With subfolders {"Assets/"}, "Assets/" beside the executable wins
  // over "../Assets/".
  for (const char* base : ProgramFileBases)
    for (const char* subfolder : ASubfolders) {
      const std::string candidate = std::string(base) + subfolder;
      if (FolderExists(ABase + candidate + AInside)) return candidate;
    }
  return {};
}

}  // namespace kometora
