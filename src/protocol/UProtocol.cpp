#include "protocol/UProtocol.h"

#include <array>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <unordered_set>

#include "platform/UFileUtil.h"
#include "platform/ULocalTime.h"
#include "base/UNumberText.h"
#include "settings/USettings.h"
#include "players/UUserManager.h"
#include "records/UShareLock.h"

namespace kometora {

namespace {

const std::string LineEnd = "\r\n";
const std::string Utf8Bom = "\xEF\xBB\xBF";

std::string YesNo(bool AValue) { return AValue ? "ja" : "nein"; }

std::string Decimal(std::int32_t AValue) { return std::to_string(AValue); }

// ---- the columns ----------------------------------------------------------

using TRun = const TProtocolEntry&;
using C = TProtocolColumn;

struct TColumnDef {
  TProtocolColumn Column;
  const char* Header;
  std::string (*Text)(TRun);
};

constexpr TColumnDef Columns[] = {
    // Column          Header                     Text
    {C::pcDate,        "Datum",                   [](TRun R) { return FormatLocalTime(R.Started, "%d.%m.%Y"); }},
    {C::pcTime,        "Uhrzeit",                 [](TRun R) { return FormatLocalTime(R.Started, "%H:%M:%S"); }},
    {C::pcSide,        "Seite",                   [](TRun R) { return std::string(R.Reverse ? SideRightText : SideLeftText); }},
    {C::pcMinutes,     "Spieldauer (min)",        [](TRun R) { return Decimal(R.Minutes); }},
    {C::pcPlayed,      "Gespielt",                [](TRun R) { return FormatMinSec(R.PlayedSec); }},
    {C::pcPlayedSec,   "Gespielt (s)",            [](TRun R) { return Decimal(R.PlayedSec); }},
    {C::pcEnd,         "Ende",                    [](TRun R) { return std::string(R.Completed ? CompletedText : AbortedText); }},
    {C::pcScore,       "Punkte",                  [](TRun R) { return Decimal(R.Figures.Score); }},
    {C::pcExploded,    "Explodiert",              [](TRun R) { return Decimal(R.Figures.Exploded); }},
    {C::pcPills,       "Energiepillen",           [](TRun R) { return Decimal(R.Figures.Pills); }},
    {C::pcPassed,      "Asteroiden ausgewichen",  [](TRun R) { return Decimal(R.Figures.Passed); }},
    {C::pcAstHit,      "Asteroiden mit Blase",    [](TRun R) { return Decimal(R.Figures.AstHit); }},
    {C::pcEnemiesHit,  "Feinde mit Blase",        [](TRun R) { return Decimal(R.Figures.EnemiesHit); }},
    {C::pcWide,        "Breitbild",               [](TRun R) { return YesNo(R.Wide); }},
    {C::pcCrystals,    "Notfallkristalle",        [](TRun R) { return Decimal(R.Figures.Crystals); }},
    {C::pcWeaponUsed,  "Notfallwaffe benutzt",    [](TRun R) { return Decimal(R.Figures.WeaponUsed); }},
    {C::pcBlasted,     "Asteroiden durch Waffe",  [](TRun R) { return Decimal(R.Figures.Blasted); }},
    {C::pcTempo,       "Tempo",                   [](TRun R) { return Decimal(R.Tempo) + " %"; }},
    {C::pcDrift,       "Wandern",                 [](TRun R) { return DriftName(R.Drift); }},
    {C::pcDiagonal,    "Schräge Asteroiden",      [](TRun R) { return YesNo(R.Diagonal); }},
    {C::pcStereo,      "Stereo",                  [](TRun R) { return YesNo(R.Stereo); }},
    {C::pcHunters,     "Ufos",                    [](TRun R) { return Decimal(R.Figures.Hunters); }},
    {C::pcShots,       "Ufo-Schüsse",             [](TRun R) { return Decimal(R.Figures.Shots); }},
    {C::pcShotHits,    "Treffer durch Schüsse",   [](TRun R) { return Decimal(R.Figures.ShotHits); }},
    {C::pcSkippedSec,  "Vorgespult (s)",          [](TRun R) { return Decimal(R.Figures.SkippedSec); }},
};

constexpr bool RowsInColumnOrder() {
  for (std::size_t i = 0; i < std::size(Columns); ++i)
    if (ColumnIndex(Columns[i].Column) != i) return false;
  return std::size(Columns) == ProtocolColumnCount;
}
static_assert(RowsInColumnOrder(), "one row per column, in column order");
// Twelve columns tell when, how long and under which options the run was
// played; each of the others carries one of its figures.
static_assert(ProtocolColumnCount == 12 + RunFigureCount, "a column for every figure");

// The headers joined by ";" at compile time, so that the header is ready
// before any other file's initialisation reads it.
constexpr std::size_t HeaderLength() {
  std::size_t length = std::size(Columns) - 1;  // the separators
  for (const TColumnDef& column : Columns) length += std::string_view(column.Header).size();
  return length;
}

constexpr auto JoinHeaders() {
  std::array<char, HeaderLength() + 1> text{};
  std::size_t at = 0;
  for (const TColumnDef& column : Columns) {
    if (at > 0) text[at++] = ';';
    for (const char c : std::string_view(column.Header)) text[at++] = c;
  }
  return text;
}

constexpr auto HeaderText = JoinHeaders();

}  // namespace

const char* const ProtocolHeader = HeaderText.data();

namespace {

// ---- the protocol file ----------------------------------------------------

// A spreadsheet program that has the file open would later save over lines
// appended meanwhile: LibreOffice leaves ".~lock.<name>#" beside the file,
// other programs hold a lock on it.
bool OpenInLibreOffice(const std::string& AFile) {
  const std::string name = AFile.substr(AFile.find_last_of('/') + 1);
  return EntryExists(FolderOf(AFile) + "/.~lock." + name + "#", TLinks::lkFollow);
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
bool AppendToProtocol(const std::string& AFile, const std::string& AHeader,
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
  if (!AppendToProtocol(AFile, AHeader, text))
    return KeepPending(pending, state == TPendingState::psUnreadable ? ALine : text, state);
  if (state == TPendingState::psRead) RemoveOrEmptyFile(pending);
  return true;
}

}  // namespace

std::string UnmergedPendingText(const std::string& AProtocol, std::string APending) {
  if (!APending.empty() && APending.back() != '\n') APending += LineEnd;  // a cut-off last line
  if (APending.empty() || AProtocol.empty()) return APending;
  std::unordered_set<std::string_view> merged;
  const std::string_view all(AProtocol);
  for (std::size_t start = 0, end; start < all.size(); start = end + 1) {
    end = all.find('\n', start);
    if (end == std::string_view::npos) end = all.size();
    merged.insert(all.substr(start, end - start + 1));
  }
  std::string kept;
  for (std::size_t start = 0, end; start < APending.size(); start = end + 1) {
    end = APending.find('\n', start);
    const std::string_view line = std::string_view(APending).substr(start, end - start + 1);
    if (!merged.count(line)) kept += line;
  }
  return kept;
}

bool HeldBySpreadsheet(const std::string& AFile) { return OpenInLibreOffice(AFile); }

std::string ProtocolLine(const TProtocolEntry& AEntry) {
  std::string line;
  for (const TColumnDef& column : Columns) line += (line.empty() ? "" : ";") + column.Text(AEntry);
  return line + LineEnd;
}

bool WriteProtocol(const TProtocolEntry& AEntry) noexcept {
  if (AEntry.Player.empty()) return false;
  try {
    return WriteProtocolFile(AEntry, ProtocolFile(AEntry.Player));
  } catch (...) {
    return false;  // the run ends normally; the caller tells the user
  }
}

bool WriteProtocolFile(const TProtocolEntry& AEntry, const std::string& AProtocolFile) noexcept {
  if (AEntry.Player.empty()) return false;
  try {
    return AppendLineOrPending(AProtocolFile, ProtocolHeader, ProtocolLine(AEntry));
  } catch (...) {
    return false;
  }
}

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
