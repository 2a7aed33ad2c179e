#include "records/UCalendar.h"

#include <algorithm>
#include <tuple>

namespace kometora {

namespace {

constexpr int DaysPerWeek = 7;
constexpr int MonthsPerYear = 12;
// Day number 0 (1 January 1970) was a Thursday; Monday is weekday 0.
constexpr int WeekdayOfDayZero = 3;
constexpr int ThursdayOffset = 3;  // days from Monday to Thursday

// H. Hinnant's days_from_civil and civil_from_days: exact for the
// proleptic Gregorian calendar, in integers only.
std::int32_t DaysFromCivil(int AYear, int AMonth, int ADay) {
  const int year = AYear - (AMonth <= 2 ? 1 : 0);
  const int era = (year >= 0 ? year : year - 399) / 400;
  const int yearOfEra = year - era * 400;
  const int dayOfYear = (153 * (AMonth + (AMonth > 2 ? -3 : 9)) + 2) / 5 + ADay - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

int Weekday(std::int32_t ADay) {  // 0 = Monday
  return ((ADay + WeekdayOfDayZero) % DaysPerWeek + DaysPerWeek) % DaysPerWeek;
}

int DaysInMonthOf(int AYear, int AMonth) {
  const int next = AMonth == MonthsPerYear ? DaysFromCivil(AYear + 1, 1, 1)
                                           : DaysFromCivil(AYear, AMonth + 1, 1);
  return next - DaysFromCivil(AYear, AMonth, 1);
}

}  // namespace

std::int32_t DayNumber(const TDateTime& AWhen) {
  return DaysFromCivil(AWhen.Year, AWhen.Month, AWhen.Day);
}

TDateTime DateOfDay(std::int32_t ADay) {
  const int z = ADay + 719468;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const int dayOfEra = z - era * 146097;
  const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int monthIndex = (5 * dayOfYear + 2) / 153;
  const int day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
  const int month = monthIndex + (monthIndex < 10 ? 3 : -9);
  return TDateTime{yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// The week belongs to the year of its Thursday; its number counts the
// Thursdays of that year up to it.
TIsoWeek IsoWeekOf(const TDateTime& AWhen) {
  const std::int32_t day = DayNumber(AWhen);
  const std::int32_t thursday = day - Weekday(day) + ThursdayOffset;
  const int year = DateOfDay(thursday).Year;
  return TIsoWeek{year, (thursday - DaysFromCivil(year, 1, 1)) / DaysPerWeek + 1};
}

bool IsEarlier(const TDateTime& A, const TDateTime& B) {
  return std::tie(A.Year, A.Month, A.Day, A.Hour, A.Minute, A.Second) <
         std::tie(B.Year, B.Month, B.Day, B.Hour, B.Minute, B.Second);
}

TDateTime MonthsBefore(const TDateTime& AWhen, int AMonths) {
  const int months = AWhen.Year * MonthsPerYear + (AWhen.Month - 1) - AMonths;
  const int year = months / MonthsPerYear;
  const int month = months % MonthsPerYear + 1;
  return TDateTime{year, month, std::min(AWhen.Day, DaysInMonthOf(year, month))};
}

}  // namespace kometora
