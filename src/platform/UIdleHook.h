// The application's idle callback: called each time the event queue has run
// empty, also inside the nested loops of modal dialogs and message boxes.
// The callback sets Done; Done = false wakes the dispatcher at once instead of
// letting it block until the next event.
#pragma once

#include <QMetaObject>
#include <functional>

namespace kometora {

class TIdleHook {
 public:
  using TIdleEvent = std::function<void(bool& ADone)>;

  explicit TIdleHook(TIdleEvent AOnIdle);
  ~TIdleHook();
  TIdleHook(const TIdleHook&) = delete;
  TIdleHook& operator=(const TIdleHook&) = delete;

 private:
  void Idle();

  TIdleEvent FOnIdle;
  QMetaObject::Connection FConnection;
  bool FInside = false;  // the callback is running
};

}  // namespace kometora
