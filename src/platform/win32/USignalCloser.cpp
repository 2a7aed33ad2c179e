// Console control events on Windows. The handler runs on a thread of the
// system's own; it queues the call to the user-interface thread. For the
// close event Windows ends the process when the handler returns, so the
// handler waits (a few seconds at most) until the closer is gone.
#include "platform/USignalCloser.h"

#include <windows.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QSocketNotifier>
#include <atomic>
#include <csignal>

namespace kometora {
namespace {

std::atomic<TSignalCloser*> GCloser{nullptr};
constexpr DWORD CloseWaitMs = 4000;  // Windows allows five seconds

int SignalOf(DWORD AEvent) {
  return AEvent == CTRL_C_EVENT || AEvent == CTRL_BREAK_EVENT ? SIGINT : SIGTERM;
}

BOOL WINAPI OnConsoleEvent(DWORD AEvent) {
  TSignalCloser* closer = GCloser.load();
  QCoreApplication* application = QCoreApplication::instance();
  if (closer == nullptr || application == nullptr) return FALSE;
  const int signal = SignalOf(AEvent);
  QMetaObject::invokeMethod(
      application,
      [signal] {
        if (TSignalCloser* current = GCloser.load()) current->Deliver(signal);
      },
      Qt::QueuedConnection);
  if (AEvent == CTRL_C_EVENT || AEvent == CTRL_BREAK_EVENT) return TRUE;
  for (DWORD waited = 0; GCloser.load() != nullptr && waited < CloseWaitMs; waited += 10)
    ::Sleep(10);
  return TRUE;
}

}  // namespace

TSignalCloser::TSignalCloser(std::function<void(int)> AOnSignal)
    : FOnSignal(std::move(AOnSignal)) {
  GCloser.store(this);
  ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

TSignalCloser::~TSignalCloser() {
  ::SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
  GCloser.store(nullptr);
}

}  // namespace kometora
