// A temporary folder of its own for a test, removed with everything in it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace kometora::test {

class TTempFolder {
 public:
  TTempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kometora-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    FDir = pattern;
  }
  ~TTempFolder() {
    std::error_code error;
    std::filesystem::remove_all(FDir, error);
  }
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  // The folder, ending in "/".
  std::string Path() const { return FDir.string() + "/"; }
  const std::filesystem::path& Dir() const { return FDir; }
  // Makes a small file AName (and the folders on its way) in the folder;
  // returns its path.
  std::string Touch(const std::string& AName) const {
    const auto file = FDir / AName;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "x";
    return file.string();
  }

 private:
  std::filesystem::path FDir;
};

}  // namespace kometora::test
