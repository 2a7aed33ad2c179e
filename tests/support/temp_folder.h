// A temporary folder of its own for a test, removed with everything in it,
// and whole-file reads and writes for the tests; the same on every system.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <system_error>

namespace kometora::test {

// A UTF-8 path as the file streams take it on every system.
inline std::filesystem::path U8Path(const std::string& AUtf8) {
  return std::filesystem::path(std::u8string(AUtf8.begin(), AUtf8.end()));
}

class TTempFolder {
 public:
  TTempFolder() {
    std::random_device seed;
    std::mt19937_64 random(seed());
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
      const auto candidate = base / ("kometora-" + std::to_string(random() % 1000000000));
      std::error_code error;
      if (std::filesystem::create_directory(candidate, error)) {
        FDir = candidate;
        return;
      }
    }
    std::abort();
  }
  ~TTempFolder() {
    std::error_code error;
    std::filesystem::remove_all(FDir, error);
  }
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  // The folder, ending in "/" (with "/" between folders on every system).
  std::string Path() const {
    const std::u8string path = FDir.generic_u8string();
    return std::string(path.begin(), path.end()) + "/";
  }
  const std::filesystem::path& Dir() const { return FDir; }
  // Makes a small file AName (and the folders on its way) in the folder;
  // returns its path.
  std::string Touch(const std::string& AName) const {
    const auto file = FDir / U8Path(AName);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "x";
    return file.string();
  }

 private:
  std::filesystem::path FDir;
};

inline std::string ReadFile(const std::string& AFileName) {
  std::ifstream in(U8Path(AFileName), std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void WriteFile(const std::string& AFileName, const std::string& ABytes) {
  std::ofstream(U8Path(AFileName), std::ios::binary) << ABytes;
}

}  // namespace kometora::test
