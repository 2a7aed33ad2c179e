// The one date-and-time type of the stored files: a local date and time as
// the protocol, the search tests' files and the program's views write it,
// the moment it stands for, and the stored forms written and read back.
// The clock and the time zone rules are the system's (platform/ULocalTime.h).
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace kometora {

struct TDateTime {
  int Year = 0;
  int Month = 0;
  int Day = 0;
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  bool operator==(const TDateTime&) const = default;
};

// The local date and time of a moment, as the system's time zone rules give it.
TDateTime LocalDateTime(std::chrono::system_clock::time_point AWhen);
// The moment of a local date and time (the system's rules for summer time
// decide the hour that occurs twice).
std::chrono::system_clock::time_point MomentOf(const TDateTime& AWhen);
// Today's local date, at midnight.
TDateTime TodayLocal();

// "dd.mm.yyyy" and "dd.mm.".
std::string FormatDate(const TDateTime& AWhen);
std::string FormatDayMonth(const TDateTime& AWhen);

// The stored forms of a moment in local time: the date "dd.mm.yyyy" and
// the time "hh:mm:ss", the two fields every stored line begins with.
std::string StoredDate(std::chrono::system_clock::time_point AWhen);
std::string StoredTime(std::chrono::system_clock::time_point AWhen);

// Day, month, year from ADate and hour, minute, second from ATime at fixed
// character positions; fails without a valid calendar date; an invalid time
// of day gives midnight. A date of 8 characters has a two-digit year
// (30..99: 19xx, 00..29: 20xx), missing seconds count as 0.
bool ParseWhen(std::string_view ADate, std::string_view ATime, TDateTime& AWhen);

}  // namespace kometora
