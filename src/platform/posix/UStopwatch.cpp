/*
 * Monotonic nanosecond ticks from the steady clock, a millisecond sleep, and timer period calls
 * that do nothing.
 */
#include "platform/UStopwatch.h"

#include <chrono>
#include <thread>

namespace kometora {

std::int64_t StopwatchTicks() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// One tick is a nanosecond, so a million ticks make 1 ms.
double StopwatchMsPerTick() { return 1e-6; }

void SleepMs(int AMs) {
  std::this_thread::sleep_for(std::chrono::milliseconds(AMs));
}

// Linux timers already have sub-millisecond resolution.
void TimeBeginPeriod(unsigned) {}
void TimeEndPeriod(unsigned) {}

}  // namespace kometora
