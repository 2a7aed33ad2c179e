/*
 * Keeps prescaled bitmaps so that sprites, pictures and texts are copied 1:1 onto physical pixels
 * instead of being resampled every frame. Each draw call reads the painter's device transform.
 * When that transform only scales and translates, the call builds a key from the device scale, the
 * sub-pixel offset and the pixel ratio, rounded to fixed point. It then looks up the matching
 * image or renders it, and Blit copies it with the world transform reset. Rotated or sheared
 * transforms fall back to drawing through the painter. SetScale empties all three maps when the
 * scale changes, and FillTranslucent reuses one scratch image.
 */
#include "USpriteCache.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <functional>

namespace kometora {

namespace {

std::int32_t Fixed(double AValue, double AUnit) {
  // Rounding to fixed point lets nearby doubles share a key. With the unit 4096, a scale of 1.5
  // becomes 6144.
  return static_cast<std::int32_t>(std::lround(AValue * AUnit));
}

std::size_t Mix(std::size_t AHash, std::size_t AValue) {
  // Each field is folded into the running hash, which is shifted both ways first, so the order of
  // the fields affects the result.
  return AHash ^ (AValue + 0x9e3779b97f4a7c15ULL + (AHash << 6) + (AHash >> 2));
}

// Device pixels covered by ACount sprite pixels at device scale AScale.
int DeviceSize(int ACount, double AScale) {
  // The size is never below one pixel, so a tiny scale still gives a valid image. For example, 40
  // sprite pixels at scale -0.5 cover 20 device pixels.
  return std::max(1, static_cast<int>(std::lround(std::abs(AScale) * ACount)));
}

// Where the picture's left (top) edge lands relative to the origin: the
// sprite spans -AOrigin .. ASize - AOrigin before scaling, and a negative
// scale swaps the two ends.
double LeadingEdge(int ASize, int AOrigin, double AScale) {
  // With size 40 and origin 10, scale 2 gives -20. Scale -2 gives (40-10)*-2 = -60, so the
  // mirrored copy starts 60 pixels left of the origin.
  return AScale >= 0 ? -AOrigin * AScale : (ASize - AOrigin) * AScale;
}

}  // namespace

QImage ToQImage(const TImage& AImage) {
  // Qt's constructor from a buffer shares AImage's pixels rather than copying them, so the result
  // must not outlive AImage. The pixels are read as premultiplied ARGB32.
  return QImage(reinterpret_cast<const uchar*>(AImage.Pixels),
                AImage.Width, AImage.Height, AImage.Stride,
                QImage::Format_ARGB32_Premultiplied);
}

std::size_t TSpriteCache::THash::operator()(const TSpriteKey& K) const {
  // Every field of the key is hashed in turn.
  std::size_t h = std::hash<int>()(K.Sprite);
  h = Mix(h, static_cast<std::size_t>(K.Frame));
  h = Mix(h, static_cast<std::size_t>(K.SX));
  h = Mix(h, static_cast<std::size_t>(K.SY));
  return Mix(h, static_cast<std::size_t>(K.Ratio));
}

std::size_t TSpriteCache::THash::operator()(const TPictureKey& K) const {
  std::size_t h = std::hash<const void*>()(K.Image);
  h = Mix(h, static_cast<std::size_t>(K.W));
  h = Mix(h, static_cast<std::size_t>(K.H));
  h = Mix(h, static_cast<std::size_t>(K.FX));
  h = Mix(h, static_cast<std::size_t>(K.FY));
  return Mix(h, static_cast<std::size_t>(K.Ratio));
}

std::size_t TSpriteCache::THash::operator()(const TTextKey& K) const {
  // Text and font key use Qt's qHash, and the colour is mixed in as its raw value.
  std::size_t h = qHash(K.Text);
  h = Mix(h, qHash(K.Font));
  h = Mix(h, K.Color);
  h = Mix(h, static_cast<std::size_t>(K.SX));
  h = Mix(h, static_cast<std::size_t>(K.SY));
  h = Mix(h, static_cast<std::size_t>(K.FX));
  h = Mix(h, static_cast<std::size_t>(K.FY));
  return Mix(h, static_cast<std::size_t>(K.Ratio));
}

void TSpriteCache::SetScale(double AScale) {
  // The comparison is exact, so any change of scale drops every cached image.
  if (AScale == FScale) return;
  Clear();
  FScale = AScale;
}

void TSpriteCache::Clear() {
  FSprites.clear();
  FPictures.clear();
  FTexts.clear();
}

std::size_t TSpriteCache::Bytes() const {
  // Only the image data held in the three maps is counted; FScratch and the maps' own overhead are
  // not.
  std::size_t n = 0;
  for (const auto& [key, p] : FSprites) n += p.Image.sizeInBytes();
  for (const auto& [key, img] : FPictures) n += img.sizeInBytes();
  for (const auto& [key, t] : FTexts) n += t.Image.sizeInBytes();
  return n;
}

void TSpriteCache::DrawScaled(QPainter& APainter, const QImage& AImage,
                              const QRectF& ATarget) {
  // The caller's smoothing hint is put back after drawing.
  const bool smooth = APainter.testRenderHint(QPainter::SmoothPixmapTransform);
  APainter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  APainter.drawImage(ATarget, AImage);
  APainter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

const TSpriteCache::TPrepared* TSpriteCache::PrepareSprite(
    const TAssets& AAssets, TSpriteId ASprite, int AFrame, double ADSX,
    double ADSY, qreal ARatio) {
  // The key holds signed device scales, so mirrored and unmirrored copies are kept apart. The
  // scales are stored in 1/4096 steps and the pixel ratio in 1/64 steps.
  const TSpriteKey key{static_cast<int>(ASprite), AFrame, Fixed(ADSX, 4096),
                       Fixed(ADSY, 4096), Fixed(ARatio, 64)};
  if (auto it = FSprites.find(key); it != FSprites.end()) return &it->second;
  const TImage* source = AAssets.Frame(ASprite, AFrame);
  // A missing frame caches nothing, so a later call tries the frame again.
  if (source == nullptr) return nullptr;
  const TSpriteDef& def = SpriteDef(ASprite);
  // The frame fills the sprite's W x H box whatever the file's pixel size.
  const QImage oriented = ToQImage(*source).mirrored(ADSX < 0, ADSY < 0);
  TPrepared p;
  // The image is mirrored before it is scaled, and negative scales then only flip it. A 32 x 32
  // definition at device scale 2.5 becomes an 80 x 80 image.
  p.Image = oriented.scaled(DeviceSize(def.W, ADSX), DeviceSize(def.H, ADSY),
                            Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // The image carries the painter's ratio, so Blit can place it on physical pixels.
  p.Image.setDevicePixelRatio(ARatio);
  p.Offset = QPointF(LeadingEdge(def.W, def.XO, ADSX),
                     LeadingEdge(def.H, def.YO, ADSY));
  return &FSprites.emplace(key, std::move(p)).first->second;
}

bool TSpriteCache::DrawSprite(QPainter& APainter, const TAssets& AAssets,
                              TSpriteId ASprite, int AFrame, float AX,
                              float AY, float ASX, float ASY) {
  // The device transform adds the screen's pixel ratio to the room's: the
  // copies are made for physical pixels.
  const QTransform world = APainter.worldTransform();
  const QTransform t = APainter.deviceTransform();
  // TxScale covers translation plus scaling; anything above it means rotation, shear or
  // projection.
  if (t.type() > QTransform::TxScale) {
    // Rotated or sheared: no prepared copy fits, scale at draw time.
    const TImage* source = AAssets.Frame(ASprite, AFrame);
    if (source == nullptr) return false;
    const TSpriteDef& def = SpriteDef(ASprite);
    APainter.save();
    APainter.translate(AX, AY);
    APainter.scale(ASX, ASY);
    DrawScaled(APainter, ToQImage(*source),
               QRectF(-def.XO, -def.YO, def.W, def.H));
    APainter.restore();
    return true;
  }
  // The device scale per axis is the room-to-device scale times the sprite's scale. For example,
  // m11 = 2 and ASX = -1 give -2, a mirrored copy twice as large.
  const double dsx = t.m11() * ASX;
  const double dsy = t.m22() * ASY;
  // A zero scale would give an empty sprite, so nothing is drawn and the call returns false.
  if (dsx == 0 || dsy == 0) return false;
  const TPrepared* p =
      PrepareSprite(AAssets, ASprite, AFrame, dsx, dsy, PixelRatio(APainter));
  if (p == nullptr) return false;
  // The origin is mapped to device pixels and the leading edge is added. Adding 0.5 and flooring
  // rounds to a whole pixel, so the copy is never resampled.
  const QPointF at = t.map(QPointF(AX, AY)) + p->Offset;
  Blit(APainter, world,
       QPoint(static_cast<int>(std::floor(at.x() + 0.5)),
              static_cast<int>(std::floor(at.y() + 0.5))),
       p->Image);
  return true;
}

void TSpriteCache::Blit(QPainter& APainter, const QTransform& AWorld,
                        const QPoint& AAt, const QImage& AImage) {
  // Only the pixel ratio is left of the transform, and the image carries
  // the same ratio: it lands 1:1 on physical pixels.
  const qreal ratio = AImage.devicePixelRatio();
  APainter.setWorldTransform(QTransform());
  if (ratio == 1)
    APainter.drawImage(AAt, AImage);
  else
    APainter.drawImage(QPointF(AAt.x() / ratio, AAt.y() / ratio), AImage);
  APainter.setWorldTransform(AWorld);
}

qreal TSpriteCache::PixelRatio(const QPainter& APainter) {
  // A painter without a device counts as ratio 1.
  return APainter.device() ? APainter.device()->devicePixelRatioF() : 1.0;
}

void TSpriteCache::DrawPicture(QPainter& APainter, const TImage& AImage,
                               const QRectF& ARect) {
  const QTransform world = APainter.worldTransform();
  const QTransform t = APainter.deviceTransform();
  if (t.type() > QTransform::TxScale) {
    DrawScaled(APainter, ToQImage(AImage), ARect);
    return;
  }
  const QRectF r = t.mapRect(ARect);
  const double left = std::floor(r.left());
  const double top = std::floor(r.top());
  const qreal ratio = PixelRatio(APainter);
  // The key ties the copy to the TImage object's address and stores size and fraction in 1/64
  // pixels. For example, a left edge at 10.3 lands at pixel 10 and keeps the fraction 0.3 as 19.
  const TPictureKey key{&AImage,          Fixed(r.width(), 64),
                        Fixed(r.height(), 64), Fixed(r.left() - left, 64),
                        Fixed(r.top() - top, 64), Fixed(ratio, 64)};
  auto it = FPictures.find(key);
  if (it == FPictures.end()) {
    // Rendered with the same filtering and sub-pixel position as drawing it
    // scaled in place, onto transparency, so blitting it is the same.
    const QRectF target(key.FX / 64.0, key.FY / 64.0, key.W / 64.0,
                        key.H / 64.0);
    // The image is wide and tall enough to hold the target at its fractional offset, rounded up.
    QImage img(static_cast<int>(std::ceil(target.right())),
               static_cast<int>(std::ceil(target.bottom())),
               QImage::Format_ARGB32_Premultiplied);
    // If the allocation fails, nothing is drawn and nothing is cached.
    if (img.isNull()) return;
    img.fill(Qt::transparent);
    QPainter q(&img);
    DrawScaled(q, ToQImage(AImage), target);
    q.end();
    img.setDevicePixelRatio(ratio);
    it = FPictures.emplace(key, std::move(img)).first;
  }
  Blit(APainter, world, QPoint(static_cast<int>(left), static_cast<int>(top)),
       it->second);
}

bool TSpriteCache::LargeText(const QPainter& APainter, const QFont& AFont) {
  // The pixel size is used when it is set; otherwise the point size is converted at 96 dpi, so 12
  // pt gives 16 px.
  const double px = AFont.pixelSize() > 0 ? AFont.pixelSize()
                                          : AFont.pointSizeF() * 96 / 72;
  // This compares areas: px squared times the device's area scale. A 16 px font at device scale 4
  // (determinant 16) gives 256 * 16 = 4096 = 64 * 64, so it counts as large.
  return px * px * std::abs(APainter.deviceTransform().determinant()) >=
         64.0 * 64.0;
}

void TSpriteCache::DrawText(QPainter& APainter, const QString& AText,
                            const QFont& AFont, QRgb AColor,
                            const QPointF& ABaseline) {
  const QTransform world = APainter.worldTransform();
  const QTransform t = APainter.deviceTransform();
  if (t.type() > QTransform::TxScale) {
    APainter.setFont(AFont);
    APainter.setPen(QColor::fromRgba(AColor));
    APainter.drawText(ABaseline, AText);
    return;
  }
  const QPointF origin = t.map(ABaseline);
  // The text is placed at a whole device pixel, and the fraction goes into the key so the copy
  // keeps its sub-pixel position.
  const QPointF whole(std::floor(origin.x()), std::floor(origin.y()));
  const TTextKey key{AText,
                     AFont.key(),
                     AColor,
                     Fixed(t.m11(), 4096),
                     Fixed(t.m22(), 4096),
                     Fixed(origin.x() - whole.x(), 64),
                     Fixed(origin.y() - whole.y(), 64),
                     Fixed(PixelRatio(APainter), 64)};
  auto it = FTexts.find(key);
  if (it == FTexts.end()) {
    // Texts are few and stand still; a bound keeps changing ones in check.
    if (FTexts.size() >= 64) FTexts.clear();
    const QPointF frac(key.FX / 64.0, key.FY / 64.0);
    const QTransform scale = QTransform::fromScale(t.m11(), t.m22());
    // The box is the text's bounds, scaled, shifted by the fraction, rounded out to whole pixels
    // and widened by 2 pixels on each side.
    const QRect box =
        scale.mapRect(QFontMetricsF(AFont).boundingRect(AText))
            .translated(frac)
            .toAlignedRect()
            .adjusted(-2, -2, 2, 2);
    TPreparedText p;
    p.Image = QImage(box.size(), QImage::Format_ARGB32_Premultiplied);
    if (p.Image.isNull()) return;
    p.Image.fill(Qt::transparent);
    QPainter q(&p.Image);
    q.setRenderHints(APainter.renderHints());
    // After this translation and the scaling, the baseline origin sits at frac inside the box, as
    // it would relative to the whole pixel on the device.
    q.translate(frac - QPointF(box.topLeft()));
    q.setTransform(scale, true);
    q.setFont(AFont);
    q.setPen(QColor::fromRgba(AColor));
    q.drawText(QPointF(0, 0), AText);
    q.end();
    p.Image.setDevicePixelRatio(PixelRatio(APainter));
    // Blit adds this offset back to the whole pixel position.
    p.Offset = box.topLeft();
    it = FTexts.emplace(key, std::move(p)).first;
  }
  Blit(APainter, world, whole.toPoint() + it->second.Offset, it->second.Image);
}

void TSpriteCache::FillTranslucent(QPainter& APainter,
                                   const QPainterPath& APath, QRgb AColor,
                                   qreal AOpacity) {
  const QTransform world = APainter.worldTransform();
  const QTransform t = APainter.deviceTransform();
  const qreal ratio = PixelRatio(APainter);
  // The area is the device in physical pixels, narrowed to the clip when one is set.
  QRectF area(0, 0, APainter.device()->width() * ratio,
              APainter.device()->height() * ratio);
  if (APainter.hasClipping())
    area &= t.mapRect(APainter.clipBoundingRect());
  // The path's device bounds are cut to the area, rounded out, widened by 1 pixel and cut again,
  // so the box stays on the device.
  const QRect box = t.mapRect(APath.boundingRect())
                        .intersected(area)
                        .toAlignedRect()
                        .adjusted(-1, -1, 1, 1)
                        .intersected(area.toAlignedRect());
  // An empty box draws nothing. A rotated or sheared transform fills the path directly, with the
  // opacity multiplied in.
  if (box.isEmpty() || t.type() > QTransform::TxScale) {
    if (!box.isEmpty()) {
      APainter.save();
      APainter.setOpacity(APainter.opacity() * AOpacity);
      APainter.fillPath(APath, QColor::fromRgba(AColor));
      APainter.restore();
    }
    return;
  }
  // The scratch image only grows and is reused between calls; only its top-left part of box size
  // is cleared and used.
  if (FScratch.width() < box.width() || FScratch.height() < box.height())
    FScratch = QImage(std::max(FScratch.width(), box.width()),
                      std::max(FScratch.height(), box.height()),
                      QImage::Format_ARGB32_Premultiplied);
  if (FScratch.isNull()) return;
  {
    QPainter q(&FScratch);
    // Source mode makes the clear write transparency instead of blending over what an earlier call
    // left.
    q.setCompositionMode(QPainter::CompositionMode_Source);
    q.fillRect(QRect(QPoint(0, 0), box.size()), Qt::transparent);
    q.setCompositionMode(QPainter::CompositionMode_SourceOver);
    q.setRenderHint(QPainter::Antialiasing,
                    APainter.testRenderHint(QPainter::Antialiasing));
    q.translate(-box.left(), -box.top());
    // The path is filled with the full device transform, shifted by the box, so its pixels match
    // where they land on the device.
    q.setTransform(t, true);
    q.fillPath(APath, QColor::fromRgba(AColor));
  }
  const qreal opacity = APainter.opacity();
  APainter.setWorldTransform(QTransform());
  // The path was filled at full strength in the scratch image. The painter's opacity times
  // AOpacity then applies to that image as a whole, and opacity and world transform are put back
  // afterwards.
  APainter.setOpacity(opacity * AOpacity);
  // With the identity world transform, the target is the box in logical coordinates (divided by
  // the ratio), and the source is the used part of the scratch image.
  APainter.drawImage(QRectF(box.left() / ratio, box.top() / ratio,
                            box.width() / ratio, box.height() / ratio),
                     FScratch, QRectF(QPointF(0, 0), QSizeF(box.size())));
  APainter.setOpacity(opacity);
  APainter.setWorldTransform(world);
}

}  // namespace kometora
