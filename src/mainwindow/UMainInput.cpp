// Keys and mouse clicks. The ship is not steered here: the frame loop samples
// the held keys before every step; this handler only consumes them.
#include <QKeyEvent>
#include <QWindow>

#include "UMain.h"

namespace kometora {
namespace {

// Keys that the platform must not act on further (focus moves, scrolling).
bool IsConsumedKey(int AKey) {
  switch (AKey) {
    case Qt::Key_A: case Qt::Key_Y: case Qt::Key_P: case Qt::Key_Space:
    case Qt::Key_Left: case Qt::Key_Up: case Qt::Key_Right: case Qt::Key_Down:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool TFormMain::eventFilter(QObject* AWatched, QEvent* AEvent) {
  // Key preview: every key of this window, whichever child has the focus,
  // is seen here first. Each key event reaches its QWindow exactly once.
  if (AEvent->type() != QEvent::KeyPress || AWatched != windowHandle())
    return QWidget::eventFilter(AWatched, AEvent);
  int key = static_cast<QKeyEvent*>(AEvent)->key();
  FormKeyDown(key, static_cast<QKeyEvent*>(AEvent)->modifiers());
  return key == 0;
}

void TFormMain::FormKeyDown(int& AKey, Qt::KeyboardModifiers AShift) {
  if (FAmEnde || FAsk != TAskKind::askNone) return;
  switch (FScreen) {
    case TScreenKind::scStart: StartScreenKey(AKey); break;
    case TScreenKind::scGame: GameScreenKey(AKey, AShift); break;
    case TScreenKind::scEnd: EndScreenKey(AKey); break;
  }
  if (IsConsumedKey(AKey)) AKey = 0;
}

void TFormMain::StartScreenKey(int AKey) {
  switch (AKey) {
    case Qt::Key_Escape: Ask(TAskKind::askProgram); break;
    case Qt::Key_Left: StartRun(true); break;
    case Qt::Key_Right: StartRun(false); break;
    case Qt::Key_F2: MenuSettingsClick(); break;
    case Qt::Key_F3: MenuStatsClick(); break;
    default: break;
  }
}

void TFormMain::GameScreenKey(int AKey, Qt::KeyboardModifiers AShift) {
  switch (AKey) {
    case Qt::Key_Escape: Ask(TAskKind::askExercise); break;
    case Qt::Key_Space:
      if (!FPaused && FGame) FGame->FireWeapon();
      break;
    case Qt::Key_P: TogglePause(); break;
    case Qt::Key_V:
      if (AShift.testFlags(Qt::ControlModifier | Qt::ShiftModifier) &&
          !FPaused && FGame)
        FastForward();
      break;
    default: break;
  }
}

void TFormMain::EndScreenKey(int AKey) {
  switch (AKey) {
    case Qt::Key_Return: case Qt::Key_Enter: ShowStartScreen(); break;
    case Qt::Key_Escape: Ask(TAskKind::askProgram); break;
    case Qt::Key_F2: MenuSettingsClick(); break;
    case Qt::Key_F3: MenuStatsClick(); break;
    default: break;
  }
}

void TFormMain::BoxMouseDown(Qt::MouseButton AButton, Qt::KeyboardModifiers,
                             int AX, int AY) {
  if (FAmEnde || FAsk != TAskKind::askNone || FScale <= 0) return;
  float px = static_cast<float>(AX), py = static_cast<float>(AY);
  if (FBox->width() > 0 && FDestW > 0) {
    px = AX * FDestW / static_cast<float>(FBox->width());
    py = AY * FDestH / static_cast<float>(FBox->height());
  }
  const float lx = (px - FOX) / FScale;
  const float ly = (py - FOY) / FScale;
  if (AButton == Qt::RightButton) {
    if (FScreen != TScreenKind::scGame) PopupAtCursor();
    return;
  }
  if (FScreen == TScreenKind::scStart) StartScreenClick(lx, ly);
}

void TFormMain::StartScreenClick(float ALX, float ALY) {
  if (FHitLeft.Contains(ALX, ALY) || FHitLeftText.Contains(ALX, ALY))
    StartRun(true);
  else if (FHitRight.Contains(ALX, ALY) || FHitRightText.Contains(ALX, ALY))
    StartRun(false);
  else if (FHitExit.Contains(ALX, ALY))
    Ask(TAskKind::askProgram);
  else if (FHitMenu.Contains(ALX, ALY))
    PopupAtCursor();
}

}  // namespace kometora
