// The local calendar time of a moment, as the system's time zone rules give
// it (localtime_r on POSIX, localtime_s on Windows). Thread-safe.
#pragma once

#include <chrono>
#include <ctime>
#include <string>

namespace kometora {

std::tm LocalTime(std::time_t ASeconds);

// A moment in local time as strftime formats it ("%d.%m.%Y").
inline std::string FormatLocalTime(std::chrono::system_clock::time_point AWhen,
                                   const char* AFormat) {
  const std::tm local = LocalTime(std::chrono::system_clock::to_time_t(AWhen));
  char text[64];
  return std::string(text, std::strftime(text, sizeof text, AFormat, &local));
}

}  // namespace kometora
