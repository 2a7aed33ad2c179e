// Turns a request to end the program from outside into a call on the
// user-interface thread, so that the program can close in order (and record
// a run that is going on) instead of dying in the middle of it.
// POSIX (posix/USignalCloser.cpp): SIGTERM and SIGINT; SIGHUP, a hangup of
// the terminal the program was started from, is caught and ignored while a
// closer lives. Windows (win32/USignalCloser.cpp): the console's Ctrl+C,
// Ctrl+Break and close events, passed on as SIGINT and SIGTERM.
#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

namespace kometora {

class TSignalCloser {
 public:
  explicit TSignalCloser(std::function<void(int ASignal)> AOnSignal);
  ~TSignalCloser();
  TSignalCloser(const TSignalCloser&) = delete;
  TSignalCloser& operator=(const TSignalCloser&) = delete;

  // Calls the callback with ASignal; the system's side calls it on the
  // user-interface thread.
  void Deliver(int ASignal) { FOnSignal(ASignal); }

 private:
  void Received();

  std::function<void(int)> FOnSignal;
  std::unique_ptr<QSocketNotifier> FNotifier;
};

}  // namespace kometora
