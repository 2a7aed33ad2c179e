/*
 * Connects the callback to the aboutToBlock signal of the current thread's event dispatcher, which
 * fires each time the dispatcher is about to wait for events. Idle guards against re-entry and
 * wakes the dispatcher when the callback reports unfinished work.
 */
#include "platform/UIdleHook.h"

#include <QAbstractEventDispatcher>
#include <QThread>

namespace kometora {

TIdleHook::TIdleHook(TIdleEvent AOnIdle) : FOnIdle(std::move(AOnIdle)) {
  auto* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread());
  // A thread without a dispatcher gets no connection, and the callback is then never called.
  if (dispatcher == nullptr) return;
  FConnection = QObject::connect(dispatcher,
                                 &QAbstractEventDispatcher::aboutToBlock,
                                 [this] { Idle(); });
}

TIdleHook::~TIdleHook() { QObject::disconnect(FConnection); }

void TIdleHook::Idle() {
  // A modal loop opened from inside the callback must not call it again.
  if (FInside) return;
  FInside = true;
  bool done = true;
  FOnIdle(done);
  FInside = false;
  // The wait returns at once, so the loop emits aboutToBlock again and the callback gets another
  // turn.
  if (!done)
    QAbstractEventDispatcher::instance(QThread::currentThread())->wakeUp();
}

}  // namespace kometora
