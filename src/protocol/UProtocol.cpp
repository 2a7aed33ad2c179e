#include "protocol/UProtocol.h"

#include <array>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <unordered_set>

#include "platform/UFileUtil.h"
#include "base/UNumberText.h"
#include "settings/USettings.h"
#include "records/URecordAppend.h"
#include "records/UDateTime.h"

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
    {C::pcDate,        "Datum",                   [](TRun R) { return StoredDate(R.Started); }},
    {C::pcTime,        "Uhrzeit",                 [](TRun R) { return StoredTime(R.Started); }},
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

std::string ProtocolLine(const TProtocolEntry& AEntry) {
  std::string line;
  for (const TColumnDef& column : Columns) line += (line.empty() ? "" : ";") + column.Text(AEntry);
  return line + LineEnd;
}

bool WriteProtocol(const std::string& ADataFolder, const TProtocolEntry& AEntry) noexcept {
  if (AEntry.Player.empty()) return false;
  try {
    return WriteProtocolFile(AEntry, ProtocolFile(ADataFolder, AEntry.Player));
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

}  // namespace kometora
