// A moment given by the local calendar and clock, as the program stamps a
// run or a test it stores.
#pragma once

#include <chrono>
#include <ctime>

namespace kometora::test {

inline std::chrono::system_clock::time_point LocalTime(int AYear, int AMonth, int ADay,
                                                       int AHour, int AMinute = 0,
                                                       int ASecond = 0) {
  std::tm local{};
  local.tm_year = AYear - 1900;
  local.tm_mon = AMonth - 1;
  local.tm_mday = ADay;
  local.tm_hour = AHour;
  local.tm_min = AMinute;
  local.tm_sec = ASecond;
  local.tm_isdst = -1;  // summer time as the date has it
  return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

}  // namespace kometora::test
