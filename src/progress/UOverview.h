// The overview of all players: one row each with the training and the
// latest test. A figure that a locked or broken file cannot give is empty
// (the window shows "—"), never an error; a player who never trained or was
// never tested is told apart from that by the row's states.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "records/UDateTime.h"
#include "progress/UPlayerProgress.h"

namespace kometora {

struct TOverviewRow {
  std::string Name;
  TDataState Training = TDataState::dsNone;  // never trained: minutes and runs 0
  TDataState Testing = TDataState::dsNone;
  // Empty when no run could be read; the minutes and runs are 0 for a
  // player who never trained.
  std::optional<TDateTime> LastTraining;  // the day the last run started
  std::optional<std::int64_t> MinutesLast7;   // played in the 7 days up to today
  std::optional<std::int64_t> MinutesLast28;
  std::optional<std::int32_t> Runs;
  std::optional<bool> RightNeglect;  // the side of the latest run
  // Empty when no test could be read.
  std::optional<TDateTime> LastTest;
  std::optional<std::int64_t> LastFound;  // targets the latest test found, both sides
  std::optional<double> LastCoc;          // empty also when that test found nothing
  // The CoC's change from the first to the latest test of one kind (screen
  // and paper apart), measured towards the neglected side so that a positive
  // change is an improvement; needs two such tests and the side.
  std::optional<double> ScreenChange;
  std::optional<double> PaperChange;
};

// The row of a player from the files already read, as of the day AToday.
TOverviewRow OverviewRow(const std::string& APlayer, const TPlayerProgress& AProgress,
                         const TDateTime& AToday);

// The row of a player whose files could not be read at all.
TOverviewRow UnreadableRow(const std::string& APlayer) noexcept;

// Told the number of rows read so far, after each player; reading stops
// early (with the rows read) when it answers false.
using TRowsRead = std::function<bool(std::size_t ARows)>;

// The rows of APlayers from their files below ADataFolder, in that order; a
// player whose reading fails in any way (even for want of memory) gets a
// row whose files read as unreadable, and the others are read on.
std::vector<TOverviewRow> ReadOverview(const std::string& ADataFolder,
                                       const std::vector<std::string>& APlayers,
                                       const TDateTime& AToday, const TRowsRead& AOnRow = {});

}  // namespace kometora
