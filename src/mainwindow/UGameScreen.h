// The game screen: sky, the game's objects between its last two steps, the
// head-up display, the weapon sign, the blast and the pause overlay.
#pragma once

#include <cstdint>
#include <span>

class QPainter;

namespace kometora {

class TAssets;
class TGame;
class TRoomPainter;
struct TScreenView;

// The game's objects as they stand AAccMs after its latest step; the end
// screen draws them too.
void DrawInstances(const TRoomPainter& APen, QPainter& ACanvas,
                   const TAssets& AAssets, const TGame& AGame, double AAccMs);

class TGameScreen {
 public:
  // AView must show a game.
  TGameScreen(const TRoomPainter& APen, const TScreenView& AView);
  void Draw(QPainter& ACanvas) const;

 private:
  void DrawScene(QPainter& ACanvas, std::span<const std::uint32_t> ATints) const;
  void DrawSceneObjects(QPainter& ACanvas) const;
  void DrawHud(QPainter& ACanvas) const;
  void DrawWeaponSign(QPainter& ACanvas) const;
  void DrawRing(QPainter& ACanvas) const;
  void DrawPause(QPainter& ACanvas, bool AVeil) const;

  const TRoomPainter& FPen;
  const TScreenView& FView;
  const TGame& FGame;
};

}  // namespace kometora
