// Keys and mouse clicks. The key table says what a key does on each screen;
// the ship is not steered here: the loop samples the held keys before every
// step, and this handler only consumes them.
#include <QKeyEvent>
#include <QWindow>

#include "mainwindow/UGameBox.h"
#include "platform/UKeyState.h"
#include "mainwindow/UKeyTable.h"
#include "mainwindow/UMain.h"
#include "mainwindow/UMainMenu.h"

namespace kometora {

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
  const TKeyAction action = KeyAction(FRun->Screen(), AKey, AModifiers);
  Execute(action.Command);
  if (action.Consumed) AKey = 0;
}

void TFormMain::SampleInput(TGame& AGame) {
  auto held = [this](TCommand ACommand) { return FKeys->IsDown(KeyOf(ACommand)); };
  AGame.KeyUp = held(TCommand::cmSteerUp);
  AGame.KeyUp2 = held(TCommand::cmSteerUp2);
  AGame.KeyDown = held(TCommand::cmSteerDown);
  AGame.KeyDown2 = held(TCommand::cmSteerDown2);
}

void TFormMain::BoxMouseDown(Qt::MouseButton AButton, Qt::KeyboardModifiers,
                             int AX, int AY) {
  if (FAmEnde || FAsk != TAskKind::askNone || FPlace.Scale <= 0) return;
  if (AButton == Qt::RightButton) {
    if (FRun->Screen() != TScreenKind::scGame) FMenu->PopupAtCursor();
    return;
  }
  if (FRun->Screen() != TScreenKind::scStart) return;
  const TRoomPoint room = FPlace.RoomPointOf(static_cast<float>(AX),
                                             static_cast<float>(AY),
                                             static_cast<float>(FBox->width()),
                                             static_cast<float>(FBox->height()));
  StartScreenClick(room.X, room.Y);
}

void TFormMain::StartScreenClick(float ALX, float ALY) {
  if (FHits.Left.Contains(ALX, ALY) || FHits.LeftText.Contains(ALX, ALY))
    StartRunFor(true);
  else if (FHits.Right.Contains(ALX, ALY) || FHits.RightText.Contains(ALX, ALY))
    StartRunFor(false);
  else if (FHits.Exit.Contains(ALX, ALY))
    Ask(TAskKind::askProgram);
  else if (FHits.Menu.Contains(ALX, ALY))
    FMenu->PopupAtCursor();
}

}  // namespace kometora
