// Calendar arithmetic on the local dates the protocol stores: a day's
// number for counting days, and the ISO 8601 week that clinics report by.
#pragma once

#include <algorithm>
#include <compare>
#include <cstdint>
#include <vector>

#include "records/UDateTime.h"

namespace kometora {

// Days since 1 January 1970 of AWhen's date (its time of day ignored).
std::int32_t DayNumber(const TDateTime& AWhen);
// The date of a day number, at midnight.
TDateTime DateOfDay(std::int32_t ADay);

// An ISO week: weeks start on Monday, and week 1 is the one holding the
// year's first Thursday, so 1 January may belong to the year before.
struct TIsoWeek {
  int Year = 0;
  int Week = 0;  // 1..53
  auto operator<=>(const TIsoWeek&) const = default;
};

TIsoWeek IsoWeekOf(const TDateTime& AWhen);

// Whether A lies before B, by date and time of day.
bool IsEarlier(const TDateTime& A, const TDateTime& B);

// Sorts items that carry a When by it; items of the same moment keep their
// order, the order of the file they came from.
template <typename T>
void SortByWhen(std::vector<T>& AItems) {
  std::stable_sort(AItems.begin(), AItems.end(),
                   [](const T& A, const T& B) { return IsEarlier(A.When, B.When); });
}

// The same date AMonths calendar months earlier, its day cut to the
// month's length (31 May less 3 months is 28 or 29 February).
TDateTime MonthsBefore(const TDateTime& AWhen, int AMonths);

}  // namespace kometora
