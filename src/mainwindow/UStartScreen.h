// The start screen: the explanation with its pictures, the two start
// buttons, the exit and menu buttons and the player's footer. Drawing it
// yields the areas a click on it is tested against.
#pragma once

#include <cstdint>

class QPainter;

namespace kometora {

class TRoomPainter;
struct TScreenView;

// A rectangle of room units; a point is inside when Left <= x < Right and
// Top <= y < Bottom. The default one is empty.
struct TRectS {
  float Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Contains(float AX, float AY) const {
    return Left <= AX && AX < Right && Top <= AY && AY < Bottom;
  }
};

// The start screen's click areas, room units, as its last drawing placed
// them; all empty before the first.
struct TStartHits {
  TRectS Left, LeftText;    // the run for "Neglect rechts"
  TRectS Right, RightText;  // the run for "Neglect links"
  TRectS Exit, Menu;
};

class TStartScreen {
 public:
  TStartScreen(const TRoomPainter& APen, const TScreenView& AView);
  TStartHits Draw(QPainter& ACanvas) const;

 private:
  void DrawBackground(QPainter& ACanvas) const;
  void DrawLogo(QPainter& ACanvas) const;
  void DrawStartLines(QPainter& ACanvas) const;
  void DrawStartButtons(QPainter& ACanvas, TStartHits& AHits) const;
  TRectS DrawMenuButton(QPainter& ACanvas) const;
  void DrawFooter(QPainter& ACanvas) const;

  const TRoomPainter& FPen;
  const TScreenView& FView;
  float FRoomW;  // room units
  float FOff;    // the 1024-unit layout's left edge, centred in the room
};

}  // namespace kometora
