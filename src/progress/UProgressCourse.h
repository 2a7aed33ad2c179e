// Everything one player's course shows for a period: the tests with their
// figures and the first and latest sheet, the weekly dose and the
// performance per run, and the days the date axes span.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "progress/UPlayerProgress.h"
#include "progress/UProgressFigures.h"
#include "progress/UTestSheets.h"

namespace kometora {

struct TProgressCourse {
  TPeriod Period = TPeriod::peFourWeeks;
  TDateTime Today;
  std::int32_t FirstDay = 0;  // of the date axes: the period's first day
  std::int32_t LastDay = 0;   // today; for everything, the player's last day
  std::vector<TSummaryRow> Tests;  // by date, discarded ones too (the report lists them)
  std::vector<TTestPoint> TestPoints;
  std::vector<TWeekDose> Dose;
  std::vector<TRunPerformance> Performance;  // by date
  TFirstAndLatest Sheets;
};

// The detail files of the sheets that the course of AProgress sets side by
// side in any period up to AToday, read once from the player's detail
// folder in ATestFolder ("…/Suchtests/").
TDetailsByName ReadCourseSheets(const TPlayerProgress& AProgress, const std::string& ATestFolder,
                                const std::string& APlayer, const TDateTime& AToday);

// The course of AProgress in the period up to AToday, its sheets taken from
// ASheets: it reads no file, so a change of period only filters.
TProgressCourse CourseOf(const TPlayerProgress& AProgress, const TDetailsByName& ASheets,
                         const TDateTime& AToday, TPeriod APeriod);

}  // namespace kometora
