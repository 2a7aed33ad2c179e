// The frame: the room in use and one frame drawn from a view of the window.
#include "mainwindow/UMain.h"

#include "assets/UAssets.h"
#include "mainwindow/UGameBox.h"
#include "mainwindow/UPlayerSession.h"
#include "mainwindow/UScreenView.h"

namespace kometora {

std::int32_t TFormMain::CurrentRoomW() const {
  if (FRun->Screen() != TScreenKind::scStart && FRun->Game())
    return FRun->Game()->RoomW();
  return FSession->RoomWidthFor(static_cast<float>(FBox->width()),
                                static_cast<float>(FBox->height()));
}

void TFormMain::BoxDraw(QPainter& ACanvas, const QRectF& ADest) {
  TScreenView v;
  if (FPhase != TPhase::phEnding) {  // else no assets: the frame stays black
    v.Screen = FRun->Screen();
    v.Assets = FAssets.get();
    v.Game = FRun->Game();
    v.Acc = FLoop->Acc();
    v.Paused = FRun->Paused();
    v.RoomW = CurrentRoomW();
    v.Opt = FSession->Options();
    v.Player = FSession->PlayerName();
  }
  const TFrameResult frame = FPainter.DrawFrame(ACanvas, ADest, v);
  if (frame.Place) FLastFrame.Place = frame.Place;
  if (frame.Hits) FLastFrame.Hits = frame.Hits;
}

std::int64_t TFormMain::FrameCount() const { return FBox->FramesAsked(); }

}  // namespace kometora
