// Monotonic time for the frame loop, and the timer-resolution pair that
// Windows needs for 1 ms sleeps (nothing to do here).
#pragma once

#include <chrono>

namespace kometora {

class TStopwatch {
 public:
  TStopwatch() { Start(); }
  void Start() { FStart = std::chrono::steady_clock::now(); }
  double ElapsedMs() const {
    const auto d = std::chrono::steady_clock::now() - FStart;
    return std::chrono::duration<double, std::milli>(d).count();
  }

 private:
  std::chrono::steady_clock::time_point FStart;
};

void SleepMs(int AMs);
void TimeBeginPeriod(unsigned APeriodMs);
void TimeEndPeriod(unsigned APeriodMs);

}  // namespace kometora
