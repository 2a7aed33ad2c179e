/*
 * Sets up the key watcher, the optional signal closer and a 1 ms timer period in the constructor,
 * and undoes them in reverse in the destructor. Start and Stop add and remove the idle hook and
 * the foreground connection in between.
 */
#include "mainwindow/UAppHooks.h"

#include <QGuiApplication>

#include "platform/UKeyState.h"
#include "platform/USignalCloser.h"

namespace kometora {

TAppHooks::TAppHooks(std::function<void()> AOnSignal)
    : FKeys(std::make_unique<TKeyState>()) {
  // Paired with TimeEndPeriod(1) in the destructor.
  TimeBeginPeriod(1);
  if (AOnSignal)
    FSignals = std::make_unique<TSignalCloser>(
        [OnSignal = std::move(AOnSignal)](int) { OnSignal(); });
}

TAppHooks::~TAppHooks() {
  // Stopping first ensures no idle or activation callback runs while the signal closer and timer
  // period are torn down.
  Stop();
  FSignals.reset();
  TimeEndPeriod(1);
}

bool TAppHooks::IsDown(int AKey) const { return FKeys->IsDown(AKey); }

void TAppHooks::Start(TIdleHook::TIdleEvent AOnIdle,
                      std::function<void(bool)> AOnActive) {
  FActivation = QObject::connect(
      qApp, &QGuiApplication::applicationStateChanged, FKeys.get(),
      [OnActive = std::move(AOnActive)](Qt::ApplicationState AState) {
        OnActive(AState == Qt::ApplicationActive);
      });
  FIdle = std::make_unique<TIdleHook>(std::move(AOnIdle));
}

void TAppHooks::Stop() {
  FIdle.reset();
  QObject::disconnect(FActivation);
}

}  // namespace kometora
