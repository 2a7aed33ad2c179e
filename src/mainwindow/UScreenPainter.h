// The screen painter: one frame of the start, game or end screen, drawn
// from a read-only view of the game and the window. The room is scaled to
// fit the destination and centred in it; the bars around it are black.
#pragma once

#include <QRectF>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "mainwindow/URoomPainter.h"
#include "mainwindow/UStartScreen.h"

class QPainter;

namespace kometora {

struct TScreenView;

struct TRoomPoint {
  float X = 0, Y = 0;  // room units
};

// Where a frame put the room: room units to destination pixels, the same in
// x and y, and the destination's size, for mapping clicks back.
struct TRoomPlace {
  float Scale = 0;         // 0 before the first frame
  float OX = 0, OY = 0;    // destination of the room's origin
  float DestW = 0, DestH = 0;

  // The room point under (AX, AY) of a box ABoxW x ABoxH pixels that shows
  // the destination stretched over it; the inverse of placing the room.
  TRoomPoint RoomPointOf(float AX, float AY, float ABoxW, float ABoxH) const;
};

// What drawing a frame found out: where the room went (when there was
// anything to draw) and, on the start screen, the click areas.
struct TFrameResult {
  std::optional<TRoomPlace> Place;
  std::optional<TStartHits> Hits;
};

// The room width for a destination of AWidth x AHeight pixels: the wide
// room has its aspect ratio at a height of 768 units, never under 1024.
std::int32_t FittedRoomWidth(bool AWide, float AWidth, float AHeight);

class TScreenPainter {
 public:
  // Draws one frame into ACanvas; ADest is the destination rectangle.
  TFrameResult DrawFrame(QPainter& ACanvas, const QRectF& ADest,
                         const TScreenView& AView) const;

  const TRoomPainter& Pen() const { return FPen; }
  std::size_t CacheBytes() const { return FPen.CacheBytes(); }

 private:
  void DrawScreen(QPainter& ACanvas, const TScreenView& AView,
                  TFrameResult& AResult) const;

  TRoomPainter FPen;
};

}  // namespace kometora
