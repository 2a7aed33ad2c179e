// The run protocol: one semicolon-separated UTF-8 line per run appended to
// the player's protocol file, with a pending file beside it for lines that
// could not be appended at the time.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/UFileNames.h"
#include "game/report/URunFigures.h"

namespace kometora {

struct TProtocolEntry {
  std::string Player;
  std::chrono::system_clock::time_point Started;  // written in local time
  bool Reverse = false;  // run for a right-sided neglect
  std::int32_t Minutes = 0;
  std::int32_t PlayedSec = 0;
  bool Completed = false;
  TRunFigures Figures;
  bool Wide = false;  // the room really was wider than 1024 units
  std::int32_t Tempo = 100;  // percent
  std::int32_t Drift = 2;
  bool Diagonal = false;
  bool Stereo = false;
};

// The columns of a run line, in the order written; the writer's column
// table gives each its header and its text.
enum class TProtocolColumn {
  pcDate, pcTime, pcSide, pcMinutes, pcPlayed, pcPlayedSec, pcEnd, pcScore,
  pcExploded, pcPills, pcPassed, pcAstHit, pcEnemiesHit, pcWide, pcCrystals,
  pcWeaponUsed, pcBlasted, pcTempo, pcDrift, pcDiagonal, pcStereo, pcHunters,
  pcShots, pcShotHits, pcSkippedSec
};
inline constexpr std::size_t ProtocolColumnCount =
    static_cast<std::size_t>(TProtocolColumn::pcSkippedSec) + 1;

constexpr std::size_t ColumnIndex(TProtocolColumn AColumn) {
  return static_cast<std::size_t>(AColumn);
}

// The texts of the side and end columns.
inline constexpr std::string_view SideLeftText = "Neglect links";
inline constexpr std::string_view SideRightText = "Neglect rechts";
inline constexpr std::string_view CompletedText = "vollständig";
inline constexpr std::string_view AbortedText = "abgebrochen";
// What a reader looks for in them: the side's own word anywhere in the cell,
// and the end's letters before the umlaut at its start. Both survive a
// spreadsheet that saved the file in another encoding or reworded the cell.
inline constexpr std::string_view RightSideWord =
    SideRightText.substr(SideRightText.rfind(' ') + 1);
inline constexpr std::string_view CompletedStem =
    CompletedText.substr(0, CompletedText.find("ä"));

// The first line of a protocol file (without line end): the columns'
// headers joined by ";".
extern const char* const ProtocolHeader;

// GetDataFolder() + "Protokolle/".
std::string ProtocolFolder();
// The player's name with the characters "*/:<>?\| replaced by "_";
// "Spieler" when nothing but blanks and control characters remain. Under
// Windows rules, what Windows would refuse or change is escaped besides, so
// that every player keeps a file of its own (see UProtocolFiles.cpp).
std::string SafeFileName(const std::string& AName);  // this system's rules
std::string SafeFileName(const std::string& AName, TFileNameRules ARules);
// The name of the player's protocol file in AFolder without ".csv":
// SafeFileName, cut and given a hash where the name (or on Windows the
// path of the pending file) would be too long.
std::string ProtocolStem(const std::string& AFolder, const std::string& APlayer,
                         TFileNameRules ARules);
// ProtocolFolder() + SafeFileName(APlayer) + ".csv". A name too long for the
// file system is cut and gets a hash of the whole name; an existing file
// whose name differs only in letter case is the player's file.
std::string ProtocolFile(const std::string& APlayer);
// The same in the protocol folder AFolder (ending in "/").
std::string ProtocolFile(const std::string& AFolder, const std::string& APlayer);
// AFile, or the entry in its folder whose name differs from AFile's only in
// letter case: one player's file or folder however the name was typed, also
// on a file system (or a share) that tells letter cases apart.
std::string SpellingInFolder(const std::string& AFile);
// The same among AFolderNames, a listing of the folder taken once.
std::string SpellingInFolder(const std::string& AFile,
                             const std::vector<std::string>& AFolderNames);
// The protocol file's path without ".csv", plus "_ausstehend.txt" (an
// existing pending file in other letter case is taken as it is spelled).
std::string PendingFile(const std::string& AProtocolFile);
// The same spelt by AFolderNames, a listing of the file's folder taken once
// for many files, so that reading a ward does not list the folder per player.
std::string PendingFile(const std::string& AProtocolFile,
                        const std::vector<std::string>& AFolderNames);

// The pending lines (ending in CR LF, a cut-off last line ended) that the
// protocol does not hold yet: a write that appended them but could not
// delete the pending file leaves them in both. Writer and history read
// the pair by this one rule.
std::string UnmergedPendingText(const std::string& AProtocol, std::string APending);

// Whether a spreadsheet program has AFile open and would later save its
// copy over the file (LibreOffice leaves its lock file beside it).
bool HeldBySpreadsheet(const std::string& AFile);

// The run's ProtocolColumnCount fields joined by ";", ending in CR LF.
std::string ProtocolLine(const TProtocolEntry& AEntry);

// Appends the run to ProtocolFile(AEntry.Player), or keeps it in the pending
// file when the protocol cannot be written. Never raises; false when the run
// could be stored in neither (or names no player).
bool WriteProtocol(const TProtocolEntry& AEntry) noexcept;
// The same for an explicit protocol file (its folder is created as needed).
bool WriteProtocolFile(const TProtocolEntry& AEntry,
                       const std::string& AProtocolFile) noexcept;

// rpOnce: ALine may have been stored before (a kept run moved again after a
// crash between storing it and taking it off the queue), and is not added
// again when AFile or its pending file holds it.
enum class TRepeat { rpAppend, rpOnce };

// The writer under both: appends ALine (ending in CR LF) to AFile, made with
// a byte order mark and AHeader when new, or keeps it in the pending file
// (PendingFile) when AFile cannot be written; earlier pending lines go first.
// Only under the lock of AFile's folder (TFolderLock), which other copies
// of the program honour: when it cannot be had, nothing is written. Never
// raises; false when the line could be stored in neither, or not under the
// lock.
bool AppendLineOrPending(const std::string& AFile, const std::string& AHeader,
                         const std::string& ALine, TRepeat ARepeat = TRepeat::rpAppend) noexcept;

}  // namespace kometora
