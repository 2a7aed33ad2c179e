// The drawing routines the screens are made of, in room units under the
// transform the frame set-up gives the canvas: sprites, texts, the sky's
// gradient and fills of the room, with the window's fonts.
//
// Drawing changes nothing a screen shows. The prepared pictures and text
// fonts are this painter's own drawing support, kept between frames: they
// are mutable, so that every routine stays const.
#pragma once

#include <QFont>
#include <QLinearGradient>
#include <QRectF>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <deque>

#include "game/UGameTables.h"
#include "render/URenderCache.h"

class QPainter;

namespace kometora {

class TAssets;
struct TImage;

// A window font made ready for drawing. Qt resolves font sizes to whole
// pixels, which would turn 20 pt (26.67 px) into 27 px; so the text is
// set at three times its size (a whole number for every size at 96/72
// pixels per point) and drawn scaled down by Scale.
struct TTextFont {
  QFont Source;  // the window's font this one stands for
  QFont Font;    // at Px / Scale pixels
  float Px = 0;  // the size the text is drawn at, room units
  float Scale = 1;
};

// The sky: dark at the top of the room, ABottom (ARGB) from 800 units down.
QLinearGradient SkyGradient(std::uint32_t ABottom);

class TRoomPainter {
 public:
  TRoomPainter();
  TRoomPainter(const TRoomPainter&) = delete;
  TRoomPainter& operator=(const TRoomPainter&) = delete;

  const QFont& FontHud() const { return FFontHud; }
  const QFont& FontStart() const { return FFontStart; }
  const QFont& FontSmall() const { return FFontSmall; }
  const QFont& FontEnd() const { return FFontEnd; }
  const QFont& FontPause() const { return FFontPause; }

  // The prepared pictures of the frames to come, at AScale device pixels
  // per room unit.
  void SetScale(float AScale) const;
  TRenderCache& Cache() const { return FCache; }
  std::size_t CacheBytes() const { return FCache.Bytes(); }

  void DrawSprite(QPainter& ACanvas, const TAssets& AAssets, TSpriteId ASprite,
                  int AFrame, float AX, float AY, float ASX, float ASY) const;
  void DrawPicture(QPainter& ACanvas, const TImage& AImage,
                   const QRectF& ARect) const;
  float TextWidth(const QString& AText, const QFont& AFont) const;
  // AText with its top-left corner at (AX, AY), shrunk about that corner to
  // AMaxWidth when it is wider (0: no limit); AShadow's offset in room units.
  void DrawLabel(QPainter& ACanvas, const QString& AText, float AX, float AY,
                 const QFont& AFont, std::uint32_t AColor, float AMaxWidth,
                 const TTextShadow* AShadow = nullptr) const;
  void DrawGradient(QPainter& ACanvas, std::int32_t ARoomW,
                    std::uint32_t AColor) const;
  void FillRoomRect(QPainter& ACanvas, const QRectF& ARect,
                    std::uint32_t AColor) const;

 private:
  float FontPx(const QFont& AFont) const;  // a font's size in room units
  // AFont made ready for drawing at APx pixels (room units).
  const TTextFont& TextFont(const QFont& AFont, float APx) const;

  QFont FFontHud;
  QFont FFontStart;
  QFont& FFontSmall = FFontHud;  // the same font object
  QFont FFontEnd;
  QFont FFontPause;
  mutable TRenderCache FCache;
  mutable std::deque<TTextFont> FTextFonts;  // references stay valid as it grows
};

}  // namespace kometora
