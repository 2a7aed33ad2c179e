#include "records/URecordAppend.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/UFileUtil.h"
#include "records/UDataLayout.h"
#include "records/UPendingLines.h"
#include "platform/UShareLock.h"

namespace kometora {

namespace {

const std::string LineEnd = "\r\n";
const std::string Utf8Bom = "\xEF\xBB\xBF";

// ---- the file -------------------------------------------------------------

// A spreadsheet program that has the file open would later save over lines
// appended meanwhile: LibreOffice leaves its lock file beside the file,
// other programs hold a lock on it.
bool OpenInLibreOffice(const std::string& AFile) {
  return EntryExists(SpreadsheetLockOf(AFile), TLinks::lkFollow);
}

// A last line without its line end (a file saved by a spreadsheet or an
// editor) would have the next run glued onto it. A file that cannot be read
// back is taken as ended.
bool EndsUnterminated(const TAppendFile& AFile, std::uint64_t ASize) {
  char last = '\n';
  return ASize > 0 && AFile.ReadAt(&last, 1, ASize - 1) && last != '\n' && last != '\r';
}

// Appends all or nothing: a write that fails part-way is cut back off, so
// that lines which then go to the pending file are never also here.
bool AppendAllOrNothing(TAppendFile& AFile, const std::string& AHeader,
                        const std::string& ABytes) {
  const std::optional<std::uint64_t> size = AFile.Size();
  if (!size) return false;
  std::string bytes = ABytes;
  if (*size == 0) bytes = Utf8Bom + AHeader + LineEnd + ABytes;
  if (EndsUnterminated(AFile, *size)) bytes = LineEnd + ABytes;
  if (AFile.Append(bytes)) return true;
  AFile.Truncate(*size);
  return false;
}

// Only a regular file is written: a link, folder, pipe or device in its
// place is not, and neither is a file another program holds locked or (on
// Windows) open without sharing.
bool AppendToFile(const std::string& AFile, const std::string& AHeader,
                      const std::string& AText) {
  // Asked before the file is made, so that a kill meanwhile leaves no empty file.
  if (OpenInLibreOffice(AFile)) return false;
  TAppendFile file(AFile, TCreate::crMayCreate);
  if (!file.IsOpen()) return false;
  const bool ok = file.TryLock() && AppendAllOrNothing(file, AHeader, AText);
  const bool closed = file.Close();
  if ((!ok || !closed) && file.Created()) RemoveFile(AFile);
  if (ok && closed && file.Created()) SyncFolder(FolderOf(AFile));  // the new name, too
  return ok && closed;
}

// ---- the pending file -----------------------------------------------------

enum class TPendingState { psNone, psRead, psUnreadable };

// Only a regular file holds lines of ours. One that cannot be read for now
// keeps them for later; a link, pipe or folder in its place holds none.
TPendingState ReadPending(const std::string& APending, std::string& AText) {
  const auto bytes = ReadWholeFile(APending);
  if (bytes) {
    AText = *bytes;
    return TPendingState::psRead;
  }
  return IsRegularFile(APending) ? TPendingState::psUnreadable : TPendingState::psNone;
}

// Keeps the lines for the next write. The pending file is replaced whole so
// that a crash never leaves it half written, and a link in its place is
// replaced, never followed; one that cannot be read is added to instead, so
// that its lines are not lost. True when the lines are on disk.
bool KeepPending(const std::string& APending, const std::string& AText,
                 TPendingState AState) {
  if (AState != TPendingState::psUnreadable) return ReplaceFileAtomically(APending, AText);
  TAppendFile file(APending, TCreate::crExisting);
  if (!file.IsOpen()) return false;
  const bool ok = file.Append(AText);
  return file.Close() && ok;
}

// Whether ALine (one line with its end) is among the lines of AText.
bool HoldsLine(const std::string& AText, const std::string& ALine) {
  return UnmergedPendingText(AText, ALine).empty();
}

bool WriteLocked(const std::string& AFile, const std::string& AHeader,
                 const std::string& ALine, TRepeat ARepeat) {
  const std::string pending = PendingFile(AFile);
  std::string pendingText;
  const TPendingState state = ReadPending(pending, pendingText);
  if (ARepeat == TRepeat::rpOnce &&
      (HoldsLine(ReadWholeFile(AFile).value_or(""), ALine) || HoldsLine(pendingText, ALine)))
    return true;
  if (state == TPendingState::psRead)
    pendingText = UnmergedPendingText(ReadWholeFile(AFile).value_or(""), pendingText);
  const std::string text = pendingText + ALine;
  if (!AppendToFile(AFile, AHeader, text))
    return KeepPending(pending, state == TPendingState::psUnreadable ? ALine : text, state);
  if (state == TPendingState::psRead) RemoveOrEmptyFile(pending);
  return true;
}

}  // namespace

bool HeldBySpreadsheet(const std::string& AFile) { return OpenInLibreOffice(AFile); }

bool AppendLineOrPending(const std::string& AFile, const std::string& AHeader,
                         const std::string& ALine, TRepeat ARepeat) noexcept {
  try {
    const std::string folder = FolderOf(AFile);
    std::error_code error;
    std::filesystem::create_directories(PathOf(folder), error);
    // Copies of the program take turns, so that no merge of the pending file
    // crosses another; a hung copy is waited for only so long. Without the
    // lock nothing is written: two copies rewriting the pending file at once
    // would each erase the other's run and both report it stored.
    const TShareLock lock(folder);
    if (!lock.Locked()) return false;
    // Spelt again under the lock: two PCs that store a new player's first
    // line in two letter cases at once still make one file.
    return WriteLocked(SpellingInFolder(AFile), AHeader, ALine, ARepeat);
  } catch (...) {
    return false;
  }
}

}  // namespace kometora
