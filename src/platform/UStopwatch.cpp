#include "UStopwatch.h"

#include <thread>

namespace kometora {

void SleepMs(int AMs) {
  std::this_thread::sleep_for(std::chrono::milliseconds(AMs));
}

// Linux timers already have sub-millisecond resolution.
void TimeBeginPeriod(unsigned) {}
void TimeEndPeriod(unsigned) {}

}  // namespace kometora
