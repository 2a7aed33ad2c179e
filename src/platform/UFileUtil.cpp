#include "UFileUtil.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

namespace kometora {

namespace {

std::atomic<unsigned> GTempCounter{0};

std::string TempNameFor(const std::string& AFileName) {
  const std::string folder = FolderOf(AFileName);
  const std::string base = AFileName.substr(AFileName.find_last_of('/') + 1);
  return folder + "/." + base + ".tmp" + std::to_string(::getpid()) + "-" +
         std::to_string(GTempCounter++);
}

// The temporary file gets the old file's permission bits and group, so that a
// shared file stays writable for the others after the rename. Failures here
// are not fatal: the folder's default rights already apply to the new file.
void CopyAccess(int AFd, const std::string& AFileName) {
  struct stat old {};
  if (::stat(AFileName.c_str(), &old) != 0) return;
  if (::fchown(AFd, static_cast<uid_t>(-1), old.st_gid) != 0) {
    // not a member of that group: keep the folder's group
  }
  ::fchmod(AFd, old.st_mode & 07777);
}

}  // namespace

void SyncFolder(const std::string& AFolder) {
  const int fd = ::open(AFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string FolderOf(const std::string& AFileName) {
  const auto slash = AFileName.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return AFileName.substr(0, slash);
}

std::optional<std::string> ReadWholeFile(const std::string& AFileName) {
  const int fd = ::open(AFileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return bytes;
}

bool WriteAll(int AFd, const char* ABytes, std::size_t ACount) {
  while (ACount > 0) {
    const ssize_t done = ::write(AFd, ABytes, ACount);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      if (done == 0) errno = ENOSPC;
      return false;
    }
    ABytes += done;
    ACount -= static_cast<std::size_t>(done);
  }
  return true;
}

bool ReplaceFileAtomically(const std::string& AFileName, const std::string& ABytes) {
  const std::string temp = TempNameFor(AFileName);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  CopyAccess(fd, AFileName);
  bool ok = WriteAll(fd, ABytes.data(), ABytes.size()) && ::fsync(fd) == 0;
  const int savedErrno = errno;
  ok = (::close(fd) == 0) && ok;
  if (ok && ::rename(temp.c_str(), AFileName.c_str()) == 0) {
    SyncFolder(FolderOf(AFileName));
    return true;
  }
  const int failErrno = ok ? errno : savedErrno;
  ::unlink(temp.c_str());
  errno = failErrno;
  return false;
}

TFolderLock::TFolderLock(const std::string& AFolder, int ATimeoutMs) {
  FFd = ::open(AFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (FFd < 0) return;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(ATimeoutMs);
  for (;;) {
    if (::flock(FFd, LOCK_EX | LOCK_NB) == 0) {
      FLocked = true;
      return;
    }
    if ((errno != EWOULDBLOCK && errno != EINTR) ||
        std::chrono::steady_clock::now() >= deadline)
      return;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

TFolderLock::~TFolderLock() {
  if (FFd >= 0) ::close(FFd);  // closing releases the lock
}

}  // namespace kometora
