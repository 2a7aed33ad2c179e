// The file layer on POSIX: open(2) without waiting and with O_NOFOLLOW,
// flock(2) and open file description locks, unnamed temporary files.
#include "platform/UFileUtil.h"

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

// Writes all of ABytes at the file offset, retrying short writes.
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

// Opens a regular file without waiting; AFlags as for open(2), O_CREAT
// allowed. A symbolic link is refused (ELOOP) unless lkFollow; anything that
// is not a regular file (folder, pipe, device) gives EINVAL or EISDIR.
int OpenRegularFile(const std::string& AFileName, int AFlags,
                    TLinks ALinks = TLinks::lkRefuse) {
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

// Closes without changing errno: a failure that came before tells why.
void CloseKeepingErrno(TNativeFile AFile) {
  const int saved = errno;
  if (AFile != NoFile) ::close(static_cast<int>(AFile));
  errno = saved;
}

bool PreadAll(int AFd, void* ATo, std::size_t ACount, std::uint64_t AOffset) {
  auto* to = static_cast<char*>(ATo);
  while (ACount > 0) {
    const ssize_t got = ::pread(AFd, to, ACount, static_cast<off_t>(AOffset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    to += got;
    ACount -= static_cast<std::size_t>(got);
    AOffset += static_cast<std::uint64_t>(got);
  }
  return true;
}

std::optional<std::uint64_t> SizeOf(int AFd) {
  struct stat info {};
  if (::fstat(AFd, &info) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(info.st_size);
}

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

std::string DisplayPath(const std::string& APath) { return APath; }

void SyncFolder(const std::string& AFolder) {
  const int fd = ::open(AFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// ---- reading --------------------------------------------------------------

TReadFile::TReadFile(const std::string& AFileName, TLinks ALinks)
    : FFile(OpenRegularFile(AFileName, O_RDONLY, ALinks)) {}

TReadFile::~TReadFile() { CloseKeepingErrno(FFile); }

std::optional<std::uint64_t> TReadFile::Size() const { return SizeOf(static_cast<int>(FFile)); }

std::ptrdiff_t TReadFile::Read(void* ATo, std::size_t ACount) {
  for (;;) {
    const ssize_t got = ::read(static_cast<int>(FFile), ATo, ACount);
    if (got < 0 && errno == EINTR) continue;
    return got;
  }
}

bool TReadFile::ReadAt(void* ATo, std::size_t ACount, std::uint64_t AOffset) const {
  return PreadAll(static_cast<int>(FFile), ATo, ACount, AOffset);
}

// ---- appending ------------------------------------------------------------

// O_APPEND puts every write at the end, also after a truncation. A file this
// account may write but not read is still appended to.
TAppendFile::TAppendFile(const std::string& AFileName, TCreate ACreate) {
  int fd = -1;
  if (ACreate == TCreate::crMayCreate) {
    fd = OpenRegularFile(AFileName, O_RDWR | O_APPEND | O_CREAT | O_EXCL);
    FCreated = fd >= 0;
  }
  if (fd < 0 && (ACreate == TCreate::crExisting || errno == EEXIST))
    fd = OpenRegularFile(AFileName, O_RDWR | O_APPEND);
  if (fd < 0 && errno == EACCES) fd = OpenRegularFile(AFileName, O_WRONLY | O_APPEND);
  FFile = fd;
}

TAppendFile::~TAppendFile() { CloseKeepingErrno(FFile); }

// Programs lock either the whole file (flock) or ranges of it (fcntl), and
// the two kinds do not see each other: both are asked.
bool TAppendFile::TryLock() {
  const int fd = static_cast<int>(FFile);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return false;
  struct flock range {};
  range.l_type = F_WRLCK;
  range.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &range) == 0;  // held until the file is closed
}

std::optional<std::uint64_t> TAppendFile::Size() const { return SizeOf(static_cast<int>(FFile)); }

bool TAppendFile::ReadAt(void* ATo, std::size_t ACount, std::uint64_t AOffset) const {
  return PreadAll(static_cast<int>(FFile), ATo, ACount, AOffset);
}

bool TAppendFile::Append(const std::string& ABytes) {
  const int fd = static_cast<int>(FFile);
  return WriteAll(fd, ABytes.data(), ABytes.size()) && ::fsync(fd) == 0;
}

bool TAppendFile::Truncate(std::uint64_t ASize) {
  const int fd = static_cast<int>(FFile);
  return ::ftruncate(fd, static_cast<off_t>(ASize)) == 0 && ::fsync(fd) == 0;
}

bool TAppendFile::Close() {
  if (FFile == NoFile) return false;
  const bool closed = ::close(static_cast<int>(FFile)) == 0;
  FFile = NoFile;
  return closed;
}

// ---- whole files and entries ------------------------------------------------

// Made like files of our own (with the folder's default rights).
bool WriteNewFile(const std::string& AFileName, const std::string& ABytes) {
  const int fd = ::open(AFileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const bool ok = WriteAll(fd, ABytes.data(), ABytes.size()) && ::fsync(fd) == 0;
  if (::close(fd) != 0 || !ok) {
    ::unlink(AFileName.c_str());
    return false;
  }
  return true;
}

bool RemoveOrEmptyFile(const std::string& AFileName) {
  if (::unlink(AFileName.c_str()) == 0 || errno == ENOENT) return true;
  const int fd = OpenRegularFile(AFileName, O_WRONLY | O_TRUNC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
  return false;
}

void RemoveFile(const std::string& AFileName) { ::unlink(AFileName.c_str()); }

bool EntryExists(const std::string& APath, TLinks ALinks) {
  struct stat info {};
  return (ALinks == TLinks::lkRefuse ? ::lstat(APath.c_str(), &info)
                                     : ::stat(APath.c_str(), &info)) == 0;
}

bool IsRegularFile(const std::string& APath) {
  struct stat info {};
  return ::lstat(APath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::vector<std::string> EntryNames(const std::string& AFolder) {
  std::vector<std::string> names;
  DIR* folder = ::opendir(AFolder.c_str());
  if (folder == nullptr) return names;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(folder);
  return names;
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
  const int fd = ::open(AFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  FFile = fd;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(ATimeoutMs);
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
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
  if (FFile != NoFile) ::close(static_cast<int>(FFile));  // closing releases the lock
}

}  // namespace kometora
