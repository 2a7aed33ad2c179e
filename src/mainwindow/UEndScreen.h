// The end screen: the end room of the finished run, still moving, under the
// run's result and the hint how to go on.
#pragma once

class QPainter;
class QString;

namespace kometora {

class TGame;
class TRoomPainter;
struct TScreenView;

class TEndScreen {
 public:
  // AView must show a game.
  TEndScreen(const TRoomPainter& APen, const TScreenView& AView);
  void Draw(QPainter& ACanvas) const;

 private:
  // AText and its shadow with the top-left corner at (AX, AY) of the
  // 1024-unit layout; shrunk to keep 20 units from the room's right edge.
  void DrawEndLine(QPainter& ACanvas, const QString& AText, float AX,
                   float AY) const;

  const TRoomPainter& FPen;
  const TScreenView& FView;
  const TGame& FGame;
  float FOff;  // the 1024-unit layout's left edge, centred in the room
};

}  // namespace kometora
