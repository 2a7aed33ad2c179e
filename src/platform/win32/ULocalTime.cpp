/*
 * Breaks seconds since the epoch into local calendar fields via localtime_s.
 */
#include "platform/ULocalTime.h"

namespace kometora {

std::tm LocalTime(std::time_t ASeconds) {
  std::tm local{};
  ::localtime_s(&local, &ASeconds);
  return local;
}

}  // namespace kometora
