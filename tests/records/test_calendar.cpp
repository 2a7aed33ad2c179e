// The calendar the clinics report by: ISO weeks across a new year, and a
// day's number read back to its date.
#include <gtest/gtest.h>

#include "records/UCalendar.h"

namespace kometora {
namespace {

TEST(IsoWeek, NewYearsBelongToTheWeekOfTheirThursday) {
  struct TCase {
    TDateTime When;
    TIsoWeek Week;
  };
  const TCase cases[] = {
      {{2026, 12, 17}, {2026, 51}},
      {{2026, 12, 28}, {2026, 53}},  // 2026 began on a Thursday: 53 weeks
      {{2027, 1, 3}, {2026, 53}},    // a Sunday
      {{2027, 1, 4}, {2027, 1}},
      {{2024, 12, 30}, {2025, 1}},  // a Monday of the next year's week 1
      {{2021, 1, 3}, {2020, 53}},
      {{2008, 12, 29}, {2009, 1}},
      {{2000, 2, 29}, {2000, 9}},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(IsoWeekOf(c.When), c.Week) << FormatDate(c.When);
    EXPECT_EQ(DateOfDay(DayNumber(c.When)), c.When) << FormatDate(c.When);
  }
}

}  // namespace
}  // namespace kometora
