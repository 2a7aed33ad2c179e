/*
 * Keeps a file open read-write under an exclusive flock for as long as the holder lives; symbolic
 * links come from symlink, which needs no folder flag.
 */
#include "held_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kometora::test {

THeldFile::THeldFile(const std::string& AFileName) {
  const int fd = ::open(AFileName.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return;
  // With LOCK_NB a lock held elsewhere fails at once, leaving the holder without a handle.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return;
  }
  FHandle = fd;
}

THeldFile::~THeldFile() {
  if (FHandle != -1) ::close(static_cast<int>(FHandle));
}

bool MakeSymbolicLink(const std::string& ATarget, const std::string& ALink, bool) {
  return ::symlink(ATarget.c_str(), ALink.c_str()) == 0;
}

}  // namespace kometora::test
