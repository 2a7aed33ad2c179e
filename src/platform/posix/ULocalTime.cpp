/*
 * Converts epoch seconds to local calendar time with the thread-safe localtime_r.
 */
#include "platform/ULocalTime.h"

namespace kometora {

std::tm LocalTime(std::time_t ASeconds) {
  std::tm local{};
  ::localtime_r(&ASeconds, &local);
  return local;
}

}  // namespace kometora
