#include "mainwindow/UScreenPainter.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "render/UDevicePixels.h"
#include "mainwindow/UEndScreen.h"
#include "mainwindow/UGameScreen.h"
#include "mainwindow/UScreenView.h"

namespace kometora {
namespace {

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

// Black everywhere but in AKeep (which may be empty), in painter units
// without the room's transform.
void ClearAround(QPainter& ACanvas, const QRect& AKeep) {
  ACanvas.save();
  ACanvas.resetTransform();
  ACanvas.setClipping(false);
  const QRect all(0, 0, ACanvas.device()->width(), ACanvas.device()->height());
  for (const QRect& part : RectsAround(all, AKeep.intersected(all)))
    ACanvas.fillRect(part, Qt::black);
  ACanvas.restore();
}

// The room ARoomW units wide scaled to fit ADest and centred in it.
TRoomPlace PlaceRoom(const QRectF& ADest, std::int32_t ARoomW) {
  TRoomPlace p;
  p.DestW = static_cast<float>(ADest.width());
  p.DestH = static_cast<float>(ADest.height());
  p.Scale = std::min(p.DestW / static_cast<float>(ARoomW),
                     p.DestH / static_cast<float>(RoomHeight));
  if (!(p.Scale > 0)) return p;
  p.OX = (p.DestW - static_cast<float>(ARoomW) * p.Scale) / 2 +
         static_cast<float>(ADest.left());
  p.OY = (p.DestH - static_cast<float>(RoomHeight) * p.Scale) / 2 +
         static_cast<float>(ADest.top());
  return p;
}

}  // namespace

TRoomPoint TRoomPlace::RoomPointOf(float AX, float AY, float ABoxW,
                                   float ABoxH) const {
  float px = AX, py = AY;
  if (ABoxW > 0 && DestW > 0) {
    px = AX * DestW / ABoxW;
    py = AY * DestH / ABoxH;
  }
  return {(px - OX) / Scale, (py - OY) / Scale};
}

namespace {

// The game and end screens cover the room with their opaque sky.
bool SkyCoversRoom(const TScreenView& AView) {
  return AView.Game && (AView.Screen == TScreenKind::scGame ||
                        AView.Screen == TScreenKind::scEnd);
}

// The whole pixels inside the room as placed by PlaceRoom.
QRect RoomPixels(const TRoomPlace& APlace, std::int32_t ARoomW) {
  const float right = APlace.OX + static_cast<float>(ARoomW) * APlace.Scale;
  const float bottom = APlace.OY + static_cast<float>(RoomHeight) * APlace.Scale;
  const int left = static_cast<int>(std::ceil(APlace.OX));
  const int top = static_cast<int>(std::ceil(APlace.OY));
  return QRect(QPoint(left, top),
               QPoint(static_cast<int>(std::floor(right)) - 1,
                      static_cast<int>(std::floor(bottom)) - 1));
}

}  // namespace

std::int32_t FittedRoomWidth(bool AWide, float AWidth, float AHeight) {
  if (!AWide || AHeight <= 0 || AWidth <= 0) return BaseRoomWidth;
  // Halves to even.
  const double v = std::nearbyint(static_cast<double>(RoomHeight) * AWidth / AHeight);
  return v < BaseRoomWidth ? BaseRoomWidth : static_cast<std::int32_t>(v);
}

TFrameResult TScreenPainter::DrawFrame(QPainter& ACanvas, const QRectF& ADest,
                                       const TScreenView& AView) const {
  if (FKeepStartPicture && AView.Screen == TScreenKind::scStart && AView.Assets) {
    if (const std::optional<TFrameResult> copied = CopyStartPicture(ACanvas, ADest, AView))
      return *copied;
  } else {
    FStart.reset();  // a whole screen's pixels, not kept through a run
  }
  return DrawFresh(ACanvas, ADest, AView);
}

// Only where the painter writes straight into an image (a window's backing
// store, an image of the caller's) with no offset of its own: then the
// picture has that image's pixels, and the copy is exact.
std::optional<TFrameResult> TScreenPainter::CopyStartPicture(QPainter& ACanvas,
                                                             const QRectF& ADest,
                                                             const TScreenView& AView) const {
  QPaintEngine* engine = ACanvas.paintEngine();
  QPaintDevice* target = engine ? engine->paintDevice() : nullptr;
  if (target == nullptr || target->devType() != QInternal::Image) return std::nullopt;
  const QImage& image = *static_cast<const QImage*>(target);
  const qreal ratio = image.devicePixelRatio();
  if (ACanvas.deviceTransform() != ACanvas.worldTransform() * QTransform::fromScale(ratio, ratio))
    return std::nullopt;
  TStartKey key{image.size(), image.format(), ratio,  ACanvas.deviceTransform(), ADest,
                AView.RoomW,  AView.Opt,      AView.Player, AView.Assets};
  if (!FStart || !(FStart->Key == key)) {
    QImage picture(image.size(), image.format());
    if (picture.isNull()) return std::nullopt;
    picture.setDevicePixelRatio(ratio);
    QPainter painter(&picture);
    painter.setWorldTransform(ACanvas.worldTransform());
    TFrameResult result = DrawFresh(painter, ADest, AView);
    painter.end();
    FStart = TStartPicture{std::move(key), std::move(picture), result};
  }
  ACanvas.save();
  ACanvas.resetTransform();
  ACanvas.setCompositionMode(QPainter::CompositionMode_Source);
  ACanvas.drawImage(QPointF(0, 0), FStart->Picture);
  ACanvas.restore();
  return FStart->Result;
}

TFrameResult TScreenPainter::DrawFresh(QPainter& ACanvas, const QRectF& ADest,
                                       const TScreenView& AView) const {
  TFrameResult result;
  if (AView.Assets) result.Place = PlaceRoom(ADest, AView.RoomW);
  const bool draw = result.Place && result.Place->Scale > 0;
  // Clearing under the sky as well would cost a whole extra pass over the
  // screen.
  ClearAround(ACanvas, draw && SkyCoversRoom(AView)
                           ? RoomPixels(*result.Place, AView.RoomW)
                           : QRect());
  if (!draw) return result;
  const TRoomPlace& place = *result.Place;
  FPen.SetScale(place.Scale);

  TCanvasGuard guard(ACanvas);
  ACanvas.translate(place.OX, place.OY);
  ACanvas.scale(place.Scale, place.Scale);
  ACanvas.setRenderHint(QPainter::Antialiasing, false);
  ACanvas.setClipRect(QRectF(0, 0, AView.RoomW, RoomHeight), Qt::IntersectClip);
  ACanvas.setRenderHint(QPainter::TextAntialiasing, true);
  DrawScreen(ACanvas, AView, result);
  return result;
}

void TScreenPainter::DrawScreen(QPainter& ACanvas, const TScreenView& AView,
                                TFrameResult& AResult) const {
  switch (AView.Screen) {
    case TScreenKind::scStart:
      AResult.Hits = TStartScreen(FPen, AView).Draw(ACanvas);
      break;
    case TScreenKind::scGame:
      if (AView.Game) TGameScreen(FPen, AView).Draw(ACanvas);
      break;
    case TScreenKind::scEnd:
      if (AView.Game) TEndScreen(FPen, AView).Draw(ACanvas);
      break;
  }
}

}  // namespace kometora
