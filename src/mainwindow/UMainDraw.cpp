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

namespace {

// Black everywhere but in AKeep (which may be empty), in painter units
// without the room's transform.
void ClearAround(QPainter& ACanvas, const QRect& AKeep) {
  ACanvas.save();
  ACanvas.resetTransform();
  ACanvas.setClipping(false);
  const QRect all(0, 0, ACanvas.device()->width(), ACanvas.device()->height());
  const QRect keep = AKeep.intersected(all);
  if (keep.isEmpty()) {
    ACanvas.fillRect(all, Qt::black);
  } else {
    ACanvas.fillRect(QRect(0, 0, all.width(), keep.top()), Qt::black);
    ACanvas.fillRect(QRect(0, keep.bottom() + 1, all.width(),
                           all.height() - keep.bottom() - 1),
                     Qt::black);
    ACanvas.fillRect(QRect(0, keep.top(), keep.left(), keep.height()),
                     Qt::black);
    ACanvas.fillRect(QRect(keep.right() + 1, keep.top(),
                           all.width() - keep.right() - 1, keep.height()),
                     Qt::black);
  }
  ACanvas.restore();
}

}  // namespace

void TFormMain::BoxDraw(QPainter& ACanvas, const QRectF& ADest) {
  const bool draw = !FAmEnde && FAssets && PlaceRoom(ADest);
  // The game and end screens cover the room with their opaque sky; clearing
  // under it as well would cost a whole extra pass over the screen.
  ClearAround(ACanvas, draw && SkyCoversRoom() ? RoomPixels() : QRect());
  if (!draw) return;
  const std::int32_t rw = CurrentRoomW();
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

// The room scaled to fit ADest and centred in it; false when nothing fits.
bool TFormMain::PlaceRoom(const QRectF& ADest) {
  const std::int32_t rw = CurrentRoomW();
  FDestW = static_cast<float>(ADest.width());
  FDestH = static_cast<float>(ADest.height());
  FScale = std::min(FDestW / static_cast<float>(rw),
                    FDestH / static_cast<float>(RoomHeight));
  if (!(FScale > 0)) return false;
  FOX = (FDestW - static_cast<float>(rw) * FScale) / 2 +
        static_cast<float>(ADest.left());
  FOY = (FDestH - static_cast<float>(RoomHeight) * FScale) / 2 +
        static_cast<float>(ADest.top());
  return true;
}

bool TFormMain::SkyCoversRoom() const {
  return FGame &&
         (FScreen == TScreenKind::scGame || FScreen == TScreenKind::scEnd);
}

// The whole pixels inside the room as placed by PlaceRoom.
QRect TFormMain::RoomPixels() const {
  const float right = FOX + static_cast<float>(CurrentRoomW()) * FScale;
  const float bottom = FOY + static_cast<float>(RoomHeight) * FScale;
  const int left = static_cast<int>(std::ceil(FOX));
  const int top = static_cast<int>(std::ceil(FOY));
  return QRect(QPoint(left, top),
               QPoint(static_cast<int>(std::floor(right)) - 1,
                      static_cast<int>(std::floor(bottom)) - 1));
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
                          float AMaxWidth, const TTextShadow* AShadow) {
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
  TTextShadow shadow;
  if (AShadow != nullptr)
    shadow = TTextShadow{AShadow->Color, AShadow->Offset / (s * f.Scale)};
  if (TRenderCache::LargeText(ACanvas, f.Font)) {
    Render().Cache.DrawText(ACanvas, AText, f.Font, AColor, baseline, shadow);
  } else {
    ACanvas.setFont(f.Font);
    if (shadow.Color != 0) {
      ACanvas.setPen(Argb(Render().Cache.TintedColor(shadow.Color)));
      ACanvas.drawText(baseline + shadow.Offset, AText);
    }
    ACanvas.setPen(Argb(Render().Cache.TintedColor(AColor)));
    ACanvas.drawText(baseline, AText);
  }
  ACanvas.setWorldTransform(room);
}

// Meant for rectangles that reach the room's edges: the room's clip gives
// them the same edges with anti-aliasing off, and a translucent fill then
// costs about half as much as an anti-aliased one.
void TFormMain::FillRoomRect(QPainter& ACanvas, const QRectF& ARect,
                             std::uint32_t AColor) {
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

void TFormMain::DrawGradient(QPainter& ACanvas, std::int32_t ARoomW,
                             std::uint32_t AColor) {
  ACanvas.fillRect(QRectF(0, 0, ARoomW, RoomHeight),
                   QBrush(SkyGradient(AColor)));
}

}  // namespace kometora
