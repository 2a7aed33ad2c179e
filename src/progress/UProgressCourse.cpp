/*
 * Builds one player's course for a period in two steps. ReadCourseSheets reads the detail files of
 * the first and latest screen test of every period. CourseOf then filters runs and tests to one
 * period, derives the figures and takes the sheets from that map without opening files. When both
 * get the same AProgress and AToday, every name CourseOf looks up was asked for in the read.
 */
#include "progress/UProgressCourse.h"

#include <algorithm>

#include "records/UCalendar.h"

namespace kometora {

namespace {

// Day numbers of every run and every kept test, unsorted; only their earliest and latest matter.
std::vector<std::int32_t> DaysOf(const TPlayerProgress& AProgress) {
  std::vector<std::int32_t> days;
  for (const TRunRec& run : AProgress.Runs) days.push_back(DayNumber(run.When));
  for (const TSummaryRow& test : KeptTests(AProgress.Tests)) days.push_back(DayNumber(test.When));
  return days;
}

// "Alles" ends with the player's last day, so that a course from long ago
// fills its axes instead of lying at their left edge.
std::int32_t LastDayOf(const TDateTime& AToday, TPeriod APeriod,
                       const std::vector<std::int32_t>& ADays) {
  // Four weeks and three months end today, and so does everything for a player with no runs or
  // kept tests.
  if (APeriod != TPeriod::peEverything || ADays.empty()) return DayNumber(AToday);
  return *std::max_element(ADays.begin(), ADays.end());
}

}  // namespace

TDetailsByName ReadCourseSheets(const TPlayerProgress& AProgress, const std::string& ATestFolder,
                                const std::string& APlayer, const TDateTime& AToday) {
  std::vector<std::string> names;
  // A name can come up in more than one period; ReadDetails reads each name once.
  for (const TPeriod period : Periods)
    for (std::string& name : FirstAndLatestNames(TestsInPeriod(AProgress.Tests, AToday, period)))
      names.push_back(std::move(name));
  return ReadDetails(ATestFolder, APlayer, names);
}

TProgressCourse CourseOf(const TPlayerProgress& AProgress, const TDetailsByName& ASheets,
                         const TDateTime& AToday, TPeriod APeriod) {
  TProgressCourse course;
  course.Period = APeriod;
  course.Today = AToday;
  const std::vector<std::int32_t> days = DaysOf(AProgress);
  course.FirstDay = FirstDayOf(AToday, APeriod, days);
  // Keeps LastDay at or after FirstDay, so the axis span is never negative.
  course.LastDay = std::max(course.FirstDay, LastDayOf(AToday, APeriod, days));
  course.Tests = TestsInPeriod(AProgress.Tests, AToday, APeriod);
  // Sorted by date because TestCourse and FirstAndLatestSheets get them next; runs likewise, since
  // RunPerformance keeps its input order.
  SortByWhen(course.Tests);
  course.TestPoints = TestCourse(course.Tests);
  std::vector<TRunRec> runs = RunsInPeriod(AProgress.Runs, AToday, APeriod);
  SortByWhen(runs);
  course.Dose = WeeklyDose(runs);
  course.Performance = RunPerformance(runs);
  course.Sheets = FirstAndLatestSheets(ASheets, course.Tests);
  return course;
}

}  // namespace kometora
