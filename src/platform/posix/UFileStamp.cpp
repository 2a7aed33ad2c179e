// File stamps from stat(2); the cache folder by the XDG rules.
#include "platform/UFileStamp.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace kometora {

TFileStamp StampOf(const std::string& APath) {
  struct stat st {};
  TFileStamp stamp;
  // A path that stat cannot reach yields the stamp as default-constructed.
  if (::stat(APath.c_str(), &st) != 0) return stamp;
  stamp.Size = std::uint64_t(st.st_size);
  stamp.Inode = std::uint64_t(st.st_ino);
  stamp.Device = std::uint64_t(st.st_dev);
  // Seconds and nanoseconds are joined into one count, e.g. 2 s and 5 ns give 2000000005.
  stamp.ModifiedNs = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  stamp.ChangedNs = std::int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  // Keeps only the file-type bits of the mode; permissions are dropped.
  stamp.Type = std::uint32_t(st.st_mode & S_IFMT);
  return stamp;
}

// A zero type and a folder count as no file. stat follows links, so a link counts by its target.
bool TFileStamp::Exists() const { return Type != 0 && Type != S_IFDIR; }

std::string UserCacheFolder() {
  const char* home = std::getenv("HOME");
  // XDG_CACHE_HOME is used only when absolute. Otherwise HOME, then the password entry, each must
  // begin with a slash.
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/') return xdg;
  if (home && home[0] == '/') return std::string(home) + "/.cache";
  if (const passwd* user = ::getpwuid(::getuid());
      user && user->pw_dir && user->pw_dir[0] == '/')
    return std::string(user->pw_dir) + "/.cache";
  return {};
}

}  // namespace kometora
