// Monotonic time for the frame loop, sleeping, and the timer-resolution
// pair that Windows needs for 1 ms sleeps. POSIX (posix/UStopwatch.cpp):
// steady_clock and sleep_for, the pair does nothing. Windows
// (win32/UStopwatch.cpp): QueryPerformanceCounter, Sleep, timeBeginPeriod.
#pragma once

#include <cstdint>

namespace kometora {

// The monotonic clock's count and the length of one count.
std::int64_t StopwatchTicks();
double StopwatchMsPerTick();

class TStopwatch {
 public:
  TStopwatch() { Start(); }
  void Start() { FStart = StopwatchTicks(); }
  double ElapsedMs() const {
    return static_cast<double>(StopwatchTicks() - FStart) * StopwatchMsPerTick();
  }

 private:
  std::int64_t FStart = 0;
};

void SleepMs(int AMs);
void TimeBeginPeriod(unsigned APeriodMs);
void TimeEndPeriod(unsigned APeriodMs);

}  // namespace kometora
