// Turns SIGTERM and SIGINT into a call on the user-interface thread, so that
// the program can close in order (and record a run that is going on) instead
// of dying in the middle of it. SIGHUP, a hangup of the terminal the program
// was started from, is caught and ignored while a closer lives.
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

 private:
  void Received();

  std::function<void(int)> FOnSignal;
  std::unique_ptr<QSocketNotifier> FNotifier;
};

}  // namespace kometora
