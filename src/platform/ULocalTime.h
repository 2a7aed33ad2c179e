// The local calendar time of a moment, as the system's time zone rules give
// it (localtime_r on POSIX, localtime_s on Windows). Thread-safe.
#pragma once

#include <ctime>

namespace kometora {

std::tm LocalTime(std::time_t ASeconds);

}  // namespace kometora
