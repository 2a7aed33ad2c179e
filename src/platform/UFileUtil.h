// Small POSIX file helpers shared by the stores: whole-file reads, atomic
// replacement and an advisory lock that all copies of the program honour.
//
// The data folder is shared by every user of the machine, so whatever lies
// there is untrusted: files are opened without waiting (a named pipe never
// blocks), only regular files count, and a symbolic link in place of a file
// is never followed, neither for reading nor for writing.
#pragma once

#include <optional>
#include <string>

namespace kometora {

enum class TLinks { lkRefuse, lkFollow };

// Opens a regular file without waiting; AFlags as for open(2), O_CREAT
// allowed. A symbolic link is refused (ELOOP) unless lkFollow; anything that
// is not a regular file (folder, pipe, device) gives EINVAL or EISDIR.
// Returns the descriptor, or -1 with errno set.
int OpenRegularFile(const std::string& AFileName, int AFlags,
                    TLinks ALinks = TLinks::lkRefuse);

// The file's bytes, or nothing (errno set) when it is missing or cannot be
// read; see OpenRegularFile for what counts as a file.
std::optional<std::string> ReadWholeFile(const std::string& AFileName,
                                         TLinks ALinks = TLinks::lkRefuse);

// Replaces the file with ABytes so that readers (and a crash) only ever see
// the old or the new content: a temporary file in the same folder is written,
// flushed to disk and renamed over the old one (over a link or a pipe, too,
// never through it). The temporary file has no name until just before the
// rename where the file system allows; copies left by a process that was
// killed are removed at the next replacement in the folder. An existing file
// keeps its permission bits and group. Returns false (errno set) on any
// failure; the old file is then untouched and no temporary file is left.
bool ReplaceFileAtomically(const std::string& AFileName, const std::string& ABytes);

// Removes temporary copies in AFolder that processes of this machine left
// when they were killed during ReplaceFileAtomically.
void RemoveStaleTempFiles(const std::string& AFolder);

// Writes all of ABytes at the file offset, retrying short writes.
bool WriteAll(int AFd, const char* ABytes, std::size_t ACount);

// An exclusive flock() on a folder, taken in the constructor. Waits for a
// holder to let go, but gives up after ATimeoutMs so that a hung copy of the
// program cannot block this one for ever.
class TFolderLock {
 public:
  explicit TFolderLock(const std::string& AFolder, int ATimeoutMs = 10000);
  ~TFolderLock();
  TFolderLock(const TFolderLock&) = delete;
  TFolderLock& operator=(const TFolderLock&) = delete;
  bool Locked() const { return FLocked; }

 private:
  int FFd = -1;
  bool FLocked = false;
};

// Flushes a folder's entries (a file made, renamed or removed) to disk.
void SyncFolder(const std::string& AFolder);

// The folder part of a path (without trailing "/"); "." when there is none.
std::string FolderOf(const std::string& AFileName);

}  // namespace kometora
