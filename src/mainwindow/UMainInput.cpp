// Keys and mouse clicks. The key table says what a key does on each screen;
// the ship is not steered here: the loop samples the held keys before every
// step, and this handler only consumes them.
#include <QKeyEvent>
#include <QWindow>

#include "mainwindow/UGameBox.h"
#include "mainwindow/UKeyTable.h"
#include "mainwindow/UMain.h"
#include "mainwindow/UMainBoxes.h"

namespace kometora {
namespace {

using enum TCommand;

// What a click at (AX, AY) in room units does on the start screen as it
// was last drawn.
TCommand StartScreenCommand(const TStartHits& AHits, float AX, float AY) {
  if (AHits.Left.Contains(AX, AY) || AHits.LeftText.Contains(AX, AY))
    return cmStartRightNeglect;
  if (AHits.Right.Contains(AX, AY) || AHits.RightText.Contains(AX, AY))
    return cmStartLeftNeglect;
  if (AHits.Exit.Contains(AX, AY)) return cmAskProgram;
  if (AHits.Menu.Contains(AX, AY)) return cmContextMenu;
  return cmNone;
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
  if (FPhase == TPhase::phEnding || FBoxes->Asking()) return;
  const TKeyAction action = KeyAction(FRun->Screen(), AKey, AModifiers);
  Execute(action.Command);
  if (action.Consumed) AKey = 0;
}

void TFormMain::BoxMouseDown(Qt::MouseButton AButton, Qt::KeyboardModifiers,
                             int AX, int AY) {
  const std::optional<TRoomPlace>& place = FLastFrame.Place;
  if (FPhase == TPhase::phEnding || FBoxes->Asking() || !place ||
      place->Scale <= 0)
    return;
  if (AButton == Qt::RightButton) {
    Execute(cmContextMenu);
    return;
  }
  if (FRun->Screen() != TScreenKind::scStart || !FLastFrame.Hits) return;
  const TRoomPoint room = place->RoomPointOf(static_cast<float>(AX),
                                             static_cast<float>(AY),
                                             static_cast<float>(FBox->width()),
                                             static_cast<float>(FBox->height()));
  Execute(StartScreenCommand(*FLastFrame.Hits, room.X, room.Y));
}

}  // namespace kometora
