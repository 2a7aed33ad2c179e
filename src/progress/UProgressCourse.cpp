#include "progress/UProgressCourse.h"

#include "progress/UCalendar.h"

namespace kometora {

namespace {

std::vector<std::int32_t> DaysOf(const TPlayerProgress& AProgress) {
  std::vector<std::int32_t> days;
  for (const TRunRec& run : AProgress.Runs) days.push_back(DayNumber(run.When));
  for (const TSummaryRow& test : KeptTests(AProgress.Tests)) days.push_back(DayNumber(test.When));
  return days;
}

}  // namespace

TProgressCourse CourseOf(const TPlayerProgress& AProgress, const std::string& ATestFolder,
                         const std::string& APlayer, const TDateTime& AToday, TPeriod APeriod) {
  TProgressCourse course;
  course.Period = APeriod;
  course.Today = AToday;
  course.FirstDay = FirstDayOf(AToday, APeriod, DaysOf(AProgress));
  course.LastDay = DayNumber(AToday);
  course.Tests = TestsInPeriod(AProgress.Tests, AToday, APeriod);
  SortByWhen(course.Tests);
  course.TestPoints = TestCourse(course.Tests);
  std::vector<TRunRec> runs = RunsInPeriod(AProgress.Runs, AToday, APeriod);
  SortByWhen(runs);
  course.Dose = WeeklyDose(runs);
  course.Performance = RunPerformance(runs);
  course.Sheets = FirstAndLatestSheets(ATestFolder, APlayer, course.Tests);
  return course;
}

}  // namespace kometora
