// The screen painter: one frame of the start, game or end screen, drawn
// from a read-only view of the game and the window. The room is scaled to
// fit the destination and centred in it; the bars around it are black.
#pragma once

#include <QImage>
#include <QRectF>
#include <QTransform>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "mainwindow/URoomPainter.h"
#include "mainwindow/UStartScreen.h"
#include "settings/USettings.h"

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
  // AKeepStartPicture false: the start screen is drawn afresh every frame
  // too, as for a single picture taken of it.
  explicit TScreenPainter(bool AKeepStartPicture = true)
      : FKeepStartPicture(AKeepStartPicture) {}

  // Draws one frame into ACanvas; ADest is the destination rectangle.
  TFrameResult DrawFrame(QPainter& ACanvas, const QRectF& ADest,
                         const TScreenView& AView) const;

  const TRoomPainter& Pen() const { return FPen; }
  std::size_t CacheBytes() const { return FPen.CacheBytes(); }

 private:
  void DrawScreen(QPainter& ACanvas, const TScreenView& AView,
                  TFrameResult& AResult) const;

  // The start screen stays the same until what it shows or where changes:
  // it is drawn once into a picture of the target's own size and pixel
  // format, and each frame after is a copy of that picture.
  struct TStartKey {
    QSize Size;
    QImage::Format Format = QImage::Format_Invalid;
    qreal Ratio = 0;
    QTransform Device;
    QRectF Dest;
    std::int32_t RoomW = 0;
    TPlayerOptions Opt;
    std::string Player;
    const TAssets* Assets = nullptr;
    bool operator==(const TStartKey&) const = default;
  };
  struct TStartPicture {
    TStartKey Key;
    QImage Picture;
    TFrameResult Result;
  };
  TFrameResult DrawFresh(QPainter& ACanvas, const QRectF& ADest,
                         const TScreenView& AView) const;
  std::optional<TFrameResult> CopyStartPicture(QPainter& ACanvas, const QRectF& ADest,
                                               const TScreenView& AView) const;

  TRoomPainter FPen;
  bool FKeepStartPicture;
  mutable std::optional<TStartPicture> FStart;
};

}  // namespace kometora
