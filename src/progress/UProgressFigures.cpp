/*
 * Filters a player's runs and tests to a period ending today and turns them into chart figures.
 * Per ISO week it gives the seconds played by side and the completed and aborted runs. Per run it
 * gives the share of Passed among Passed and Exploded, and the points per minute. Per kept test it
 * gives CocX and the targets found on each side. InPeriod takes its bounds from FirstDayOf, which
 * also gives the course's date axes, so the filtered records and the axes agree on the first day.
 */
#include "progress/UProgressFigures.h"

#include <algorithm>
#include <map>

namespace kometora {

namespace {

constexpr std::int32_t FourWeeksDays = 28;
constexpr int ThreeMonths = 3;
constexpr double SecondsPerMinute = 60.0;

// Keeps the items whose date, as AWhenOf returns it, lies in the period, in their input order.
template <typename T, typename TWhen>
std::vector<T> InPeriodOnly(const std::vector<T>& AItems, const TDateTime& AToday,
                            TPeriod APeriod, TWhen AWhenOf) {
  std::vector<T> kept;
  for (const T& item : AItems)
    if (InPeriod(AWhenOf(item), AToday, APeriod)) kept.push_back(item);
  return kept;
}

// A negative play time adds nothing. Each run counts toward one side only, and toward either
// completed or aborted.
void AddRun(TWeekDose& ADose, const TRunRec& ARun) {
  (ARun.Right ? ADose.RightSec : ADose.LeftSec) += std::max<std::int64_t>(ARun.PlayedSec, 0);
  ++(ARun.Completed ? ADose.Completed : ADose.Aborted);
}

// Empty when the run has no Passed value, or when Passed plus Exploded is 0 or less; e.g. 30
// passed and 10 exploded give 0.75.
std::optional<double> AvoidRate(const TRunRec& ARun) {
  if (!ARun.Passed) return std::nullopt;
  const double attempts = static_cast<double>(*ARun.Passed) + ARun.Exploded;
  if (attempts <= 0) return std::nullopt;
  return *ARun.Passed / attempts;
}

// E.g. 600 points in 300 s: 600 / 5 = 120 per minute; a run of 0 s or less has no rate.
std::optional<double> PointsPerMinute(const TRunRec& ARun) {
  if (ARun.PlayedSec <= 0) return std::nullopt;
  return ARun.Score / (ARun.PlayedSec / SecondsPerMinute);
}

}  // namespace

std::int32_t FirstDayOf(const TDateTime& AToday, TPeriod APeriod,
                        const std::vector<std::int32_t>& ADays) {
  // Today counts as the 28th day: on day 1000 the period starts at day 973.
  if (APeriod == TPeriod::peFourWeeks) return DayNumber(AToday) - FourWeeksDays + 1;
  // Starts the day after the date three months back, so that date itself lies outside.
  if (APeriod == TPeriod::peThreeMonths) return DayNumber(MonthsBefore(AToday, ThreeMonths)) + 1;
  const std::int32_t today = DayNumber(AToday);
  // Starts at the earliest record, or today if that is earlier or there are no records.
  return ADays.empty() ? today : std::min(today, *std::min_element(ADays.begin(), ADays.end()));
}

bool InPeriod(const TDateTime& AWhen, const TDateTime& AToday, TPeriod APeriod) {
  // Everything accepts any date, including dates after today; the other periods end with today.
  if (APeriod == TPeriod::peEverything) return true;
  const std::int32_t day = DayNumber(AWhen);
  // Called without ADays, which only the everything case would read.
  return day >= FirstDayOf(AToday, APeriod) && day <= DayNumber(AToday);
}

std::vector<TRunRec> RunsInPeriod(const std::vector<TRunRec>& ARuns, const TDateTime& AToday,
                                  TPeriod APeriod) {
  return InPeriodOnly(ARuns, AToday, APeriod, [](const TRunRec& R) { return R.When; });
}

std::vector<TSummaryRow> TestsInPeriod(const std::vector<TSummaryRow>& ATests,
                                       const TDateTime& AToday, TPeriod APeriod) {
  return InPeriodOnly(ATests, AToday, APeriod, [](const TSummaryRow& T) { return T.When; });
}

// A run is counted in the week of the day it started, also when it ended
// after midnight: the protocol stores the start, and a run is one session.
std::vector<TWeekDose> WeeklyDose(const std::vector<TRunRec>& ARuns) {
  // The map orders the weeks by TIsoWeek's ordering and creates a week only when one of its runs
  // appears, so weeks without runs never occur.
  std::map<TIsoWeek, TWeekDose> weeks;
  for (const TRunRec& run : ARuns) {
    const TIsoWeek week = IsoWeekOf(run.When);
    TWeekDose& dose = weeks[week];
    // Set on every run because operator[] creates a new entry with a default Week.
    dose.Week = week;
    AddRun(dose, run);
  }
  std::vector<TWeekDose> result;
  for (const auto& [week, dose] : weeks) result.push_back(dose);
  return result;
}

std::vector<TRunPerformance> RunPerformance(const std::vector<TRunRec>& ARuns) {
  std::vector<TRunPerformance> result;
  // One entry per run in input order; CourseOf passes the runs sorted by date.
  result.reserve(ARuns.size());
  for (const TRunRec& run : ARuns)
    result.push_back({run.When, AvoidRate(run), PointsPerMinute(run), run.TempoPercent,
                      run.Completed, run.PlayedSec});
  return result;
}

std::vector<TTestPoint> TestCourse(const std::vector<TSummaryRow>& ATests) {
  std::vector<TTestPoint> points;
  // Only the tests KeptTests returns; sorted afterwards, so the input order does not matter.
  for (const TSummaryRow& test : KeptTests(ATests))
    points.push_back({test.When, test.Measures.CocX, test.Measures.FoundLeft,
                      test.Measures.FoundRight, test.Kind});
  SortByWhen(points);
  return points;
}

}  // namespace kometora
