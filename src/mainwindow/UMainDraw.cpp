// The frame set-up and the drawing routines the screens are made of. All
// drawing is in room units under the transform that BoxDraw sets up.
#include <QColor>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "UAssets.h"
#include "UMain.h"
#include "UMainRender.h"

namespace kometora {

namespace {

// Text is set at this multiple of its size (see TTextFont).
constexpr float TextOversize = 3;

QColor Argb(std::uint32_t AColor) { return QColor::fromRgba(AColor); }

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

// Restores the painter's state when a frame ends, also by an exception.
class TCanvasGuard {
 public:
  explicit TCanvasGuard(QPainter& ACanvas) : FCanvas(ACanvas) { FCanvas.save(); }
  ~TCanvasGuard() { FCanvas.restore(); }
  TCanvasGuard(const TCanvasGuard&) = delete;
  TCanvasGuard& operator=(const TCanvasGuard&) = delete;

 private:
  QPainter& FCanvas;
};

}  // namespace

const TTextFont& TFormMain::TRenderState::TextFont(const QFont& AFont,
                                                   float APx) {
  for (const TTextFont& f : Fonts)
    if (f.Px == APx && f.Source == AFont) return f;
  Fonts.push_back(MakeTextFont(AFont, APx));
  return Fonts.back();
}

float TFormMain::FontPx(const QFont& AFont) const {
  // Sizes in points are converted at 96/72 whatever the screen's dpi.
  return AFont.pointSizeF() > 0
             ? PtToPx(static_cast<float>(AFont.pointSizeF()))
             : static_cast<float>(AFont.pixelSize());
}

TFormMain::TRenderState& TFormMain::Render() {
  if (!FRender) FRender = std::make_shared<TRenderState>();
  return *FRender;
}

float TFormMain::PtToPx(float APoints) { return APoints * 96.0f / 72.0f; }

void TFormMain::BoxDraw(QPainter& ACanvas, const QRectF& ADest) {
  ACanvas.save();
  ACanvas.resetTransform();
  ACanvas.setClipping(false);
  ACanvas.fillRect(QRect(0, 0, ACanvas.device()->width(),
                         ACanvas.device()->height()),
                   Qt::black);
  ACanvas.restore();
  if (FAmEnde || !FAssets) return;
  const std::int32_t rw = CurrentRoomW();
  FDestW = static_cast<float>(ADest.width());
  FDestH = static_cast<float>(ADest.height());
  FScale = std::min(FDestW / static_cast<float>(rw), FDestH / static_cast<float>(RoomHeight));
  if (!(FScale > 0)) return;
  FOX = (FDestW - static_cast<float>(rw) * FScale) / 2 +
        static_cast<float>(ADest.left());
  FOY = (FDestH - static_cast<float>(RoomHeight) * FScale) / 2 + static_cast<float>(ADest.top());
  Render().Cache.SetScale(FScale);

  TCanvasGuard guard(ACanvas);
  ACanvas.translate(FOX, FOY);
  ACanvas.scale(FScale, FScale);
  ACanvas.setRenderHint(QPainter::Antialiasing, false);
  ACanvas.setClipRect(QRectF(0, 0, rw, RoomHeight), Qt::IntersectClip);
  ACanvas.setRenderHint(QPainter::TextAntialiasing, true);
  switch (FScreen) {
    case TScreenKind::scStart: DrawStartScreen(ACanvas, rw); break;
    case TScreenKind::scGame: DrawGameScreen(ACanvas); break;
    case TScreenKind::scEnd: DrawEndScreen(ACanvas); break;
  }
}

void TFormMain::DrawSprite(QPainter& ACanvas, TSpriteId ASprite, int AFrame,
                           float AX, float AY, float ASX, float ASY) {
  if (!FAssets) return;
  Render().Cache.DrawSprite(ACanvas, *FAssets, ASprite, AFrame, AX, AY, ASX,
                            ASY);
}

float TFormMain::TextWidth(const QString& AText, const QFont& AFont) {
  const TTextFont& f = Render().TextFont(AFont, FontPx(AFont));
  return static_cast<float>(QFontMetricsF(f.Font).horizontalAdvance(AText)) *
         f.Scale;
}

void TFormMain::DrawLabel(QPainter& ACanvas, const QString& AText, float AX,
                          float AY, const QFont& AFont, std::uint32_t AColor,
                          float AMaxWidth) {
  if (AText.isEmpty()) return;
  const float k = &AFont == &FFontEnd ? 0.95f : 0.905f;
  FPaint.Stroke = false;
  FPaint.Color = AColor;
  const TTextFont& f = Render().TextFont(AFont, FontPx(AFont));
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
  if (TSpriteCache::LargeText(ACanvas, f.Font)) {
    Render().Cache.DrawText(ACanvas, AText, f.Font, AColor, baseline);
  } else {
    ACanvas.setFont(f.Font);
    ACanvas.setPen(Argb(AColor));
    ACanvas.drawText(baseline, AText);
  }
  ACanvas.setWorldTransform(room);
}

void TFormMain::FillRoomRect(QPainter& ACanvas, const QRectF& ARect) {
  ACanvas.setRenderHint(QPainter::Antialiasing, FPaint.AntiAlias);
  ACanvas.fillRect(ARect, Argb(FPaint.Color));
}

void TFormMain::DrawGradient(QPainter& ACanvas, std::int32_t ARoomW,
                             std::uint32_t AColor) {
  QLinearGradient sky(0, 0, 0, 800);
  sky.setColorAt(0, Argb(0xFF000000));
  sky.setColorAt(1, Argb(AColor));
  sky.setSpread(QGradient::PadSpread);
  ACanvas.fillRect(QRectF(0, 0, ARoomW, RoomHeight), QBrush(sky));
}

}  // namespace kometora
