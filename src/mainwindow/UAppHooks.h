// The main window's ties to the application and the system: its clock, the
// held keys, the idle hook, the foreground changes and the closing signals,
// and the fine timer resolution while the window lives.
#pragma once

#include <QMetaObject>

#include <functional>
#include <memory>

#include "platform/UIdleHook.h"
#include "platform/UStopwatch.h"

namespace kometora {

class TKeyState;
class TSignalCloser;

class TAppHooks {
 public:
  // The held keys are watched from now on. AOnSignal empty: a closing
  // signal is left to the system.
  explicit TAppHooks(std::function<void()> AOnSignal);
  ~TAppHooks();
  TAppHooks(const TAppHooks&) = delete;
  TAppHooks& operator=(const TAppHooks&) = delete;

  double ElapsedMs() const { return FClock.ElapsedMs(); }
  bool IsDown(int AKey) const;  // a Qt key code

  // From now on AOnIdle runs whenever the event loop is idle, and
  // AOnActive(true/false) when the application comes to the foreground or
  // leaves it; until Stop.
  void Start(TIdleHook::TIdleEvent AOnIdle, std::function<void(bool)> AOnActive);
  void Stop();

 private:
  TStopwatch FClock;
  std::unique_ptr<TKeyState> FKeys;
  std::unique_ptr<TSignalCloser> FSignals;
  std::unique_ptr<TIdleHook> FIdle;
  QMetaObject::Connection FActivation;
};

}  // namespace kometora
