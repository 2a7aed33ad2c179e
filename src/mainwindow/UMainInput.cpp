// Keys and mouse clicks. The ship is not steered here: the frame loop samples
// the held keys before every step; this handler only consumes them.
#include <QKeyEvent>
#include <QWindow>

#include "UGameBox.h"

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

void TFormMain::FormKeyDown(int& AKey, Qt::KeyboardModifiers AModifiers) {
  if (FAmEnde || FAsk != TAskKind::askNone) return;
  switch (FRun->Screen()) {
    case TScreenKind::scStart: StartScreenKey(AKey); break;
    case TScreenKind::scGame: GameScreenKey(AKey, AModifiers); break;
    case TScreenKind::scEnd: EndScreenKey(AKey); break;
  }
  if (IsConsumedKey(AKey)) AKey = 0;
}

void TFormMain::StartScreenKey(int AKey) {
  switch (AKey) {
    case Qt::Key_Escape: Ask(TAskKind::askProgram); break;
    case Qt::Key_Left: StartRunFor(true); break;
    case Qt::Key_Right: StartRunFor(false); break;
    case Qt::Key_F2: MenuSettingsClick(); break;
    case Qt::Key_F3: MenuStatsClick(); break;
    default: break;
  }
}

void TFormMain::GameScreenKey(int AKey, Qt::KeyboardModifiers AModifiers) {
  switch (AKey) {
    case Qt::Key_Escape: Ask(TAskKind::askExercise); break;
    case Qt::Key_Space: FRun->FireWeapon(); break;
    case Qt::Key_P: FRun->TogglePause(); break;
    case Qt::Key_V:
      if (AModifiers.testFlags(Qt::ControlModifier | Qt::ShiftModifier))
        FRun->FastForward();
      break;
    default: break;
  }
}

void TFormMain::EndScreenKey(int AKey) {
  switch (AKey) {
    case Qt::Key_Return: case Qt::Key_Enter: FRun->ShowStartScreen(); break;
    case Qt::Key_Escape: Ask(TAskKind::askProgram); break;
    case Qt::Key_F2: MenuSettingsClick(); break;
    case Qt::Key_F3: MenuStatsClick(); break;
    default: break;
  }
}

void TFormMain::BoxMouseDown(Qt::MouseButton AButton, Qt::KeyboardModifiers,
                             int AX, int AY) {
  if (FAmEnde || FAsk != TAskKind::askNone || FPlace.Scale <= 0) return;
  float px = static_cast<float>(AX), py = static_cast<float>(AY);
  if (FBox->width() > 0 && FPlace.DestW > 0) {
    px = AX * FPlace.DestW / static_cast<float>(FBox->width());
    py = AY * FPlace.DestH / static_cast<float>(FBox->height());
  }
  const float lx = (px - FPlace.OX) / FPlace.Scale;
  const float ly = (py - FPlace.OY) / FPlace.Scale;
  if (AButton == Qt::RightButton) {
    if (FRun->Screen() != TScreenKind::scGame) PopupAtCursor();
    return;
  }
  if (FRun->Screen() == TScreenKind::scStart) StartScreenClick(lx, ly);
}

void TFormMain::StartScreenClick(float ALX, float ALY) {
  if (FHits.Left.Contains(ALX, ALY) || FHits.LeftText.Contains(ALX, ALY))
    StartRunFor(true);
  else if (FHits.Right.Contains(ALX, ALY) || FHits.RightText.Contains(ALX, ALY))
    StartRunFor(false);
  else if (FHits.Exit.Contains(ALX, ALY))
    Ask(TAskKind::askProgram);
  else if (FHits.Menu.Contains(ALX, ALY))
    PopupAtCursor();
}

}  // namespace kometora
