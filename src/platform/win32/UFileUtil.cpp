// The file layer on Windows: CreateFileW with UTF-16 paths, never through a
// reparse point (FILE_FLAG_OPEN_REPARSE_POINT, then a look at what was
// opened; a junction in place of the file's folder is refused too),
// LockFileEx without waiting, and FlushFileBuffers before the rename of the
// atomic rewrite. CreateFileW never waits for another holder of a file: it
// fails at once with a sharing violation, and such a refusal is tried again
// for a while (URetryWhileHeld.h).
#include "platform/UFileUtil.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/win32/UFileRename.h"
#include "platform/win32/URetryWhileHeld.h"
#include "platform/win32/UWinText.h"

namespace kometora {

namespace {

std::atomic<unsigned> GTempCounter{0};

// Temporary copies are named ".kometora-tmp-<pid>-<n>@<host>", as on Linux.
const std::string TempPrefix = ".kometora-tmp-";
// Folders cannot be locked on Windows: the folder lock is a lock on this
// empty hidden file in it, made once and left there.
const std::string FolderLockName = ".kometora-lock";
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD ChunkBytes = 1u << 30;  // ReadFile and WriteFile take 32-bit counts

HANDLE H(TNativeFile AFile) { return reinterpret_cast<HANDLE>(AFile); }

bool LockWhole(HANDLE AFile) {
  OVERLAPPED whole{};
  return ::LockFileEx(AFile, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                      MAXDWORD, &whole) != 0;
}

// Closing a handle releases its locks only when the system gets round to
// it; LockFileEx's documentation asks for the unlock first.
void UnlockWhole(HANDLE AFile) {
  OVERLAPPED whole{};
  ::UnlockFileEx(AFile, 0, MAXDWORD, MAXDWORD, &whole);
}

TNativeFile Native(HANDLE AFile) {
  return AFile == INVALID_HANDLE_VALUE ? NoFile : reinterpret_cast<TNativeFile>(AFile);
}

void CloseKeepingErrno(TNativeFile AFile) {
  const int saved = errno;
  if (AFile != NoFile) ::CloseHandle(H(AFile));
  errno = saved;
}

// Only a regular file on disk: no folder, no device (CON, a pipe), and no
// link or junction unless it may be followed.
bool IsDiskFile(HANDLE AFile, TLinks ALinks) {
  if (::GetFileType(AFile) != FILE_TYPE_DISK) {
    errno = EINVAL;
    return false;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(AFile, &info)) {
    SetErrnoFromLastError();
    return false;
  }
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    errno = EISDIR;
    return false;
  }
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && ALinks == TLinks::lkRefuse) {
    errno = ELOOP;
    return false;
  }
  return true;
}

// A junction or symbolic link in place of the folder a data file lies in
// (the protocol folder) would lead its files elsewhere. Other reparse
// points (a OneDrive folder) hold their files themselves and pass.
bool InLinkedFolder(const std::string& AFileName) {
  WIN32_FIND_DATAW folder{};
  HANDLE search = ::FindFirstFileW(WidePath(FolderOf(AFileName)).c_str(), &folder);
  if (search == INVALID_HANDLE_VALUE) return false;
  ::FindClose(search);
  const bool link = (folder.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
                    (folder.dwReserved0 == IO_REPARSE_TAG_MOUNT_POINT ||
                     folder.dwReserved0 == IO_REPARSE_TAG_SYMLINK);
  if (link) errno = ELOOP;
  return link;
}

HANDLE OpenFile(const std::string& AFileName, DWORD AAccess, DWORD AShare,
                DWORD ADisposition, TLinks ALinks, DWORD AAttributes = FILE_ATTRIBUTE_NORMAL) {
  if (ALinks == TLinks::lkRefuse && InLinkedFolder(AFileName)) return INVALID_HANDLE_VALUE;
  const DWORD flags =
      AAttributes | (ALinks == TLinks::lkRefuse ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
  const std::wstring path = WidePath(AFileName);
  HANDLE file = INVALID_HANDLE_VALUE;
  RetryWhileHeld(
      [&] {
        file = ::CreateFileW(path.c_str(), AAccess, AShare, nullptr, ADisposition, flags, nullptr);
        return file != INVALID_HANDLE_VALUE;
      },
      HeldForOpening);
  if (file == INVALID_HANDLE_VALUE) {
    SetErrnoFromLastError();
    return file;
  }
  if (IsDiskFile(file, ALinks)) return file;
  CloseKeepingErrno(Native(file));
  return INVALID_HANDLE_VALUE;
}

bool WriteAll(HANDLE AFile, const char* ABytes, std::size_t ACount) {
  while (ACount > 0) {
    DWORD done = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(ACount, ChunkBytes));
    if (!::WriteFile(AFile, ABytes, chunk, &done, nullptr)) {
      SetErrnoFromLastError();
      return false;
    }
    if (done == 0) {
      errno = ENOSPC;
      return false;
    }
    ABytes += done;
    ACount -= done;
  }
  return true;
}

bool Flush(HANDLE AFile) {
  if (::FlushFileBuffers(AFile)) return true;
  SetErrnoFromLastError();
  return false;
}

// A copy appending to the file holds a lock on all of it for a moment, and
// Windows refuses to read any locked byte meanwhile: the read is tried again
// as a held file is, so that the file never reads as missing or empty.
bool ReadChunk(HANDLE AFile, void* ATo, DWORD ACount, DWORD& AGot, OVERLAPPED* AAt) {
  return RetryWhileHeld(
      [&] {
        AGot = 0;
        return ::ReadFile(AFile, ATo, ACount, &AGot, AAt) != 0;
      },
      {ERROR_LOCK_VIOLATION});
}

bool PreadAll(HANDLE AFile, void* ATo, std::size_t ACount, std::uint64_t AOffset) {
  auto* to = static_cast<char*>(ATo);
  while (ACount > 0) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(AOffset);
    at.OffsetHigh = static_cast<DWORD>(AOffset >> 32);
    DWORD got = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(ACount, ChunkBytes));
    if (!ReadChunk(AFile, to, chunk, got, &at)) {
      SetErrnoFromLastError();
      return false;
    }
    if (got == 0) return false;
    to += got;
    ACount -= got;
    AOffset += got;
  }
  return true;
}

std::optional<std::uint64_t> SizeOf(HANDLE AFile) {
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(AFile, &size)) return std::nullopt;
  return static_cast<std::uint64_t>(size.QuadPart);
}

std::string HostName() {
  wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
  if (!::GetComputerNameW(name, &size)) return "localhost";
  return Utf8OfWide(std::wstring(name, size));
}

std::string TempNameFor(const std::string& AFileName) {
  return FolderOf(AFileName) + "/" + TempPrefix + std::to_string(::GetCurrentProcessId()) +
         "-" + std::to_string(GTempCounter++) + "@" + HostName();
}

// The process that made a temporary copy on this machine, or 0 when the name
// is no such copy.
DWORD TempOwner(const std::string& AName, const std::string& AHost) {
  if (AName.rfind(TempPrefix, 0) != 0) return 0;
  std::size_t pos = TempPrefix.size();
  unsigned long long pid = 0;
  const std::size_t digits = pos;
  while (pos < AName.size() && AName[pos] >= '0' && AName[pos] <= '9' && pos - digits < 10)
    pid = pid * 10 + static_cast<unsigned>(AName[pos++] - '0');
  if (pos == digits || pos >= AName.size() || AName[pos++] != '-') return 0;
  const std::size_t counter = pos;
  while (pos < AName.size() && AName[pos] >= '0' && AName[pos] <= '9') ++pos;
  if (pos == counter || AName.compare(pos, std::string::npos, "@" + AHost) != 0) return 0;
  return static_cast<DWORD>(pid);
}

bool ProcessGone(DWORD APid) {
  HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, APid);
  if (process == nullptr) return ::GetLastError() == ERROR_INVALID_PARAMETER;
  DWORD code = 0;
  const bool ended = ::GetExitCodeProcess(process, &code) && code != STILL_ACTIVE;
  ::CloseHandle(process);
  return ended;
}

}  // namespace

std::string DisplayPath(const std::string& APath) {
  std::string shown = APath;
  std::replace(shown.begin(), shown.end(), '/', '\\');
  return shown;
}

// Windows has no documented way to flush a folder's entries, and
// MOVEFILE_WRITE_THROUGH only waits for a move made as copy and delete
// (across volumes). NTFS journals every change of a folder, so after a crash
// a rename is there whole or not at all, but the last one may be undone:
// then the old content is read, never a mix.
void SyncFolder(const std::string&) {}

// ---- reading --------------------------------------------------------------

// Others may read, write, rename or delete the file meanwhile: a reader
// never keeps a writer out.
TReadFile::TReadFile(const std::string& AFileName, TLinks ALinks)
    : FFile(Native(OpenFile(AFileName, GENERIC_READ, ShareAll, OPEN_EXISTING, ALinks))) {}

TReadFile::~TReadFile() { CloseKeepingErrno(FFile); }

std::optional<std::uint64_t> TReadFile::Size() const { return SizeOf(H(FFile)); }

std::ptrdiff_t TReadFile::Read(void* ATo, std::size_t ACount) {
  DWORD got = 0;
  const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(ACount, ChunkBytes));
  if (!ReadChunk(H(FFile), ATo, chunk, got, nullptr)) {
    SetErrnoFromLastError();
    return -1;
  }
  return static_cast<std::ptrdiff_t>(got);
}

bool TReadFile::ReadAt(void* ATo, std::size_t ACount, std::uint64_t AOffset) const {
  return PreadAll(H(FFile), ATo, ACount, AOffset);
}

// ---- appending ------------------------------------------------------------

// Shared for reading only: while it is open nobody else writes it, and a
// program that holds it open for writing (or without sharing it at all)
// keeps it from opening here.
TAppendFile::TAppendFile(const std::string& AFileName, TCreate ACreate) {
  constexpr DWORD readWrite = GENERIC_READ | GENERIC_WRITE;
  HANDLE file = INVALID_HANDLE_VALUE;
  if (ACreate == TCreate::crMayCreate) {
    file = OpenFile(AFileName, readWrite, FILE_SHARE_READ, CREATE_NEW, TLinks::lkRefuse);
    FCreated = file != INVALID_HANDLE_VALUE;
  }
  if (file == INVALID_HANDLE_VALUE && (ACreate == TCreate::crExisting || errno == EEXIST))
    file = OpenFile(AFileName, readWrite, FILE_SHARE_READ, OPEN_EXISTING, TLinks::lkRefuse);
  if (file == INVALID_HANDLE_VALUE && errno == EACCES)
    file = OpenFile(AFileName, GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING, TLinks::lkRefuse);
  FFile = Native(file);
}

TAppendFile::~TAppendFile() {
  const int saved = errno;
  Close();
  errno = saved;
}

bool TAppendFile::TryLock() {
  if (LockWhole(H(FFile))) return FLocked = true;
  SetErrnoFromLastError();
  return false;
}

std::optional<std::uint64_t> TAppendFile::Size() const { return SizeOf(H(FFile)); }

bool TAppendFile::ReadAt(void* ATo, std::size_t ACount, std::uint64_t AOffset) const {
  return PreadAll(H(FFile), ATo, ACount, AOffset);
}

bool TAppendFile::Append(const std::string& ABytes) {
  LARGE_INTEGER none{};
  if (!::SetFilePointerEx(H(FFile), none, nullptr, FILE_END)) {
    SetErrnoFromLastError();
    return false;
  }
  return WriteAll(H(FFile), ABytes.data(), ABytes.size()) && Flush(H(FFile));
}

bool TAppendFile::Truncate(std::uint64_t ASize) {
  LARGE_INTEGER at{};
  at.QuadPart = static_cast<LONGLONG>(ASize);
  if (!::SetFilePointerEx(H(FFile), at, nullptr, FILE_BEGIN) || !::SetEndOfFile(H(FFile))) {
    SetErrnoFromLastError();
    return false;
  }
  return Flush(H(FFile));
}

bool TAppendFile::Close() {
  if (FFile == NoFile) return false;
  const int saved = errno;
  if (FLocked) UnlockWhole(H(FFile));
  FLocked = false;
  errno = saved;
  const bool closed = ::CloseHandle(H(FFile)) != 0;
  FFile = NoFile;
  return closed;
}

// ---- whole files and entries ------------------------------------------------

// The new file takes the folder's inherited access list, like a file of our own.
bool WriteNewFile(const std::string& AFileName, const std::string& ABytes) {
  if (InLinkedFolder(AFileName)) return false;
  HANDLE file = ::CreateFileW(WidePath(AFileName).c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    SetErrnoFromLastError();
    return false;
  }
  const bool ok = WriteAll(file, ABytes.data(), ABytes.size()) && Flush(file);
  if (::CloseHandle(file) && ok) return true;
  const int saved = errno;
  ::DeleteFileW(WidePath(AFileName).c_str());
  errno = saved;
  return false;
}

bool RemoveOrEmptyFile(const std::string& AFileName) {
  if (InLinkedFolder(AFileName)) return false;
  const std::wstring path = WidePath(AFileName);
  if (RetryWhileHeld([&] { return ::DeleteFileW(path.c_str()) != 0; }, HeldForRenaming))
    return true;
  const DWORD why = ::GetLastError();
  if (why == ERROR_FILE_NOT_FOUND || why == ERROR_PATH_NOT_FOUND) return true;
  HANDLE file = OpenFile(AFileName, GENERIC_WRITE, ShareAll, TRUNCATE_EXISTING, TLinks::lkRefuse);
  if (file != INVALID_HANDLE_VALUE) {
    ::FlushFileBuffers(file);
    ::CloseHandle(file);
  }
  return false;
}

void RemoveFile(const std::string& AFileName) {
  if (!InLinkedFolder(AFileName)) ::DeleteFileW(WidePath(AFileName).c_str());
}

bool EntryExists(const std::string& APath, TLinks ALinks) {
  if (ALinks == TLinks::lkRefuse)
    return ::GetFileAttributesW(WidePath(APath).c_str()) != INVALID_FILE_ATTRIBUTES;
  // Opening without access follows a link to what it leads to, folders too.
  HANDLE entry = ::CreateFileW(WidePath(APath).c_str(), 0, ShareAll, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (entry == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(entry);
  return true;
}

bool IsRegularFile(const std::string& APath) {
  const DWORD attributes = ::GetFileAttributesW(WidePath(APath).c_str());
  constexpr DWORD notRegular =
      FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & notRegular) == 0;
}

std::vector<std::string> EntryNames(const std::string& AFolder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW entry{};
  HANDLE search = ::FindFirstFileW((WidePath(AFolder) + L"\\*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = entry.cFileName;
    if (name != L"." && name != L"..") names.push_back(Utf8OfWide(name));
  } while (::FindNextFileW(search, &entry));
  ::FindClose(search);
  return names;
}

void RemoveStaleTempFiles(const std::string& AFolder) {
  const std::string host = HostName();
  const DWORD self = ::GetCurrentProcessId();
  for (const std::string& name : EntryNames(AFolder)) {
    const DWORD owner = TempOwner(name, host);
    if (owner != 0 && owner != self && ProcessGone(owner))
      ::DeleteFileW(WidePath(AFolder + "/" + name).c_str());
  }
}

// The temporary copy is a plain file (its attributes pass to the file it
// becomes) and takes the folder's inherited access list.
bool ReplaceFileAtomically(const std::string& AFileName, const std::string& ABytes) {
  RemoveStaleTempFiles(FolderOf(AFileName));
  const std::string temp = TempNameFor(AFileName);
  if (!WriteNewFile(temp, ABytes)) return false;
  if (RenameReplacing(temp, AFileName)) return true;
  const int saved = errno;
  ::DeleteFileW(WidePath(temp).c_str());
  errno = saved;
  return false;
}

// Opened for reading only: a lock takes no more, and the file made by
// another account needs no right to write it. Not shared for deleting:
// while any copy has it open, nobody removes it and makes a new one that a
// second copy could lock beside the first.
TFolderLock::TFolderLock(const std::string& AFolder, int ATimeoutMs) {
  HANDLE file = OpenFile(AFolder + "/" + FolderLockName, GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_ALWAYS, TLinks::lkRefuse,
                         FILE_ATTRIBUTE_HIDDEN);
  if (file == INVALID_HANDLE_VALUE) return;
  FFile = Native(file);
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(ATimeoutMs);
  for (;;) {
    if (LockWhole(file)) {
      FLocked = true;
      return;
    }
    if (::GetLastError() != ERROR_LOCK_VIOLATION || std::chrono::steady_clock::now() >= deadline)
      return;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

TFolderLock::~TFolderLock() {
  if (FFile == NoFile) return;
  if (FLocked) UnlockWhole(H(FFile));
  ::CloseHandle(H(FFile));
}

}  // namespace kometora
