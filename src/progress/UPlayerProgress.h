// One player's stored course read back: the runs from the protocol and the
// search tests from their summary, each with its pending lines. Lines that
// cannot be read are skipped, and so is a run with a value no run can have;
// a file that gives nothing says whether there was nothing to read (never
// trained, never tested) or nothing readable (missing rights, held, broken).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/UHistory.h"
#include "searchtest/USummaryFile.h"

namespace kometora {

enum class TDataState {
  dsRead,       // something was read
  dsNone,       // no file, or one without a line after its header
  dsUnreadable  // a file that cannot be read, or whose lines all are broken
};

struct TPlayerProgress {
  std::vector<TRunRec> Runs;
  std::vector<TSummaryRow> Tests;
  TDataState RunsState = TDataState::dsNone;
  TDataState TestsState = TDataState::dsNone;
};

// Longer than any run can be: the longest run the settings allow is an hour.
inline constexpr std::int32_t ImpossibleRunSec = 24 * 60 * 60;
// Whether a run's figures are ones a run can have: no negative count and a
// played time below ImpossibleRunSec.
bool IsPossibleRun(const TRunRec& ARun);

// The files below ADataFolder (ending in "/"): the player's protocol and
// search tests.
TPlayerProgress ReadPlayerProgress(const std::string& ADataFolder, const std::string& APlayer);

// The names in both folders, listed once for a whole ward: a player without
// pending lines then costs no search of a folder for their spelling.
struct TWardListing {
  std::vector<std::string> Protocols;
  std::vector<std::string> Tests;
};

TWardListing ListWard(const std::string& ADataFolder);
// The same as above, with the pending files spelt as AListing holds them.
TPlayerProgress ReadPlayerProgress(const std::string& ADataFolder, const std::string& APlayer,
                                   const TWardListing& AListing);

}  // namespace kometora
