#include "platform/UKeyState.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace kometora {

TKeyState::TKeyState(QObject* AParent) : QObject(AParent) {
  qApp->installEventFilter(this);
  connect(qApp, &QGuiApplication::applicationStateChanged, this,
          [this](Qt::ApplicationState AState) {
            if (AState != Qt::ApplicationActive) Clear();
          });
}

TKeyState::~TKeyState() { qApp->removeEventFilter(this); }

bool TKeyState::eventFilter(QObject* AWatched, QEvent* AEvent) {
  // Each key event reaches exactly one QWindow first; widgets then see it
  // again while it propagates, so only the window delivery counts.
  if (!AWatched->isWindowType()) return false;
  const auto type = AEvent->type();
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
  const auto* key = static_cast<QKeyEvent*>(AEvent);
  if (key->isAutoRepeat()) return false;
  if (type == QEvent::KeyPress)
    Press(key->key());
  else
    Release(key->key());
  return false;
}

}  // namespace kometora
