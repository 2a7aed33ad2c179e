#include "UFileUtil.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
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

// Temporary copies are named ".kometora-tmp-<pid>-<n>@<host>": short enough
// beside any file name, and telling which process of which machine made them
// (the folder may lie on a network share).
const std::string TempPrefix = ".kometora-tmp-";

std::string HostName() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return "localhost";
  return name;
}

std::string TempNameFor(const std::string& AFileName) {
  return FolderOf(AFileName) + "/" + TempPrefix + std::to_string(::getpid()) + "-" +
         std::to_string(GTempCounter++) + "@" + HostName();
}

// Reads the decimal number at APos and moves past it; -1 without digits.
long long NumberAt(const std::string& AText, std::size_t& APos) {
  const std::size_t start = APos;
  long long value = 0;
  while (APos < AText.size() && AText[APos] >= '0' && AText[APos] <= '9' && APos - start < 12)
    value = value * 10 + (AText[APos++] - '0');
  return APos == start ? -1 : value;
}

// The process that made a temporary copy on this machine, or -1 when the
// name is no such copy. Older versions named them "." + file + ".tmp<pid>-<n>".
long long TempOwner(const std::string& AName, const std::string& AHost) {
  std::size_t pos = 0;
  std::string rest;
  if (AName.rfind(TempPrefix, 0) == 0) {
    pos = TempPrefix.size();
    rest = "@" + AHost;
  } else {
    pos = AName.rfind(".tmp");
    if (AName[0] != '.' || pos == std::string::npos || pos == 0) return -1;
    pos += 4;
  }
  const long long pid = NumberAt(AName, pos);
  if (pid <= 0 || pos >= AName.size() || AName[pos++] != '-' || NumberAt(AName, pos) < 0)
    return -1;
  return AName.compare(pos, std::string::npos, rest) == 0 ? pid : -1;
}

bool ProcessGone(long long APid) {
  return ::kill(static_cast<pid_t>(APid), 0) != 0 && errno == ESRCH;
}

// The temporary file gets the old file's permission bits and group, so that a
// shared file stays writable for the others after the rename. Failures here
// are not fatal: the folder's default rights already apply to the new file.
void CopyAccess(int AFd, const std::string& AFileName) {
  struct stat old {};
  if (::lstat(AFileName.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return;
  if (::fchown(AFd, static_cast<uid_t>(-1), old.st_gid) != 0) {
    // not a member of that group: keep the folder's group
  }
  ::fchmod(AFd, old.st_mode & 07777);
}

bool WriteAndSync(int AFd, const std::string& ABytes) {
  return WriteAll(AFd, ABytes.data(), ABytes.size()) && ::fsync(AFd) == 0;
}

// Gives a finished unnamed file its temporary name. False when the file
// system cannot (no /proc, or a file system without unnamed files).
bool LinkUnnamed(int AFd, const std::string& ATemp) {
  const std::string self = "/proc/self/fd/" + std::to_string(AFd);
  return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, ATemp.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Writes ABytes into a new file named ATemp: unnamed until complete where
// the file system allows it, so that a kill meanwhile leaves nothing.
bool WriteTempFile(const std::string& AFileName, const std::string& ATemp,
                   const std::string& ABytes) {
  int fd = ::open(FolderOf(AFileName).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd >= 0) {
    CopyAccess(fd, AFileName);
    const bool written = WriteAndSync(fd, ABytes);
    const int savedErrno = errno;
    const bool linked = written && LinkUnnamed(fd, ATemp);
    if (::close(fd) == 0 && linked) return true;
    if (!written) {  // no room for a second try either
      errno = savedErrno;
      return false;
    }
    ::unlink(ATemp.c_str());
  }
  fd = ::open(ATemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  CopyAccess(fd, AFileName);
  const bool ok = WriteAndSync(fd, ABytes);
  const int savedErrno = errno;
  if (::close(fd) == 0 && ok) return true;
  ::unlink(ATemp.c_str());
  errno = ok ? errno : savedErrno;
  return false;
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

int OpenRegularFile(const std::string& AFileName, int AFlags, TLinks ALinks) {
  const int noFollow = ALinks == TLinks::lkRefuse ? O_NOFOLLOW : 0;
  const int fd = ::open(AFileName.c_str(), AFlags | O_NONBLOCK | O_CLOEXEC | noFollow, 0666);
  if (fd < 0) return -1;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const int why = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    errno = why;
    return -1;
  }
  return fd;
}

std::optional<std::string> ReadWholeFile(const std::string& AFileName, TLinks ALinks) {
  const int fd = OpenRegularFile(AFileName, O_RDONLY, ALinks);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::string bytes(::fstat(fd, &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0, '\0');
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) bytes.resize(bytes.size() + 65536);  // it grew meanwhile
    const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int why = errno;
      ::close(fd);
      errno = why;
      return std::nullopt;
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  ::close(fd);
  bytes.resize(filled);
  return bytes;
}

void RemoveStaleTempFiles(const std::string& AFolder) {
  DIR* folder = ::opendir(AFolder.c_str());
  if (folder == nullptr) return;
  const std::string host = HostName();
  while (const dirent* entry = ::readdir(folder)) {
    const long long owner = TempOwner(entry->d_name, host);
    if (owner > 0 && owner != ::getpid() && ProcessGone(owner))
      ::unlinkat(::dirfd(folder), entry->d_name, 0);
  }
  ::closedir(folder);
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
  RemoveStaleTempFiles(FolderOf(AFileName));
  const std::string temp = TempNameFor(AFileName);
  if (!WriteTempFile(AFileName, temp, ABytes)) return false;
  if (::rename(temp.c_str(), AFileName.c_str()) == 0) {
    SyncFolder(FolderOf(AFileName));
    return true;
  }
  const int failErrno = errno;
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
