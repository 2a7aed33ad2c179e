/*
 * Runs an attempt again after growing sleeps while it fails with one of the listed held errors,
 * until a deadline fixed at the call's start.
 */
#include "platform/win32/URetryWhileHeld.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace kometora {

namespace {

constexpr int FirstWaitMs = 1;
constexpr int LongestWaitMs = 100;  // a held file is asked about ten times a second at most

bool IsOneOf(DWORD AError, std::initializer_list<DWORD> AErrors) {
  return std::find(AErrors.begin(), AErrors.end(), AError) != AErrors.end();
}

}  // namespace

bool RetryWhileHeld(const std::function<bool()>& AAttempt,
                    std::initializer_list<DWORD> AHeldErrors) {
  using std::chrono::milliseconds;
  const auto deadline = std::chrono::steady_clock::now() + milliseconds(HeldRetryMs);
  // Waits run 1, 2, 4, 8, 16, 32, 64 ms, then 100 ms each.
  for (int wait = FirstWaitMs;; wait = std::min(wait * 2, LongestWaitMs)) {
    if (AAttempt()) return true;
    // Taken at once and set again before returning, so that the clock call cannot change what the
    // caller reads.
    const DWORD why = ::GetLastError();
    if (!IsOneOf(why, AHeldErrors) || std::chrono::steady_clock::now() >= deadline) {
      ::SetLastError(why);
      return false;
    }
    std::this_thread::sleep_for(milliseconds(wait));
  }
}

}  // namespace kometora
