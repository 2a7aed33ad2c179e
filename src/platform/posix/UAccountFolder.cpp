#include "platform/UAccountFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace kometora {

namespace {

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return {};
}

}  // namespace

// As the XDG base directory rules say: a relative XDG_DATA_HOME is ignored.
std::string AccountDataFolder() {
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
    return std::string(data) + "/kometora/";
  const std::string home = HomeFolder();
  return home.empty() ? std::string() : home + "/.local/share/kometora/";
}

}  // namespace kometora
