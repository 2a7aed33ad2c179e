#include "mainwindow/URoomPainter.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "assets/UAssets.h"
#include "render/UDevicePixels.h"

namespace kometora {
namespace {

// Text is set at this multiple of its size (see TTextFont).
constexpr float TextOversize = 3;

QColor Argb(std::uint32_t AColor) { return QColor::fromRgba(AColor); }

QFont MakeFont(const char* AFamily, float APoints, bool ABold) {
  QFont f(QString::fromLatin1(AFamily));
  // Kept in points: the drawing converts them at 96/72 to fractional
  // pixels, which a pixel-sized font could not hold.
  f.setPointSizeF(APoints);
  f.setWeight(ABold ? QFont::Bold : QFont::Normal);
  f.setStyleStrategy(QFont::PreferAntialias);
  return f;
}

TTextFont MakeTextFont(const QFont& ASource, float APx) {
  TTextFont f;
  f.Source = ASource;
  f.Px = APx;
  f.Font = ASource;
  const int big = std::max(1, static_cast<int>(std::lround(f.Px * TextOversize)));
  f.Font.setPixelSize(big);
  // Unhinted outlines keep the measured width the width that is drawn,
  // whatever the device scale.
  f.Font.setHintingPreference(QFont::PreferNoHinting);
  f.Scale = f.Px / static_cast<float>(big);
  return f;
}

}  // namespace

TRoomPainter::TRoomPainter()
    : FFontHud(MakeFont("Arial", 12, false)),
      FFontStart(MakeFont("Arial", 20, false)),
      FFontEnd(MakeFont("Calibri", 37, true)),
      FFontPause(MakeFont("Arial", 48, true)) {}

float TRoomPainter::FontPx(const QFont& AFont) const {
  return static_cast<float>(FontPixels(AFont));
}

const TTextFont& TRoomPainter::TextFont(const QFont& AFont, float APx) const {
  for (const TTextFont& f : FTextFonts)
    if (f.Px == APx && f.Source == AFont) return f;
  FTextFonts.push_back(MakeTextFont(AFont, APx));
  return FTextFonts.back();
}

void TRoomPainter::SetScale(float AScale) const { FCache.SetScale(AScale); }

void TRoomPainter::DrawSprite(QPainter& ACanvas, const TAssets& AAssets,
                              TSpriteId ASprite, int AFrame, float AX, float AY,
                              float ASX, float ASY) const {
  FCache.DrawSprite(ACanvas, AAssets, ASprite, AFrame, AX, AY, ASX, ASY);
}

void TRoomPainter::DrawPicture(QPainter& ACanvas, const TImage& AImage,
                               const QRectF& ARect) const {
  FCache.DrawPicture(ACanvas, AImage, ARect);
}

float TRoomPainter::TextWidth(const QString& AText, const QFont& AFont) const {
  const TTextFont& f = TextFont(AFont, FontPx(AFont));
  return static_cast<float>(QFontMetricsF(f.Font).horizontalAdvance(AText)) *
         f.Scale;
}

void TRoomPainter::DrawLabel(QPainter& ACanvas, const QString& AText, float AX,
                             float AY, const QFont& AFont, std::uint32_t AColor,
                             float AMaxWidth, const TTextShadow* AShadow) const {
  if (AText.isEmpty()) return;
  const float k = &AFont == &FFontEnd ? 0.95f : 0.905f;
  const TTextFont& f = TextFont(AFont, FontPx(AFont));
  float s = 1;
  if (AMaxWidth > 0) {
    const float w = TextWidth(AText, AFont);
    if (w > AMaxWidth) s = AMaxWidth / w;
  }
  // Shrinking about the top-left corner and setting the oversized font
  // are both one scale about the same point.
  const QTransform room = ACanvas.worldTransform();
  ACanvas.translate(AX, AY);
  ACanvas.scale(s * f.Scale, s * f.Scale);
  const QPointF baseline(0, f.Px * k / f.Scale);
  TTextShadow shadow;
  if (AShadow != nullptr)
    shadow = TTextShadow{AShadow->Color, AShadow->Offset / (s * f.Scale)};
  if (TRenderCache::LargeText(ACanvas, f.Font)) {
    FCache.DrawText(ACanvas, AText, f.Font, AColor, baseline, shadow);
  } else {
    ACanvas.setFont(f.Font);
    if (shadow.Color != 0) {
      ACanvas.setPen(Argb(FCache.TintedColor(shadow.Color)));
      ACanvas.drawText(baseline + shadow.Offset, AText);
    }
    ACanvas.setPen(Argb(FCache.TintedColor(AColor)));
    ACanvas.drawText(baseline, AText);
  }
  ACanvas.setWorldTransform(room);
}

// Meant for rectangles that reach the room's edges: the room's clip gives
// them the same edges with anti-aliasing off, and a translucent fill then
// costs about half as much as an anti-aliased one.
void TRoomPainter::FillRoomRect(QPainter& ACanvas, const QRectF& ARect,
                                std::uint32_t AColor) const {
  const bool smooth = ACanvas.testRenderHint(QPainter::Antialiasing);
  ACanvas.setRenderHint(QPainter::Antialiasing, false);
  ACanvas.fillRect(ARect, Argb(AColor));
  ACanvas.setRenderHint(QPainter::Antialiasing, smooth);
}

QLinearGradient SkyGradient(std::uint32_t ABottom) {
  QLinearGradient sky(0, 0, 0, 800);
  sky.setColorAt(0, Argb(0xFF000000));
  sky.setColorAt(1, Argb(ABottom));
  sky.setSpread(QGradient::PadSpread);
  return sky;
}

void TRoomPainter::DrawGradient(QPainter& ACanvas, std::int32_t ARoomW,
                                std::uint32_t AColor) const {
  ACanvas.fillRect(QRectF(0, 0, ARoomW, RoomHeight),
                   QBrush(SkyGradient(AColor)));
}

}  // namespace kometora
