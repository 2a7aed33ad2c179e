/*
 * Keeps device-sized copies of sprites, still pictures and large texts in three hash maps, keyed
 * by quantized scale, sub-pixel position and pixel ratio, and draws them by blitting. Each draw
 * call reads the painter's device transform. With rotation or shear it draws scaled in place
 * through Qt. Otherwise it looks up or prepares a copy, and Blit draws it with the world transform
 * cleared. Look swaps in a tinted copy while tints are set, and SetScale (on a changed scale) and
 * Clear empty all three maps.
 */
#include "render/URenderCache.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>

#include "render/UDevicePixels.h"

namespace kometora {

namespace {

// Rounds AValue to a whole count of 1/AUnit steps, so close values share a key: 1.5 at unit 4096
// gives 6144.
std::int32_t Fixed(double AValue, double AUnit) {
  return static_cast<std::int32_t>(std::lround(AValue * AUnit));
}

std::size_t Mix(std::size_t AHash, std::size_t AValue) {
  return AHash ^ (AValue + 0x9e3779b97f4a7c15ULL + (AHash << 6) + (AHash >> 2));
}

// Device pixels covered by ACount sprite pixels at device scale AScale.
int DeviceSize(int ACount, double AScale) {
  // Never less than one pixel, and the sign of the scale is dropped: 32 pixels at scale -1.5 give
  // 48.
  return std::max(1, static_cast<int>(std::lround(std::abs(AScale) * ACount)));
}

// Where the picture's left (top) edge lands relative to the origin: the
// sprite spans -AOrigin .. ASize - AOrigin before scaling, and a negative
// scale swaps the two ends.
double LeadingEdge(int ASize, int AOrigin, double AScale) {
  // With W 32 and origin 10, scale 2 puts the left edge at -20; scale -2 mirrors, so the far end,
  // 22 pixels out, lands leftmost at -44.
  return AScale >= 0 ? -AOrigin * AScale : (ASize - AOrigin) * AScale;
}

}  // namespace

std::size_t TRenderCache::THash::operator()(const TSpriteKey& K) const {
  std::size_t h = std::hash<int>()(K.Sprite);
  h = Mix(h, static_cast<std::size_t>(K.Frame));
  h = Mix(h, static_cast<std::size_t>(K.SX));
  h = Mix(h, static_cast<std::size_t>(K.SY));
  return Mix(h, static_cast<std::size_t>(K.Ratio));
}

std::size_t TRenderCache::THash::operator()(const TPictureKey& K) const {
  std::size_t h = std::hash<const void*>()(K.Image);
  h = Mix(h, static_cast<std::size_t>(K.W));
  h = Mix(h, static_cast<std::size_t>(K.H));
  h = Mix(h, static_cast<std::size_t>(K.FX));
  h = Mix(h, static_cast<std::size_t>(K.FY));
  return Mix(h, static_cast<std::size_t>(K.Ratio));
}

std::size_t TRenderCache::THash::operator()(const TTextKey& K) const {
  std::size_t h = qHash(K.Text);
  h = Mix(h, qHash(K.Font));
  h = Mix(h, K.Color);
  h = Mix(h, K.ShadowColor);
  h = Mix(h, static_cast<std::size_t>(K.ShadowX));
  h = Mix(h, static_cast<std::size_t>(K.ShadowY));
  h = Mix(h, static_cast<std::size_t>(K.SX));
  h = Mix(h, static_cast<std::size_t>(K.SY));
  h = Mix(h, static_cast<std::size_t>(K.FX));
  h = Mix(h, static_cast<std::size_t>(K.FY));
  return Mix(h, static_cast<std::size_t>(K.Ratio));
}

void TRenderCache::SetScale(double AScale) {
  if (AScale == FScale) return;
  Clear();
  FScale = AScale;
}

void TRenderCache::Clear() {
  FSprites.clear();
  FPictures.clear();
  FTexts.clear();
}

std::size_t TRenderCache::Count() const {
  std::size_t n = FSprites.size() + FPictures.size() + FTexts.size();
  // Each entry counts once, and once more when its tinted copy exists.
  for (const auto& [key, p] : FSprites) n += !p.Tinted.Image.isNull();
  for (const auto& [key, t] : FTexts) n += !t.Tinted.Image.isNull();
  return n;
}

std::size_t TRenderCache::Bytes() const {
  std::size_t n = 0;
  for (const auto& [key, p] : FSprites)
    n += p.Image.sizeInBytes() + p.Tinted.Image.sizeInBytes();
  for (const auto& [key, img] : FPictures) n += img.sizeInBytes();
  for (const auto& [key, t] : FTexts)
    n += t.Image.sizeInBytes() + t.Tinted.Image.sizeInBytes();
  return n;
}

void TRenderCache::DrawScaled(QPainter& APainter, const QImage& AImage,
                              const QRectF& ATarget) {
  // The caller's smooth-pixmap hint is put back afterwards, so only this draw is filtered
  // smoothly.
  const bool smooth = APainter.testRenderHint(QPainter::SmoothPixmapTransform);
  APainter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  APainter.drawImage(ATarget, AImage);
  APainter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

TRenderCache::TPrepared* TRenderCache::PrepareSprite(
    const TAssets& AAssets, TSpriteId ASprite, int AFrame, double ADSX,
    double ADSY, qreal ARatio) {
  // Scales are kept to 1/4096 and the pixel ratio to 1/64; the sign of each scale is in the key,
  // so a mirrored draw gets its own copy.
  const TSpriteKey key{static_cast<int>(ASprite), AFrame, Fixed(ADSX, 4096),
                       Fixed(ADSY, 4096), Fixed(ARatio, 64)};
  // The pointer stays valid as later entries are added, since the map keeps its elements in place;
  // Clear drops it.
  if (auto it = FSprites.find(key); it != FSprites.end()) return &it->second;
  const TImage* source = AAssets.Frame(ASprite, AFrame);
  if (source == nullptr) return nullptr;
  const TSpriteDef& def = SpriteDef(ASprite);
  // The frame fills the sprite's W x H box whatever the file's pixel size.
  const QImage oriented = ToQImage(*source).mirrored(ADSX < 0, ADSY < 0);
  TPrepared p;
  // Scaled once, with smooth filtering, to whole device pixels: a 32 x 16 sprite at scale 2
  // becomes 64 x 32.
  p.Image = oriented.scaled(DeviceSize(def.W, ADSX), DeviceSize(def.H, ADSY),
                            Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  p.Image.setDevicePixelRatio(ARatio);
  p.Offset = QPointF(LeadingEdge(def.W, def.XO, ADSX),
                     LeadingEdge(def.H, def.YO, ADSY));
  return &FSprites.emplace(key, std::move(p)).first->second;
}

bool TRenderCache::DrawSprite(QPainter& APainter, const TAssets& AAssets,
                              TSpriteId ASprite, int AFrame, float AX,
                              float AY, float ASX, float ASY) {
  // The device transform adds the screen's pixel ratio to the room's: the
  // copies are made for physical pixels.
  const QTransform world = APainter.worldTransform();
  const QTransform t = APainter.deviceTransform();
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
  // Device pixels per sprite pixel; the room's scale and the screen's ratio both sit in m11 and
  // m22.
  const double dsx = t.m11() * ASX;
  const double dsy = t.m22() * ASY;
  if (dsx == 0 || dsy == 0) return false;
  TPrepared* p =
      PrepareSprite(AAssets, ASprite, AFrame, dsx, dsy, DevicePixelRatio(APainter));
  if (p == nullptr) return false;
  const QPointF at = t.map(QPointF(AX, AY)) + p->Offset;
  // The corner is rounded to the nearest whole pixel, halves upwards: 10.5 goes to 11 and -0.5 to
  // 0.
  Blit(APainter, world,
       QPoint(static_cast<int>(std::floor(at.x() + 0.5)),
              static_cast<int>(std::floor(at.y() + 0.5))),
       Look(p->Image, p->Tinted));
  return true;
}

void TRenderCache::Blit(QPainter& APainter, const QTransform& AWorld,
                        const QPoint& AAt, const QImage& AImage) {
  // Only the pixel ratio is left of the transform, and the image carries
  // the same ratio: it lands 1:1 on physical pixels.
  const qreal ratio = AImage.devicePixelRatio();
  // With an identity world transform only the pixel ratio maps painter units to pixels, so
  // dividing by it puts AAt on that physical pixel: ratio 2 and (101, 50) give (50.5, 25).
  APainter.setWorldTransform(QTransform());
  if (ratio == 1)
    APainter.drawImage(AAt, AImage);
  else
    APainter.drawImage(QPointF(AAt.x() / ratio, AAt.y() / ratio), AImage);
  APainter.setWorldTransform(AWorld);
}

void TRenderCache::DrawPicture(QPainter& APainter, const TImage& AImage,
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
  const qreal ratio = DevicePixelRatio(APainter);
  // The key holds the image's address rather than its pixels, plus the device size and only the
  // fractional part of the position; the whole part is added at blit time.
  const TPictureKey key{&AImage,          Fixed(r.width(), 64),
                        Fixed(r.height(), 64), Fixed(r.left() - left, 64),
                        Fixed(r.top() - top, 64), Fixed(ratio, 64)};
  auto it = FPictures.find(key);
  if (it == FPictures.end()) {
    // Rendered with the same filtering and sub-pixel position as drawing it
    // scaled in place, onto transparency, so blitting it is the same.
    const QRectF target(key.FX / 64.0, key.FY / 64.0, key.W / 64.0,
                        key.H / 64.0);
    // Width 20 at left 10.25 gives floor 10, FX 16, a target starting at 0.25, and a canvas
    // ceil(20.25) = 21 pixels wide.
    QImage img(static_cast<int>(std::ceil(target.right())),
               static_cast<int>(std::ceil(target.bottom())),
               QImage::Format_ARGB32_Premultiplied);
    // A null image (zero size or no memory) draws nothing and is not cached.
    if (img.isNull()) return;
    img.fill(Qt::transparent);
    QPainter q(&img);
    DrawScaled(q, ToQImage(AImage), target);
    q.end();
    // Set after drawing, so the inner painter worked in plain pixels.
    img.setDevicePixelRatio(ratio);
    it = FPictures.emplace(key, std::move(img)).first;
  }
  Blit(APainter, world, QPoint(static_cast<int>(left), static_cast<int>(top)),
       it->second);
}

bool TRenderCache::LargeText(const QPainter& APainter, const QFont& AFont) {
  // The font's pixel size squared, times the transform's area scale, is compared with 64 squared;
  // a 32-pixel font under a 2x scale (determinant 4) just counts as large.
  const double px = FontPixels(AFont);
  return px * px * std::abs(APainter.deviceTransform().determinant()) >=
         64.0 * 64.0;
}

void TRenderCache::DrawText(QPainter& APainter, const QString& AText,
                            const QFont& AFont, QRgb AColor,
                            const QPointF& ABaseline,
                            const TTextShadow& AShadow) {
  const QTransform world = APainter.worldTransform();
  const QTransform t = APainter.deviceTransform();
  if (t.type() > QTransform::TxScale) {
    APainter.setFont(AFont);
    if (AShadow.Color != 0) {
      APainter.setPen(QColor::fromRgba(AShadow.Color));
      APainter.drawText(ABaseline + AShadow.Offset, AText);
    }
    APainter.setPen(QColor::fromRgba(AColor));
    APainter.drawText(ABaseline, AText);
    return;
  }
  const QPointF origin = t.map(ABaseline);
  const QPointF whole(std::floor(origin.x()), std::floor(origin.y()));
  // The shadow's offset in device pixels, measured from the mapped origin so that any translation
  // cancels.
  const QPointF shadow = t.map(ABaseline + AShadow.Offset) - origin;
  // With no shadow, its offset is keyed as zero, so texts that differ only by an unused offset
  // share one picture.
  const TTextKey key{AText,
                     AFont.key(),
                     AColor,
                     AShadow.Color,
                     AShadow.Color != 0 ? Fixed(shadow.x(), 64) : 0,
                     AShadow.Color != 0 ? Fixed(shadow.y(), 64) : 0,
                     Fixed(t.m11(), 4096),
                     Fixed(t.m22(), 4096),
                     Fixed(origin.x() - whole.x(), 64),
                     Fixed(origin.y() - whole.y(), 64),
                     Fixed(DevicePixelRatio(APainter), 64)};
  auto it = FTexts.find(key);
  if (it == FTexts.end()) {
    // Texts are few and stand still; a bound keeps changing ones in check.
    if (FTexts.size() >= 64) FTexts.clear();
    TPreparedText p = PrepareText(APainter, key, AFont, AShadow);
    if (p.Image.isNull()) return;
    it = FTexts.emplace(key, std::move(p)).first;
  }
  TPreparedText& text = it->second;
  // whole + Offset is the box's corner; the baseline origin sits at its fraction inside the
  // picture.
  Blit(APainter, world, whole.toPoint() + text.Offset,
       Look(text.Image, text.Tinted));
}

TRenderCache::TPreparedText TRenderCache::PrepareText(
    const QPainter& APainter, const TTextKey& AKey, const QFont& AFont,
    const TTextShadow& AShadow) {
  const QTransform t = APainter.deviceTransform();
  const QPointF frac(AKey.FX / 64.0, AKey.FY / 64.0);
  // Only the scale is kept: the picture is made at device size, and its position goes to Blit.
  const QTransform scale = QTransform::fromScale(t.m11(), t.m22());
  const QRectF ink =
      scale.mapRect(QFontMetricsF(AFont).boundingRect(AKey.Text)).translated(frac);
  QRect box = ink.toAlignedRect();
  if (AShadow.Color != 0)
    box |= ink.translated(scale.map(AShadow.Offset)).toAlignedRect();
  box.adjust(-2, -2, 2, 2);
  TPreparedText p;
  p.Image = QImage(box.size(), QImage::Format_ARGB32_Premultiplied);
  if (p.Image.isNull()) return p;
  p.Image.fill(Qt::transparent);
  QPainter q(&p.Image);
  // Same hints as the caller, so antialiasing matches drawing the text in place.
  q.setRenderHints(APainter.renderHints());
  // The baseline origin lands at frac inside the picture: a box at (-3, -40) with frac (0.25, 0)
  // puts it at (3.25, 40).
  q.translate(frac - QPointF(box.topLeft()));
  q.setTransform(scale, true);
  q.setFont(AFont);
  if (AShadow.Color != 0) {
    q.setPen(QColor::fromRgba(AShadow.Color));
    // The shadow is drawn in painter units; the scale set above turns it into device pixels, as
    // the box assumed.
    q.drawText(AShadow.Offset, AKey.Text);
  }
  q.setPen(QColor::fromRgba(AKey.Color));
  q.drawText(QPointF(0, 0), AKey.Text);
  q.end();
  p.Image.setDevicePixelRatio(DevicePixelRatio(APainter));
  p.Offset = box.topLeft();
  return p;
}

const QImage& TRenderCache::Look(const QImage& AImage,
                                 TTintedCopy& ATinted) const {
  if (FTints.Empty()) return AImage;
  // Remade when the tints changed since it was made, or when it was never made.
  if (ATinted.Generation != FTints.Generation() || ATinted.Image.isNull()) {
    FTints.Picture(AImage, ATinted.Image);
    ATinted.Generation = FTints.Generation();
  }
  return ATinted.Image;
}

}  // namespace kometora
