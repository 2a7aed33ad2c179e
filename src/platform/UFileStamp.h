// What identifies one version of a file, cheaply and without opening it, and
// the user's own cache folder. POSIX: stat(2) and the XDG rules; Windows:
// the file's attributes and the local application data folder.
#pragma once

#include <cstdint>
#include <string>

namespace kometora {

// A file replaced, rewritten or touched has another stamp. A missing file
// has the all-zero stamp.
struct TFileStamp {
  std::uint64_t Size = 0;
  std::uint64_t Inode = 0;   // 0 where the system gives no number cheaply
  std::uint64_t Device = 0;
  std::int64_t ModifiedNs = 0;
  std::int64_t ChangedNs = 0;
  std::uint32_t Type = 0;  // the file-type bits of st_mode (S_IFDIR, S_IFREG, ...)
  std::uint32_t Unused = 0;
  bool operator==(const TFileStamp&) const = default;
  // Something that is not a folder is there (a link counts as what it
  // points to).
  bool Exists() const;
};

TFileStamp StampOf(const std::string& APath);

// The folder for this user's caches, without trailing "/": $XDG_CACHE_HOME,
// else $HOME/.cache, else the account's home folder + "/.cache" (POSIX);
// the local application data folder (Windows). Empty when there is none.
std::string UserCacheFolder();

}  // namespace kometora
