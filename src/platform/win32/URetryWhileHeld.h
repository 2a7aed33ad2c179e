// Scanners, the search indexer and backup agents open files for a moment all
// the time; Windows then refuses to open, rename or delete them. An attempt
// refused that way is made again with short waits, for about two seconds in
// all, as Go's robustio does, before the caller's failure path is taken.
#pragma once

#include <windows.h>

#include <functional>
#include <initializer_list>

namespace kometora {

// Time a holder is waited for in all.
inline constexpr int HeldRetryMs = 2000;

// Calls AAttempt until it answers true, or until GetLastError() after it is
// none of AHeldErrors or the time is up; answers the last attempt's result
// with its GetLastError() kept.
bool RetryWhileHeld(const std::function<bool()>& AAttempt,
                    std::initializer_list<DWORD> AHeldErrors);

// The errors with which Windows answers for a file that another program
// holds open: to open it, or to rename or delete it.
inline constexpr std::initializer_list<DWORD> HeldForOpening = {ERROR_SHARING_VIOLATION,
                                                                 ERROR_LOCK_VIOLATION};
inline constexpr std::initializer_list<DWORD> HeldForRenaming = {
    ERROR_SHARING_VIOLATION, ERROR_LOCK_VIOLATION, ERROR_ACCESS_DENIED};

}  // namespace kometora
