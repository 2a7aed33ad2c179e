// The frame loop's clock on Windows: the performance counter, Sleep, and the
// multimedia timer's resolution that makes Sleep(1) last about 1 ms.
#include "platform/UStopwatch.h"

#include <windows.h>
#include <timeapi.h>

namespace kometora {

std::int64_t StopwatchTicks() {
  LARGE_INTEGER now{};
  ::QueryPerformanceCounter(&now);
  return now.QuadPart;
}

namespace {

// The counter's frequency is fixed at boot.
const double MsPerTick = [] {
  LARGE_INTEGER frequency{};
  ::QueryPerformanceFrequency(&frequency);
  return 1000.0 / static_cast<double>(frequency.QuadPart);
}();

}  // namespace

double StopwatchMsPerTick() { return MsPerTick; }

void SleepMs(int AMs) { ::Sleep(static_cast<DWORD>(AMs)); }

void TimeBeginPeriod(unsigned APeriodMs) { ::timeBeginPeriod(APeriodMs); }
void TimeEndPeriod(unsigned APeriodMs) { ::timeEndPeriod(APeriodMs); }

}  // namespace kometora
