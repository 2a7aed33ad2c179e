// The figures of one player's course: the training dose per week, the
// performance per run normalised for length and options, and the tests'
// course; each over a period chosen by the therapist.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "records/UCalendar.h"
#include "protocol/UHistory.h"
#include "searchtest/USummaryFile.h"

namespace kometora {

enum class TPeriod { peFourWeeks, peThreeMonths, peEverything };
// Every period, shortest first, as the course offers them.
inline constexpr TPeriod Periods[] = {TPeriod::peFourWeeks, TPeriod::peThreeMonths,
                                      TPeriod::peEverything};

// Whether the day of AWhen lies in the period that ends with the day of
// AToday: the last 28 days, the days after the same date three months
// earlier, or any day.
bool InPeriod(const TDateTime& AWhen, const TDateTime& AToday, TPeriod APeriod);
// The day number of the period's first day; for everything, the first of
// ADays (AToday's when there are none).
std::int32_t FirstDayOf(const TDateTime& AToday, TPeriod APeriod,
                        const std::vector<std::int32_t>& ADays = {});

std::vector<TRunRec> RunsInPeriod(const std::vector<TRunRec>& ARuns, const TDateTime& AToday,
                                  TPeriod APeriod);
std::vector<TSummaryRow> TestsInPeriod(const std::vector<TSummaryRow>& ATests,
                                       const TDateTime& AToday, TPeriod APeriod);

// One ISO week of training; weeks without a run are left out.
struct TWeekDose {
  TIsoWeek Week;
  // Played in runs for a left-sided neglect; 64 bits, which no file's runs
  // can overflow.
  std::int64_t LeftSec = 0;
  std::int64_t RightSec = 0;
  std::int32_t Completed = 0;  // runs
  std::int32_t Aborted = 0;
  bool operator==(const TWeekDose&) const = default;
};

// The weeks of ARuns in calendar order.
std::vector<TWeekDose> WeeklyDose(const std::vector<TRunRec>& ARuns);

struct TRunPerformance {
  TDateTime When;
  // Avoided ÷ (avoided + exploded); empty when both are 0 or the column is missing.
  std::optional<double> AvoidRate;
  std::optional<double> PointsPerMinute;  // empty for a run of 0 s
  std::optional<std::int32_t> TempoPercent;
  bool Completed = false;
  std::int32_t PlayedSec = 0;
};

// One entry per run, in the runs' order.
std::vector<TRunPerformance> RunPerformance(const std::vector<TRunRec>& ARuns);

struct TTestPoint {
  TDateTime When;
  std::optional<double> CocX;
  std::int32_t FoundLeft = 0;
  std::int32_t FoundRight = 0;
  TTestKind Kind = TTestKind::tkScreen;
};

// One point per test that counts (discarded ones left out), by date.
std::vector<TTestPoint> TestCourse(const std::vector<TSummaryRow>& ATests);

}  // namespace kometora
