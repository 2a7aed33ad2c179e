// The figures of one player's course from protocol lines, as the protocol
// writes them: weeks across a new year, runs over midnight, aborted
// runs, cells a spreadsheet dropped, and the periods.
#include <gtest/gtest.h>

#include "records/UCalendar.h"
#include "progress/UProgressFigures.h"
#include "progress_fixture.h"

namespace kometora {
namespace {

using test::ProtocolText;
using test::TRunLine;

std::vector<TRunRec> Runs(std::initializer_list<std::string> ALines) {
  return ParseRuns(std::vector<std::string>(ALines));
}

TEST(WeeklyDose, SplitsSidesAndEndsAcrossTheNewYear) {
  const std::vector<TRunRec> runs = Runs({
      ProtocolText({"28.12.2026", "10:00:00", false, 600, true, 100, 1, 9, 100}),
      ProtocolText({"01.01.2027", "09:00:00", true, 300, false, 50, 2, 8, 100}),
      // Over midnight into Monday: counted in the week it started.
      ProtocolText({"03.01.2027", "23:50:00", false, 1200, true, 300, 0, 30, 100}),
      ProtocolText({"04.01.2027", "08:00:00", true, 450, true, 90, 0, 10, 120}),
      ProtocolText({"05.01.2027", "08:00:00", true, 30, false, 0, 0, 0, 120}),
      "kaputt;;;",
  });
  const std::vector<TWeekDose> expected = {
      {{2026, 53}, 1800, 300, 2, 1},
      {{2027, 1}, 0, 480, 1, 1},
  };
  EXPECT_EQ(WeeklyDose(runs), expected);
}

// Runs that each could be played, whose seconds in one week pass 32 bits
// (a bar once drawn below its axis).
TEST(WeeklyDose, SumsPast32Bits) {
  TRunRec run;
  run.When = {2026, 12, 14, 10};
  run.PlayedSec = 86399;  // a second under a day
  const std::vector<TRunRec> runs(25000, run);
  const std::vector<TWeekDose> expected = {{{2026, 51}, 2159975000, 0, 0, 25000}};
  EXPECT_EQ(WeeklyDose(runs), expected);
}

TEST(RunPerformance, NormalisesEachRun) {
  struct TCase {
    std::string Line;
    std::optional<double> AvoidRate;
    std::optional<double> PointsPerMinute;
    std::optional<std::int32_t> Tempo;
    bool Completed;
  };
  const std::string full = ProtocolText({"02.03.2026", "10:00:00", false, 600, true, 1200, 10, 30, 130});
  const TCase cases[] = {
      {full, 0.75, 120.0, 130, true},
      {ProtocolText({"02.03.2026", "10:00:00", false, 300, true, 0, 0, 0, 100}), {}, 0.0, 100, true},
      {ProtocolText({"02.03.2026", "10:00:00", true, 90, false, 150, 5, 0, 80}), 0.0, 100.0, 80, false},
      {ProtocolText({"02.03.2026", "10:00:00", true, 0, false, 0, 1, 3, 100}), 0.75, {}, 100, false},
      // A spreadsheet kept only the columns up to the explosions.
      {full.substr(0, full.find(";5;")), {}, 120.0, {}, true},
  };
  for (const TCase& c : cases) {
    const std::vector<TRunPerformance> result = RunPerformance(Runs({c.Line}));
    ASSERT_EQ(result.size(), 1u) << c.Line;
    EXPECT_EQ(result[0].AvoidRate, c.AvoidRate) << c.Line;
    EXPECT_EQ(result[0].PointsPerMinute, c.PointsPerMinute) << c.Line;
    EXPECT_EQ(result[0].TempoPercent, c.Tempo) << c.Line;
    EXPECT_EQ(result[0].Completed, c.Completed) << c.Line;
  }
}

TEST(Period, EndsTodayAndReachesBackFourWeeksOrThreeMonths) {
  struct TCase {
    TDateTime When;
    bool FourWeeks, ThreeMonths;
  };
  const TDateTime today{2026, 12, 17, 9, 0, 0};
  const TCase cases[] = {
      {{2026, 12, 17, 23, 59, 0}, true, true},
      {{2026, 11, 20}, true, true},
      {{2026, 11, 19, 23, 0, 0}, false, true},
      {{2026, 9, 18}, false, true},
      {{2026, 9, 17}, false, false},
      {{2026, 12, 18}, false, false},  // a clock set wrong on another machine
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(InPeriod(c.When, today, TPeriod::peFourWeeks), c.FourWeeks) << FormatDate(c.When);
    EXPECT_EQ(InPeriod(c.When, today, TPeriod::peThreeMonths), c.ThreeMonths) << FormatDate(c.When);
    EXPECT_TRUE(InPeriod(c.When, today, TPeriod::peEverything));
  }
  // The date axes begin on the period's first day; for everything, on the
  // first day with a run or a test, and a clock set wrong never moves today.
  const std::int32_t day = DayNumber(today);
  EXPECT_EQ(FirstDayOf(today, TPeriod::peFourWeeks), DayNumber({2026, 11, 20}));
  EXPECT_EQ(FirstDayOf(today, TPeriod::peThreeMonths), DayNumber({2026, 9, 18}));
  EXPECT_EQ(FirstDayOf(today, TPeriod::peEverything, {day - 3, day - 400, day + 5}), day - 400);
  EXPECT_EQ(FirstDayOf(today, TPeriod::peEverything, {day + 5}), day);
  EXPECT_EQ(FirstDayOf(today, TPeriod::peEverything), day);
  // Three months before 31 May end on the last day of February.
  EXPECT_EQ(MonthsBefore({2024, 5, 31}, 3), (TDateTime{2024, 2, 29}));
  EXPECT_EQ(MonthsBefore({2026, 1, 15}, 3), (TDateTime{2025, 10, 15}));
}

// A discarded test (here the earliest) is no point of the course.
TEST(TestCourse, OrdersTheTestsByDate) {
  std::string discarded = test::TestText(2026, 9, 1, -0.9, 2, 30);
  discarded.replace(discarded.size() - 2, 2, ";ja;01.09.2026 10:20:00;aus Versehen gestartet");
  const std::vector<TSummaryRow> tests = ParseSummary({
      SummaryHeader(),
      test::TestText(2026, 12, 1, 0.25, 30, 32),
      test::TestText(2026, 10, 1, -0.5, 10, 30),
      discarded,
  });
  ASSERT_EQ(tests.size(), 3u);
  const std::vector<TTestPoint> course = TestCourse(tests);
  ASSERT_EQ(course.size(), 2u);
  EXPECT_EQ(course[0].When.Month, 10);
  EXPECT_EQ(course[0].CocX, -0.5);
  EXPECT_EQ(course[0].FoundLeft, 10);
  EXPECT_EQ(course[1].CocX, 0.25);
  EXPECT_EQ(course[1].FoundRight, 32);
  const TDateTime today{2026, 12, 17};
  EXPECT_EQ(TestsInPeriod(tests, today, TPeriod::peFourWeeks).size(), 1u);
  EXPECT_EQ(TestsInPeriod(tests, today, TPeriod::peThreeMonths).size(), 2u);
  EXPECT_EQ(TestsInPeriod(tests, today, TPeriod::peEverything).size(), 3u) << "listed, not counted";
}

}  // namespace
}  // namespace kometora
