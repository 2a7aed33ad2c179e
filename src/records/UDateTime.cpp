/*
 * Converts between moments and local calendar dates and times, writes them as "dd.mm.yyyy",
 * "dd.mm." and "hh:mm:ss", and reads stored date and time fields back. LocalDateTime and MomentOf
 * go through std::tm and the system's time zone rules. ParseWhen takes numbers at fixed character
 * positions through Part, widens a two-digit year with FullYear and checks the day against
 * DaysInMonth before it accepts the date.
 */
#include "records/UDateTime.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>

#include "base/UNumberText.h"
#include "platform/ULocalTime.h"

namespace kometora {

namespace {

constexpr int MonthsPerYear = 12;

// Byte offset of the character ACharacter (counted from 0) of a UTF-8 text,
// or the text's size when it has fewer characters.
std::size_t CharacterOffset(std::string_view AText, std::size_t ACharacter) {
  std::size_t pos = 0;
  for (std::size_t seen = 0; pos < AText.size(); ++pos) {
    // A byte of the form 10xxxxxx continues a UTF-8 character, so only the other bytes count as
    // the start of one: in "1·2" with a two-byte "·", character 2 ("2") starts at byte 3.
    if ((static_cast<unsigned char>(AText[pos]) & 0xC0) == 0x80) continue;
    if (seen++ == ACharacter) return pos;
  }
  return AText.size();
}

// Characters AStart..AStart+ACount-1 (counted from 1), as far as present;
// a separator of several bytes still counts as one character.
int Part(std::string_view AText, std::size_t AStart, std::size_t ACount) {
  // In the usual date or time, all ASCII, a character is a byte.
  const bool ascii = std::none_of(AText.begin(), AText.end(),
                                  [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  // The start is clamped to the size, so a field past a short text gives an empty substring
  // instead of std::out_of_range.
  if (ascii) return StrToIntDef(AText.substr(std::min(AStart - 1, AText.size()), ACount), 0);
  const std::size_t from = CharacterOffset(AText, AStart - 1);
  const std::size_t to = CharacterOffset(AText, AStart - 1 + ACount);
  return StrToIntDef(AText.substr(from, to - from), 0);
}

int FullYear(std::string_view ADate, int AYear) {
  // Widened only when the text ends exactly two digits after this point: "17.12.26" gives 26, so
  // 2026, and "03.04.95" gives 1995, while "17.12.2026" keeps 2026.
  const std::size_t at = CharacterOffset(ADate, 6);  // the seventh character
  const auto digit = [&](std::size_t i) { return std::isdigit(static_cast<unsigned char>(ADate[i])); };
  if (at + 2 != ADate.size() || !digit(at) || !digit(at + 1)) return AYear;
  return AYear + (AYear < 30 ? 2000 : 1900);
}

bool IsLeapYear(int AYear) {
  return (AYear % 4 == 0 && AYear % 100 != 0) || AYear % 400 == 0;
}

int DaysInMonth(int AYear, int AMonth) {
  static constexpr int Days[MonthsPerYear] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // AMonth must lie in 1..12; ParseWhen checks the month before it asks here.
  return AMonth == 2 && IsLeapYear(AYear) ? 29 : Days[AMonth - 1];
}

std::string TwoDigits(int AValue) {
  char buffer[16];
  // The precision pads with zeros to two digits: 5 becomes "05".
  std::snprintf(buffer, sizeof buffer, "%.2d", AValue);
  return buffer;
}

}  // namespace

TDateTime LocalDateTime(std::chrono::system_clock::time_point AWhen) {
  const std::tm local = LocalTime(std::chrono::system_clock::to_time_t(AWhen));
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::chrono::system_clock::time_point MomentOf(const TDateTime& AWhen) {
  std::tm local{};
  local.tm_year = AWhen.Year - 1900;
  local.tm_mon = AWhen.Month - 1;
  local.tm_mday = AWhen.Day;
  local.tm_hour = AWhen.Hour;
  local.tm_min = AWhen.Minute;
  local.tm_sec = AWhen.Second;
  // -1 lets mktime decide whether summer time applies.
  local.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

TDateTime TodayLocal() {
  const TDateTime now = LocalDateTime(std::chrono::system_clock::now());
  return {now.Year, now.Month, now.Day};
}

std::string FormatDayMonth(const TDateTime& AWhen) {
  return TwoDigits(AWhen.Day) + "." + TwoDigits(AWhen.Month) + ".";
}

std::string FormatDate(const TDateTime& AWhen) {
  char year[16];
  std::snprintf(year, sizeof year, "%.4d", AWhen.Year);
  return FormatDayMonth(AWhen) + year;
}

std::string StoredDate(std::chrono::system_clock::time_point AWhen) {
  return FormatLocalTime(AWhen, "%d.%m.%Y");
}

std::string StoredTime(std::chrono::system_clock::time_point AWhen) {
  return FormatLocalTime(AWhen, "%H:%M:%S");
}

bool ParseWhen(std::string_view ADate, std::string_view ATime, TDateTime& AWhen) {
  // Positions 1, 4 and 7 step over the separators, whatever characters they are.
  const int day = Part(ADate, 1, 2);
  const int month = Part(ADate, 4, 2);
  const int year = FullYear(ADate, Part(ADate, 7, 4));
  if (year < 1 || year > 9999 || month < 1 || month > MonthsPerYear || day < 1 ||
      day > DaysInMonth(year, month))
    return false;
  int hour = Part(ATime, 1, 2);
  int minute = Part(ATime, 4, 2);
  int second = Part(ATime, 7, 2);
  // A bad time of day does not reject the line; the date is kept, at midnight.
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
      second > 59)
    hour = minute = second = 0;
  AWhen = TDateTime{year, month, day, hour, minute, second};
  return true;
}

}  // namespace kometora
