// The file layer under the stores: whole-file reads, appending under a lock,
// atomic replacement and a lock on a folder, with one side per system
// (posix/UFileUtil.cpp, win32/UFileUtil.cpp) and no system type in sight.
//
// Paths are UTF-8 text with "/" between folders on both systems; the Windows
// side hands them to the system as UTF-16 (either delimiter works there).
// The data folder is shared by every user of the machine, so whatever lies
// there is untrusted: files are opened without waiting (a named pipe never
// blocks), only regular files on disk count (a folder, pipe or device takes
// the failure path), and a link in place of a file (a symbolic link, on
// Windows also a junction or any other reparse point) is never followed,
// neither for reading nor for writing. Failures set errno (ENOENT for a
// missing file, ELOOP for a link, EISDIR for a folder, EBUSY on Windows for
// a file another program holds open without sharing it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kometora {

enum class TLinks { lkRefuse, lkFollow };

// A UTF-8 path as a std::filesystem path and back, the same on both systems
// (a narrow std::string would be read in the ANSI code page on Windows).
inline std::filesystem::path PathOf(const std::string& AUtf8) {
  return std::filesystem::path(std::u8string(AUtf8.begin(), AUtf8.end()));
}
inline std::string Utf8Of(const std::filesystem::path& APath) {
  const std::u8string text = APath.u8string();
  return std::string(text.begin(), text.end());
}

// A path as the user reads it in a message: with "\" on Windows.
std::string DisplayPath(const std::string& APath);

// A system file handle (a descriptor, or a Windows HANDLE).
using TNativeFile = std::intptr_t;
inline constexpr TNativeFile NoFile = -1;

// A regular file opened for reading without waiting; see above for what
// counts as one. Closed with the object.
class TReadFile {
 public:
  explicit TReadFile(const std::string& AFileName, TLinks ALinks = TLinks::lkRefuse);
  ~TReadFile();
  TReadFile(const TReadFile&) = delete;
  TReadFile& operator=(const TReadFile&) = delete;

  bool IsOpen() const { return FFile != NoFile; }
  std::optional<std::uint64_t> Size() const;
  // The next bytes up to ACount; 0 at the end, -1 on a failure.
  std::ptrdiff_t Read(void* ATo, std::size_t ACount);
  // Exactly ACount bytes from AOffset; false on a failure or a short file.
  bool ReadAt(void* ATo, std::size_t ACount, std::uint64_t AOffset) const;

 private:
  TNativeFile FFile = NoFile;
};

// The file's bytes, or nothing (errno set) when it is missing or cannot be
// read; see above for what counts as a file.
std::optional<std::string> ReadWholeFile(const std::string& AFileName,
                                         TLinks ALinks = TLinks::lkRefuse);
// The same into AData; false also when the file holds more than AMaxBytes.
bool ReadWholeFile(const std::string& AFileName, std::vector<std::uint8_t>& AData,
                   TLinks ALinks, std::size_t AMaxBytes);

enum class TCreate { crMayCreate, crExisting };

// A regular file opened for appending, created when missing (crMayCreate).
// Other programs may read it while it is open but not write it; on Windows a
// program that holds it open without sharing it for writing (a spreadsheet)
// keeps it from opening.
class TAppendFile {
 public:
  TAppendFile(const std::string& AFileName, TCreate ACreate);
  ~TAppendFile();
  TAppendFile(const TAppendFile&) = delete;
  TAppendFile& operator=(const TAppendFile&) = delete;

  bool IsOpen() const { return FFile != NoFile; }
  // True when this object made the file.
  bool Created() const { return FCreated; }
  // An exclusive lock on the whole file until it is closed, taken without
  // waiting; false when another program or copy holds a lock on it.
  bool TryLock();
  std::optional<std::uint64_t> Size() const;
  bool ReadAt(void* ATo, std::size_t ACount, std::uint64_t AOffset) const;
  // Appends all of ABytes and flushes them to disk; false on a failure, when
  // part of them may have been written.
  bool Append(const std::string& ABytes);
  // Cuts the file back to ASize bytes and flushes it.
  bool Truncate(std::uint64_t ASize);
  // False when closing reports a failure (the data may not have reached the disk).
  bool Close();

 private:
  TNativeFile FFile = NoFile;
  bool FCreated = false;
};

// Replaces the file with ABytes so that readers (and a crash) only ever see
// the old or the new content: a temporary file in the same folder is written,
// flushed to disk and renamed over the old one (over a link or a pipe, too,
// never through it). Copies left by a process that was killed are removed at
// the next replacement in the folder. On Linux an existing file keeps its
// permission bits and group; on Windows the new file takes the folder's
// inherited access list. Returns false (errno set) on any failure; the old
// file is then untouched and no temporary file is left.
bool ReplaceFileAtomically(const std::string& AFileName, const std::string& ABytes);

// Removes temporary copies in AFolder that processes of this machine left
// when they were killed during ReplaceFileAtomically.
void RemoveStaleTempFiles(const std::string& AFolder);

// Makes the new file AFileName with ABytes, flushed to disk; fails when
// anything of that name exists. Nothing is left on a failure.
bool WriteNewFile(const std::string& AFileName, const std::string& ABytes);

// Removes the file; where the folder refuses that, empties it instead, so
// that what it held is not read again. True when it is gone or was missing.
bool RemoveOrEmptyFile(const std::string& AFileName);
// Removes the file, if it can.
void RemoveFile(const std::string& AFileName);

// Whether an entry of this name exists: the entry itself (lkRefuse, also a
// dangling link) or what it leads to (lkFollow).
bool EntryExists(const std::string& APath, TLinks ALinks = TLinks::lkRefuse);
// True when APath is itself a regular file on disk (not a link to one).
bool IsRegularFile(const std::string& APath);
// The names in AFolder ("." and ".." left out), in no order; empty when it
// cannot be listed.
std::vector<std::string> EntryNames(const std::string& AFolder);

// An exclusive lock on a folder that all copies of the program honour, taken
// in the constructor. Waits for a holder to let go, but gives up after
// ATimeoutMs so that a hung copy of the program cannot block this one for ever.
class TFolderLock {
 public:
  explicit TFolderLock(const std::string& AFolder, int ATimeoutMs = 10000);
  ~TFolderLock();
  TFolderLock(const TFolderLock&) = delete;
  TFolderLock& operator=(const TFolderLock&) = delete;
  bool Locked() const { return FLocked; }

 private:
  TNativeFile FFile = NoFile;
  bool FLocked = false;
};

// Flushes a folder's entries (a file made, renamed or removed) to disk.
void SyncFolder(const std::string& AFolder);

// The folder part of a path (without trailing "/"); "." when there is none.
std::string FolderOf(const std::string& AFileName);

}  // namespace kometora
