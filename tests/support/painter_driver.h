// Draws frames with the window's screen painter from a view its user sets
// up, as the window hands it over: the render tests and the render
// benchmark build their scenes on it.
#pragma once

#include <QPainter>
#include <QRectF>

#include <memory>
#include <string>

#include "assets/UAssets.h"
#include "game/UGame.h"
#include "mainwindow/UScreenPainter.h"
#include "mainwindow/UScreenView.h"

namespace kometora::test {

class TPainterDriver {
 public:
  explicit TPainterDriver(const std::string& AAssetsFolder) {
    Assets.LoadFolder(AAssetsFolder);
    View.Assets = &Assets;
    // As the window holds them before a player is chosen.
    View.Opt = TPlayerOptions{.Sound = true, .Engine = true, .Wide = true,
                              .Minutes = 10, .Tempo = 0, .Drift = 0,
                              .Diagonal = false, .Emergency = false,
                              .Stereo = false, .Hunter = false};
  }

  void SetClient(int AW, int AH) { FClientW = AW; FClientH = AH; }
  void SetPlayer(const std::string& AName) { View.Player = AName; }
  const TRoomPlace& Place() const { return FPlace; }
  const TStartHits& Hits() const { return FHits; }
  const TRoomPainter& Pen() const { return Painter.Pen(); }

  // One frame into ADest, in the room of the run, or in the one the next
  // run would get.
  void DrawFrame(QPainter& P, const QRectF& ADest) {
    View.Game = Game.get();
    View.RoomW = Game && View.Screen != TScreenKind::scStart
                     ? Game->RoomW()
                     : FittedRoomWidth(View.Opt.Wide, static_cast<float>(FClientW),
                                       static_cast<float>(FClientH));
    const TFrameResult r = Painter.DrawFrame(P, ADest, View);
    if (r.Place) FPlace = *r.Place;
    if (r.Hits) FHits = *r.Hits;
  }

  TAssets Assets;
  std::unique_ptr<TGame> Game;
  TScreenView View;
  TScreenPainter Painter;

 private:
  int FClientW = 0, FClientH = 0;
  TRoomPlace FPlace;
  TStartHits FHits;
};

}  // namespace kometora::test
