// Small POSIX file helpers shared by the stores: whole-file reads, atomic
// replacement and an advisory lock that all copies of the program honour.
#pragma once

#include <optional>
#include <string>

namespace kometora {

// The file's bytes, or nothing when it is missing or cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& AFileName);

// Replaces the file with ABytes so that readers (and a crash) only ever see
// the old or the new content: a temporary file in the same folder is written,
// flushed to disk and renamed over the old one. An existing file keeps its
// permission bits and group. Returns false (errno set) on any failure; the
// old file is then untouched and no temporary file is left.
bool ReplaceFileAtomically(const std::string& AFileName, const std::string& ABytes);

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
