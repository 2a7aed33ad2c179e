// What lies in the data folder, each name written once: the stores, the
// tools and the checks of the folder's rights take every folder and file
// name from this table, so that a writer and a reader can never disagree.
//   users.ini                                     the players and their options
//   Protokolle/<player>.csv                       one run protocol per player
//   Protokolle/<player>_ausstehend.txt            its lines still to be appended
//   Suchtests/<player>.csv                        the summary of the search tests
//   Suchtests/<player>_ausstehend.txt             its lines still to be appended
//   Suchtests/<player>/<yyyy-mm-dd_hh-mm-ss>.csv  one detail file per test
// "<player>" is the player's file name (ProtocolStem in protocol/).
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kometora {

enum class TDataName {
  dnPlayers,          // the player file
  dnProtocols,        // the folder of the run protocols
  dnSearchTests,      // the folder of the search tests
  dnRecordExtension,  // protocols, summaries and detail files
  dnPendingEnding,    // in place of the extension: lines kept for later
};

struct TDataNameDef {
  TDataName Name;
  std::string_view Text;  // a folder's ends in "/"
};

inline constexpr TDataNameDef DataNames[] = {
    // Name                           Text
    {TDataName::dnPlayers,            "users.ini"},
    {TDataName::dnProtocols,          "Protokolle/"},
    {TDataName::dnSearchTests,        "Suchtests/"},
    {TDataName::dnRecordExtension,    ".csv"},
    {TDataName::dnPendingEnding,      "_ausstehend.txt"},
};

constexpr std::string_view DataNameText(TDataName AName) {
  return DataNames[static_cast<std::size_t>(AName)].Text;
}

// The folders below the data folder that hold files of every player.
inline constexpr TDataName PlayerFolders[] = {TDataName::dnProtocols, TDataName::dnSearchTests};

// ADataFolder (ending in "/") + the name.
std::string InDataFolder(const std::string& ADataFolder, TDataName AName);
// A folder's name without its "/", as a link or a file in its place is asked.
std::string FolderEntry(const std::string& ADataFolder, TDataName AFolder);

// AFolder + AStem + ".csv".
std::string RecordFile(const std::string& AFolder, const std::string& AStem);
// A record file's pending file: its path without ".csv" + "_ausstehend.txt".
std::string PendingFileName(const std::string& ARecordFile);
// The longer of a record's two endings: its extension or its pending file's.
constexpr std::size_t LongestEnding() {
  const std::size_t extension = DataNameText(TDataName::dnRecordExtension).size();
  const std::size_t pending = DataNameText(TDataName::dnPendingEnding).size();
  return extension > pending ? extension : pending;
}

// "2026-12-17_10-30-05.csv" for a test started then (local time); the
// second test of the same second is "_2" before the extension, and so on.
std::string DetailFileName(std::chrono::system_clock::time_point AStarted, int ANumber = 1);
// The most tests one player can store in one second: "_2" .. "_99" after
// the first.
inline constexpr int MaxTestsPerSecond = 99;

// AFolder + AName, or the spelling of an existing entry in AFolder whose name
// matches AName without regard to letter case (IniSameText): the same
// player's file, kept in whatever case it was first written.
std::string ExistingSpelling(const std::string& AFolder, const std::string& AName);
// The same among ANames, a listing of AFolder already taken.
std::string SpellingAmong(const std::string& AFolder, const std::string& AName,
                          const std::vector<std::string>& ANames);

// AFile, or the entry in its folder whose name differs from AFile's only in
// letter case: one player's file or folder however the name was typed, also
// on a file system (or a share) that tells letter cases apart.
std::string SpellingInFolder(const std::string& AFile);
// The same among AFolderNames, a listing of the folder taken once.
std::string SpellingInFolder(const std::string& AFile,
                             const std::vector<std::string>& AFolderNames);

// The file a spreadsheet (LibreOffice) leaves beside AFile while it has it
// open: ".~lock.<name>#".
std::string SpreadsheetLockOf(const std::string& AFile);

}  // namespace kometora
