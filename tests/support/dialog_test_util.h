// A temporary data folder with its own player file, for the dialog tests.
#pragma once

#include <filesystem>
#include <string>

#include <unistd.h>

#include "UUserManager.h"

namespace kometora {

class TTempDataFolder {
 public:
  explicit TTempDataFolder(const std::string& ATag) {
    FDir = std::filesystem::temp_directory_path() /
           ("kometora_" + ATag + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(FDir);
    std::filesystem::create_directories(FDir);
  }
  ~TTempDataFolder() { std::filesystem::remove_all(FDir); }
  TTempDataFolder(const TTempDataFolder&) = delete;
  TTempDataFolder& operator=(const TTempDataFolder&) = delete;

  // Ends in "/", as the player store expects.
  std::string Path() const { return FDir.string() + "/"; }

 private:
  std::filesystem::path FDir;
};

}  // namespace kometora
