#include "progress/UOverview.h"

#include <algorithm>
#include <cmath>

#include "records/UCalendar.h"
#include "progress/UProgressFigures.h"

namespace kometora {

namespace {

constexpr std::int32_t WeekDays = 7;
constexpr std::int32_t FourWeekDays = 28;
constexpr double SecondsPerMinute = 60.0;

// Minutes played in the ADays days up to and including AToday, rounded half
// to even; summed in 64 bits, which no file's runs can overflow.
std::int64_t MinutesInLastDays(const std::vector<TRunRec>& ARuns, const TDateTime& AToday,
                               std::int32_t ADays) {
  const std::int32_t today = DayNumber(AToday);
  std::int64_t seconds = 0;
  for (const TRunRec& run : ARuns) {
    const std::int32_t day = DayNumber(run.When);
    if (day <= today && day > today - ADays) seconds += std::max<std::int32_t>(run.PlayedSec, 0);
  }
  return static_cast<std::int64_t>(std::nearbyint(static_cast<double>(seconds) / SecondsPerMinute));
}

TDateTime LastRunStart(const std::vector<TRunRec>& ARuns) {
  TDateTime last = ARuns.front().When;
  for (const TRunRec& run : ARuns)
    if (IsEarlier(last, run.When)) last = run.When;
  return TDateTime{last.Year, last.Month, last.Day};
}

void FillTraining(TOverviewRow& ARow, const std::vector<TRunRec>& ARuns, const TDateTime& AToday) {
  if (ARow.Training == TDataState::dsNone) {
    ARow.MinutesLast7 = 0;
    ARow.MinutesLast28 = 0;
    ARow.Runs = 0;
  }
  if (ARuns.empty()) return;
  ARow.LastTraining = LastRunStart(ARuns);
  ARow.MinutesLast7 = MinutesInLastDays(ARuns, AToday, WeekDays);
  ARow.MinutesLast28 = MinutesInLastDays(ARuns, AToday, FourWeekDays);
  ARow.Runs = static_cast<std::int32_t>(ARuns.size());
}

// The side of the latest run, as the player's options keep it.
void FillSide(TOverviewRow& ARow, const std::vector<TRunRec>& ARuns) {
  const TRunRec* latest = nullptr;
  for (const TRunRec& run : ARuns)
    if (latest == nullptr || !IsEarlier(run.When, latest->When)) latest = &run;
  if (latest != nullptr) ARow.RightNeglect = latest->Right;
}

// A left neglect finds more on the right (a positive CoC): moving left, a
// falling CoC, is its improvement; a right neglect's is a rising one.
std::optional<double> ChangeOfKind(const std::vector<TTestPoint>& ACourse, TTestKind AKind,
                                   const std::optional<bool>& ARightNeglect) {
  std::vector<double> cocs;
  for (const TTestPoint& test : ACourse)
    if (test.Kind == AKind && test.CocX) cocs.push_back(*test.CocX);
  if (cocs.size() < 2 || !ARightNeglect) return std::nullopt;
  const double change = cocs.back() - cocs.front();
  return *ARightNeglect ? change : -change;
}

void FillTests(TOverviewRow& ARow, const std::vector<TSummaryRow>& ATests) {
  const std::vector<TTestPoint> course = TestCourse(ATests);
  if (course.empty()) return;
  ARow.LastTest = course.back().When;
  ARow.LastFound = std::int64_t(course.back().FoundLeft) + course.back().FoundRight;
  ARow.LastCoc = course.back().CocX;
  ARow.ScreenChange = ChangeOfKind(course, TTestKind::tkScreen, ARow.RightNeglect);
  ARow.PaperChange = ChangeOfKind(course, TTestKind::tkPaper, ARow.RightNeglect);
}

}  // namespace

TOverviewRow OverviewRow(const std::string& APlayer, const TPlayerProgress& AProgress,
                         const TDateTime& AToday) {
  TOverviewRow row;
  row.Name = APlayer;
  row.Training = AProgress.RunsState;
  row.Testing = AProgress.TestsState;
  FillTraining(row, AProgress.Runs, AToday);
  FillSide(row, AProgress.Runs);
  FillTests(row, AProgress.Tests);
  return row;
}

namespace {

// Reading runs on the overview's worker: nothing may leave it.
TOverviewRow RowOrUnreadable(const std::string& ADataFolder, const std::string& APlayer,
                             const TWardListing& AListing, const TDateTime& AToday) noexcept {
  try {
    return OverviewRow(APlayer, ReadPlayerProgress(ADataFolder, APlayer, AListing), AToday);
  } catch (...) {
    return UnreadableRow(APlayer);
  }
}

}  // namespace

std::vector<TOverviewRow> ReadOverview(const std::string& ADataFolder,
                                       const std::vector<std::string>& APlayers,
                                       const TDateTime& AToday, const TRowsRead& AOnRow) {
  const TWardListing listing = ListWard(ADataFolder);
  std::vector<TOverviewRow> rows;
  rows.reserve(APlayers.size());
  for (const std::string& player : APlayers) {
    rows.push_back(RowOrUnreadable(ADataFolder, player, listing, AToday));
    if (AOnRow && !AOnRow(rows.size())) break;
  }
  return rows;
}

TOverviewRow UnreadableRow(const std::string& APlayer) noexcept {
  TOverviewRow row;
  row.Training = row.Testing = TDataState::dsUnreadable;
  try {
    row.Name = APlayer;
  } catch (...) {  // no memory left even for the name: the row stays, nameless
  }
  return row;
}

}  // namespace kometora
