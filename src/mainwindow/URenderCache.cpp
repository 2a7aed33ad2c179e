#include "URenderCache.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kometora {

namespace {

std::int32_t Fixed(double AValue, double AUnit) {
  return static_cast<std::int32_t>(std::lround(AValue * AUnit));
}

std::size_t Mix(std::size_t AHash, std::size_t AValue) {
  return AHash ^ (AValue + 0x9e3779b97f4a7c15ULL + (AHash << 6) + (AHash >> 2));
}

// Device pixels covered by ACount sprite pixels at device scale AScale.
int DeviceSize(int ACount, double AScale) {
  return std::max(1, static_cast<int>(std::lround(std::abs(AScale) * ACount)));
}

// Where the picture's left (top) edge lands relative to the origin: the
// sprite spans -AOrigin .. ASize - AOrigin before scaling, and a negative
// scale swaps the two ends.
double LeadingEdge(int ASize, int AOrigin, double AScale) {
  return AScale >= 0 ? -AOrigin * AScale : (ASize - AOrigin) * AScale;
}

}  // namespace

QImage ToQImage(const TImage& AImage) {
  return QImage(reinterpret_cast<const uchar*>(AImage.Pixels),
                AImage.Width, AImage.Height, AImage.Stride,
                QImage::Format_ARGB32_Premultiplied);
}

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
  FTinted.clear();
  FSprites.clear();
  FPictures.clear();
  FTexts.clear();
}

std::size_t TRenderCache::Bytes() const {
  std::size_t n = 0;
  for (const auto& [key, p] : FSprites) n += p.Image.sizeInBytes();
  for (const auto& [key, img] : FPictures) n += img.sizeInBytes();
  for (const auto& [key, t] : FTexts) n += t.Image.sizeInBytes();
  for (const auto& [key, copy] : FTinted) n += copy.Image.sizeInBytes();
  return n + FScratch.sizeInBytes();
}

void TRenderCache::DrawScaled(QPainter& APainter, const QImage& AImage,
                              const QRectF& ATarget) {
  const bool smooth = APainter.testRenderHint(QPainter::SmoothPixmapTransform);
  APainter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  APainter.drawImage(ATarget, AImage);
  APainter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

const TRenderCache::TPrepared* TRenderCache::PrepareSprite(
    const TAssets& AAssets, TSpriteId ASprite, int AFrame, double ADSX,
    double ADSY, qreal ARatio) {
  const TSpriteKey key{static_cast<int>(ASprite), AFrame, Fixed(ADSX, 4096),
                       Fixed(ADSY, 4096), Fixed(ARatio, 64)};
  if (auto it = FSprites.find(key); it != FSprites.end()) return &it->second;
  const TImage* source = AAssets.Frame(ASprite, AFrame);
  if (source == nullptr) return nullptr;
  const TSpriteDef& def = SpriteDef(ASprite);
  // The frame fills the sprite's W x H box whatever the file's pixel size.
  const QImage oriented = ToQImage(*source).mirrored(ADSX < 0, ADSY < 0);
  TPrepared p;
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
  const double dsx = t.m11() * ASX;
  const double dsy = t.m22() * ASY;
  if (dsx == 0 || dsy == 0) return false;
  const TPrepared* p =
      PrepareSprite(AAssets, ASprite, AFrame, dsx, dsy, PixelRatio(APainter));
  if (p == nullptr) return false;
  const QPointF at = t.map(QPointF(AX, AY)) + p->Offset;
  Blit(APainter, world,
       QPoint(static_cast<int>(std::floor(at.x() + 0.5)),
              static_cast<int>(std::floor(at.y() + 0.5))),
       FTints.empty() ? p->Image : TintedPicture(p->Image));
  return true;
}

void TRenderCache::Blit(QPainter& APainter, const QTransform& AWorld,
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

qreal TRenderCache::PixelRatio(const QPainter& APainter) {
  return APainter.device() ? APainter.device()->devicePixelRatioF() : 1.0;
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
  const qreal ratio = PixelRatio(APainter);
  const TPictureKey key{&AImage,          Fixed(r.width(), 64),
                        Fixed(r.height(), 64), Fixed(r.left() - left, 64),
                        Fixed(r.top() - top, 64), Fixed(ratio, 64)};
  auto it = FPictures.find(key);
  if (it == FPictures.end()) {
    // Rendered with the same filtering and sub-pixel position as drawing it
    // scaled in place, onto transparency, so blitting it is the same.
    const QRectF target(key.FX / 64.0, key.FY / 64.0, key.W / 64.0,
                        key.H / 64.0);
    QImage img(static_cast<int>(std::ceil(target.right())),
               static_cast<int>(std::ceil(target.bottom())),
               QImage::Format_ARGB32_Premultiplied);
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

bool TRenderCache::LargeText(const QPainter& APainter, const QFont& AFont) {
  const double px = AFont.pixelSize() > 0 ? AFont.pixelSize()
                                          : AFont.pointSizeF() * 96 / 72;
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
  const QPointF shadow = t.map(ABaseline + AShadow.Offset) - origin;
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
                     Fixed(PixelRatio(APainter), 64)};
  auto it = FTexts.find(key);
  if (it == FTexts.end()) {
    // Texts are few and stand still; a bound keeps changing ones in check.
    if (FTexts.size() >= 64) {
      FTinted.clear();  // it may hold copies of them
      FTexts.clear();
    }
    TPreparedText p = PrepareText(APainter, key, AFont, AShadow);
    if (p.Image.isNull()) return;
    it = FTexts.emplace(key, std::move(p)).first;
  }
  const QImage& image = it->second.Image;
  Blit(APainter, world, whole.toPoint() + it->second.Offset,
       FTints.empty() ? image : TintedPicture(image));
}

TRenderCache::TPreparedText TRenderCache::PrepareText(
    const QPainter& APainter, const TTextKey& AKey, const QFont& AFont,
    const TTextShadow& AShadow) {
  const QTransform t = APainter.deviceTransform();
  const QPointF frac(AKey.FX / 64.0, AKey.FY / 64.0);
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
  q.setRenderHints(APainter.renderHints());
  q.translate(frac - QPointF(box.topLeft()));
  q.setTransform(scale, true);
  q.setFont(AFont);
  if (AShadow.Color != 0) {
    q.setPen(QColor::fromRgba(AShadow.Color));
    q.drawText(AShadow.Offset, AKey.Text);
  }
  q.setPen(QColor::fromRgba(AKey.Color));
  q.drawText(QPointF(0, 0), AKey.Text);
  q.end();
  p.Image.setDevicePixelRatio(PixelRatio(APainter));
  p.Offset = box.topLeft();
  return p;
}

namespace {

// X times AAlpha / 255, per channel, rounded as Qt's raster fills do.
QRgb ByteMul(QRgb X, std::uint32_t AAlpha) {
  std::uint32_t rb = (X & 0x00FF00FFu) * AAlpha;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu) + 0x00800080u) >> 8) & 0x00FF00FFu;
  std::uint32_t ag = ((X >> 8) & 0x00FF00FFu) * AAlpha;
  ag = (ag + ((ag >> 8) & 0x00FF00FFu) + 0x00800080u) & 0xFF00FF00u;
  return rb | ag;
}

// ATint premultiplied as Qt's solid fills take it: at 16 bits a channel.
QRgb FillColor(QRgb ATint) {
  return QColor::fromRgba(ATint).rgba64().premultiplied().toArgb32();
}

// The premultiplied colour AColor laid over APixel as Qt's source-over
// blend lays it, to the bit.
void BlendPixel(QRgb& APixel, QRgb AColor) {
  APixel = AColor + ByteMul(APixel, 255 - qAlpha(AColor));
}

// The colour solid fills of AFills (premultiplied, see FillColor), one
// after the other, leave over the opaque colour ABelow.
QRgb Tinted(QRgb ABelow, std::span<const QRgb> AFills) {
  for (const QRgb fill : AFills) BlendPixel(ABelow, fill);
  return ABelow;
}

// Pixel AP of a premultiplied picture with the premultiplied tint AC laid
// over it so that the picture drawn over any colour gives what the tint
// over both would: the tint in proportion to the pixel's alpha, AKeep
// (255 - the tint's alpha) of the pixel. Each channel is rounded once; the
// alpha stays.
QRgb TintPixel(QRgb AP, QRgb AC, std::uint32_t AKeep) {
  const std::uint32_t a = qAlpha(AP);
  std::uint32_t rb = (AC & 0x00FF00FFu) * a + (AP & 0x00FF00FFu) * AKeep;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu) + 0x00800080u) >> 8) & 0x00FF00FFu;
  std::uint32_t ag = ((AC >> 8) & 0x00FF00FFu) * a +
                     ((AP >> 8) & 0x00FF00FFu) * AKeep;
  ag = (ag + ((ag >> 8) & 0x00FF00FFu) + 0x00800080u) & 0xFF00FF00u;
  return rb | ag;
}

#ifdef __SSE2__
// Each 16-bit lane of AV (at most 255 * 255) divided by 255, rounded as
// ByteMul rounds.
__m128i DivideBy255(__m128i AV) {
  const __m128i half = _mm_set1_epi16(0x80);
  return _mm_srli_epi16(
      _mm_add_epi16(_mm_add_epi16(AV, _mm_srli_epi16(AV, 8)), half), 8);
}
#endif

// TintPixel over ACount pixels from ASource to ATarget (which may be the
// same), four at a time where SSE2 is there: a flash tints every sprite
// picture anew in each frame.
void TintRow(const QRgb* ASource, QRgb* ATarget, int ACount, QRgb AC) {
  const std::uint32_t keep = 255 - qAlpha(AC);
  int i = 0;
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128();
  const __m128i tint = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(AC)), zero);
  const __m128i keeps = _mm_set1_epi16(static_cast<short>(keep));
  const auto channels = [&](__m128i APixels) {  // two pixels, 16 bits a channel
    __m128i alpha = _mm_shufflelo_epi16(APixels, 0xFF);
    alpha = _mm_shufflehi_epi16(alpha, 0xFF);
    return DivideBy255(_mm_add_epi16(_mm_mullo_epi16(tint, alpha),
                                     _mm_mullo_epi16(APixels, keeps)));
  };
  for (; i + 4 <= ACount; i += 4) {
    const __m128i p =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(ASource + i));
    // Empty pixels stay empty, and sprites have many.
    const bool empty = _mm_movemask_epi8(_mm_cmpeq_epi32(p, zero)) == 0xFFFF;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(ATarget + i),
                     empty ? zero
                           : _mm_packus_epi16(channels(_mm_unpacklo_epi8(p, zero)),
                                              channels(_mm_unpackhi_epi8(p, zero))));
  }
#endif
  for (; i < ACount; ++i) ATarget[i] = TintPixel(ASource[i], AC, keep);
}

// BlendPixel over ACount pixels, four at a time where SSE2 is there.
void BlendRun(QRgb* ALine, int ACount, QRgb AColor) {
  int i = 0;
#ifdef __SSE2__
  const std::uint32_t keep = 255 - qAlpha(AColor);
  const __m128i zero = _mm_setzero_si128();
  const __m128i color = _mm_set1_epi32(static_cast<int>(AColor));
  const __m128i keeps = _mm_set1_epi16(static_cast<short>(keep));
  for (; i + 4 <= ACount; i += 4) {
    auto* at = reinterpret_cast<__m128i*>(ALine + i);
    const __m128i p = _mm_loadu_si128(at);
    const __m128i low =
        DivideBy255(_mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), keeps));
    const __m128i high =
        DivideBy255(_mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), keeps));
    // No channel carries: a premultiplied channel is at most the alpha.
    _mm_storeu_si128(at, _mm_add_epi8(_mm_packus_epi16(low, high), color));
  }
#endif
  for (; i < ACount; ++i) BlendPixel(ALine[i], AColor);
}

}  // namespace

void TRenderCache::SetTints(std::span<const QRgb> ATints) {
  FTints.assign(ATints.begin(), ATints.end());
  FTintFills.clear();
  for (const QRgb tint : FTints) FTintFills.push_back(FillColor(tint));
}

QRgb TRenderCache::TintedColor(QRgb AColor) const {
  return (Tinted(AColor | 0xFF000000u, FTintFills) & 0x00FFFFFFu) |
         (AColor & 0xFF000000u);
}

const QImage& TRenderCache::TintedPicture(const QImage& APicture) {
  if (FTintedFor != FTints) {
    ++FTintGeneration;  // the copies are stale; their memory is reused
    FTintedFor = FTints;
  }
  TTintedCopy& copy = FTinted[&APicture];
  if (copy.Generation == FTintGeneration && !copy.Image.isNull())
    return copy.Image;
  if (copy.Image.size() != APicture.size())
    copy.Image = QImage(APicture.size(), QImage::Format_ARGB32_Premultiplied);
  copy.Image.setDevicePixelRatio(APicture.devicePixelRatio());
  copy.Generation = FTintGeneration;
  for (int y = 0; y < APicture.height() && !copy.Image.isNull(); ++y) {
    const auto* source = reinterpret_cast<const QRgb*>(APicture.constScanLine(y));
    auto* target = reinterpret_cast<QRgb*>(copy.Image.scanLine(y));
    for (const QRgb fill : FTintFills) {
      TintRow(source, target, APicture.width(), fill);
      source = target;
    }
  }
  return copy.Image;
}

bool TRenderCache::CanTintGradient(const QPainter& APainter,
                                   const QLinearGradient& AGradient) {
  const QTransform t = APainter.deviceTransform();
  const bool opaque = std::ranges::all_of(
      AGradient.stops(),
      [](const QGradientStop& AStop) { return AStop.second.alpha() == 255; });
  return t.type() <= QTransform::TxScale && t.m11() > 0 && t.m22() > 0 &&
         opaque && AGradient.start().x() == AGradient.finalStop().x() &&
         AGradient.coordinateMode() == QGradient::LogicalMode &&
         !APainter.testRenderHint(QPainter::Antialiasing) &&
         APainter.compositionMode() == QPainter::CompositionMode_SourceOver &&
         APainter.opacity() == 1;
}

const std::vector<QRgb>& TRenderCache::GradientRows(
    const QPainter& APainter, const QRectF& ARect,
    const QLinearGradient& AGradient) {
  const QTransform t = APainter.deviceTransform();
  const int height = static_cast<int>(
      std::ceil(APainter.device()->height() * PixelRatio(APainter)));
  TGradientRows& g = FGradientRows;
  if (g.Gradient == AGradient && g.Rect == ARect && g.Transform == t &&
      g.Height == height)
    return g.Rows;
  // Drawn by Qt into a column one pixel wide: a vertical gradient and the
  // rows a rectangle reaches do not depend on the column, so a whole shift
  // brings one inside the rectangle to x = 0.
  QImage column(1, std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
  column.fill(Qt::transparent);
  QPainter q(&column);
  q.setRenderHint(QPainter::Antialiasing, false);
  const double inside = std::floor(t.mapRect(ARect).center().x());
  q.setWorldTransform(t * QTransform::fromTranslate(-inside, 0));
  q.fillRect(ARect, QBrush(AGradient));
  q.end();
  g = {AGradient, ARect, t, height, std::vector<QRgb>(height)};
  for (int y = 0; y < height; ++y)
    g.Rows[y] = reinterpret_cast<const QRgb*>(column.constScanLine(y))[0];
  return g.Rows;
}

void TRenderCache::FillTintedGradient(QPainter& APainter, const QRectF& ARect,
                                      const QLinearGradient& AGradient) {
  const std::vector<QRgb>& rows = GradientRows(APainter, ARect, AGradient);
  const QTransform t = APainter.deviceTransform();
  const int count = static_cast<int>(rows.size());
  // Runs of rows of one colour, filled in painter units whose edges map to
  // whole device rows: the fill's columns are the gradient's.
  for (int y = 0, end = 0; y < count; y = end) {
    for (end = y + 1; end < count && rows[end] == rows[y];) ++end;
    if (qAlpha(rows[y]) == 0) continue;
    APainter.fillRect(QRectF(ARect.left(), (y - t.dy()) / t.m22(),
                             ARect.width(), (end - y) / t.m22()),
                      QColor::fromRgb(Tinted(rows[y], FTintFills)));
  }
}

namespace {

constexpr int RingStripRows = 16;

// How far inside its sure bands a pixel must lie to be filled without
// working it out: a hair's breadth against rounding.
constexpr double RingMargin = 1.0 / 1024;

// How much of a pixel whose centre lies ADistance from a circle's centre is
// inside the circle of radius ARadius: a box filter one pixel wide across
// the edge.
double Inside(double ADistance, double ARadius) {
  return std::clamp(ARadius - ADistance + 0.5, 0.0, 1.0);
}

// APremultiplied scaled by ACoverage (0 .. 1).
std::uint32_t Covered(std::uint32_t APremultiplied, double ACoverage) {
  const auto k = static_cast<std::uint32_t>(ACoverage * 256 + 0.5);
  const std::uint32_t rb = ((APremultiplied & 0x00FF00FFu) * k >> 8) & 0x00FF00FFu;
  const std::uint32_t ag = ((APremultiplied >> 8 & 0x00FF00FFu) * k) & 0xFF00FF00u;
  return rb | ag;
}

// A ring in device pixels, and the squared distances from its centre
// beyond which a pixel is surely empty or surely full.
struct TRing {
  double CX, CY;        // centre
  double Outer, Inner;  // radii
  QRgb Color;           // premultiplied
  double EmptyOut, FullOut, FullIn, EmptyIn;

  TRing(double ACX, double ACY, double AOuter, double AInner, QRgb AColor)
      : CX(ACX), CY(ACY), Outer(AOuter), Inner(AInner), Color(AColor),
        EmptyOut(std::pow(AOuter + 0.5, 2)),
        FullOut(std::pow(std::max(0.0, AOuter - 0.5), 2)),
        FullIn(std::pow(AInner + 0.5, 2)),
        EmptyIn(AInner > 0.5 ? std::pow(AInner - 0.5, 2) : -1.0) {}
};

// Without tests for the sure cases: away from the edges the coverage is
// 1 or 0 all the same, and branches that flip at every edge cost more.
QRgb RingPixel(const TRing& R, double ADx, double ADy) {
  const double d = std::sqrt(ADx * ADx + ADy * ADy);
  return Covered(R.Color, Inside(d, R.Outer) - Inside(d, R.Inner));
}

// Half the chord that a circle of squared radius AR2 cuts from a row ADy
// from its centre; -1 when the row misses it.
double HalfChord(double AR2, double ADy) {
  return AR2 > ADy * ADy ? std::sqrt(AR2 - ADy * ADy) : -1;
}

// One row of the ring, ADy below its centre, over AWidth pixels from
// column ALeft: hands each run of full pixels and each pixel at an edge
// to APaint(column, count, premultiplied colour), columns counted from
// ALeft; empty pixels are left out. Pixels inside the sure bands are full
// or empty; the others are worked out one by one, by the same rule, so
// the row is that of working out every pixel.
template <typename TPaint>
void RingRow(int ALeft, int AWidth, double ADy, const TRing& R,
             TPaint&& APaint) {
  const double reach = HalfChord(R.EmptyOut, ADy);
  if (reach < 0) return;
  const double hole = HalfChord(R.EmptyIn, ADy);
  const double fullOut = HalfChord(R.FullOut, ADy);
  const double fullIn = std::max(HalfChord(R.FullIn, ADy), 0.0);
  const double cx = R.CX - ALeft - 0.5;  // column of the centre
  const auto from = [cx](double AX) {
    return static_cast<int>(std::ceil(cx + AX + RingMargin));
  };
  const auto to = [cx](double AX) {
    return static_cast<int>(std::floor(cx + AX - RingMargin));
  };
  struct TRun {
    int From, To;
    QRgb Color;
  };
  const TRun runs[] = {{from(-fullOut), to(-fullIn), R.Color},
                       {from(-hole), to(hole), 0},
                       {from(fullIn), to(fullOut), R.Color}};
  int col = std::max(0, from(-reach));
  const int last = std::min(AWidth - 1, to(reach));
  const auto exact = [&](int AEnd) {
    for (; col < AEnd; ++col)
      if (const QRgb p = RingPixel(R, ALeft + col + 0.5 - R.CX, ADy); p != 0)
        APaint(col, 1, p);
  };
  for (const TRun& run : runs) {
    const int first = std::max(run.From, col), end = std::min(run.To, last);
    if (first > end) continue;
    exact(first);
    if (run.Color != 0) APaint(first, end + 1 - first, run.Color);
    col = end + 1;
  }
  exact(last + 1);
}

// Distance of the pixel row nearest to (AFarthest: farthest from) ACentre
// among the rows ATop .. ABottom - 1, measured between pixel centres.
double RowDistance(double ACentre, int ATop, int ABottom, bool AFarthest) {
  const double top = ATop + 0.5 - ACentre, bottom = ABottom - 0.5 - ACentre;
  if (AFarthest) return std::max(std::abs(top), std::abs(bottom));
  if (top <= 0 && bottom >= 0) return 0;
  return std::min(std::abs(top), std::abs(bottom));
}

// The columns of rows ATop .. ABottom - 1 that the ring may cover, on its
// left (ALeft) or right side of the centre; where no row of the strip
// reaches the hole, one side takes all of it and the other is empty.
QRect RingStripExtent(const TRing& ARing, int ATop, int ABottom, bool ALeft) {
  const double reach =
      HalfChord(ARing.EmptyOut, RowDistance(ARing.CY, ATop, ABottom, false));
  if (reach < 0) return QRect();
  const double hole = std::max(
      HalfChord(ARing.EmptyIn, RowDistance(ARing.CY, ATop, ABottom, true)), 0.0);
  if (hole < 1 && !ALeft) return QRect();
  const double from = ALeft ? ARing.CX - reach : ARing.CX + hole;
  const double to = ALeft && hole >= 1 ? ARing.CX - hole : ARing.CX + reach;
  const int x0 = static_cast<int>(std::floor(from));
  const int x1 = static_cast<int>(std::ceil(to));
  return QRect(x0, ATop, x1 - x0, ABottom - ATop);
}

// The image the painter draws into, when the ring may be blended into it
// directly, and the device pixels where it may: those no clip can cut,
// with a pixel's margin inside the painter's clip rectangle, whose edges
// Qt rounds. Empty where Qt must blend.
QRect DirectArea(const QPainter& APainter, QImage*& AImage) {
  AImage = nullptr;
  QPaintEngine* engine = APainter.paintEngine();
  if (engine == nullptr || engine->type() != QPaintEngine::Raster ||
      engine->paintDevice() == nullptr ||
      engine->paintDevice()->devType() != QInternal::Image ||
      APainter.compositionMode() != QPainter::CompositionMode_SourceOver ||
      APainter.opacity() != 1)
    return {};
  auto* image = static_cast<QImage*>(engine->paintDevice());
  if (image->format() != QImage::Format_RGB32 &&
      image->format() != QImage::Format_ARGB32_Premultiplied)
    return {};
  QRect area = image->rect();
  const QRegion system = engine->systemClip();  // a widget's exposed part
  if (!system.isEmpty()) {
    if (system.rectCount() != 1) return {};
    area &= system.boundingRect();
  }
  if (APainter.hasClipping()) {
    if (APainter.clipRegion().rectCount() != 1) return {};
    const QRectF clip =
        APainter.deviceTransform().mapRect(APainter.clipBoundingRect());
    area &= QRect(QPoint(static_cast<int>(std::ceil(clip.left())) + 1,
                         static_cast<int>(std::ceil(clip.top())) + 1),
                  QPoint(static_cast<int>(std::floor(clip.right())) - 2,
                         static_cast<int>(std::floor(clip.bottom())) - 2));
  }
  AImage = image;
  return area;
}

// ARing blended into AImage over ARect, row by row; strips of rows where
// it has no pixel in ARect (all in its hole, or beyond) are passed over.
void BlendRing(QImage& AImage, const TRing& ARing, const QRect& ARect) {
  // The ring moves little from one row to the next: asking for the pixels
  // a few rows below while blending these hides most of the wait for them.
  constexpr int Ahead = 4;
  const auto stride = AImage.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
  for (int top = ARect.top(); top <= ARect.bottom(); top += RingStripRows) {
    const int bottom = std::min(top + RingStripRows, ARect.bottom() + 1);
    if (!RingStripExtent(ARing, top, bottom, true).intersects(ARect) &&
        !RingStripExtent(ARing, top, bottom, false).intersects(ARect))
      continue;
    for (int y = top; y < bottom; ++y) {
      // The buffer the painter draws into: scanLine() would detach a
      // shared image from it.
      QRgb* line = reinterpret_cast<QRgb*>(const_cast<uchar*>(
                       AImage.constScanLine(y))) + ARect.left();
      const qsizetype ahead = y + Ahead <= ARect.bottom() ? Ahead * stride : 0;
      RingRow(ARect.left(), ARect.width(), y + 0.5 - ARing.CY, ARing,
              [line, ahead](int ACol, int ACount, QRgb AColor) {
                __builtin_prefetch(line + ACol + ahead, 1);
                if (ACount == 1)  // an edge pixel: no call for it
                  BlendPixel(line[ACol], AColor);
                else
                  BlendRun(line + ACol, ACount, AColor);
              });
    }
  }
}

// ARing over ARect (device px), through the painter, which clips: drawn
// into AScratch a strip of rows at a time, only where the ring is.
// AToPainter maps device pixels to the painter's units.
void FillRingThroughPainter(QPainter& APainter, QImage& AScratch,
                            const QTransform& AToPainter, const TRing& ARing,
                            const QRect& ARect) {
  for (int top = ARect.top(); top <= ARect.bottom(); top += RingStripRows) {
    const int bottom = std::min(top + RingStripRows, ARect.bottom() + 1);
    for (const bool left : {true, false}) {
      const QRect strip =
          RingStripExtent(ARing, top, bottom, left).intersected(ARect);
      if (strip.isEmpty()) continue;
      if (AScratch.width() < strip.width() || AScratch.height() < RingStripRows)
        AScratch = QImage(std::max(AScratch.width(), strip.width()),
                          RingStripRows, QImage::Format_ARGB32_Premultiplied);
      if (AScratch.isNull()) return;
      for (int row = 0; row < strip.height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(AScratch.scanLine(row));
        std::fill_n(line, strip.width(), 0u);
        RingRow(strip.left(), strip.width(),
                strip.top() + row + 0.5 - ARing.CY, ARing,
                [line](int ACol, int ACount, QRgb AColor) {
                  std::fill_n(line + ACol, ACount, AColor);
                });
      }
      APainter.drawImage(AToPainter.mapRect(QRectF(strip)), AScratch,
                         QRectF(QPointF(0, 0), QSizeF(strip.size())));
    }
  }
}

// ABox without its part AInner: up to four rectangles around it.
std::vector<QRect> Around(const QRect& ABox, const QRect& AInner) {
  if (AInner.isEmpty()) return {ABox};
  std::vector<QRect> parts{
      QRect(QPoint(ABox.left(), ABox.top()),
            QPoint(ABox.right(), AInner.top() - 1)),
      QRect(QPoint(ABox.left(), AInner.bottom() + 1),
            QPoint(ABox.right(), ABox.bottom())),
      QRect(QPoint(ABox.left(), AInner.top()),
            QPoint(AInner.left() - 1, AInner.bottom())),
      QRect(QPoint(AInner.right() + 1, AInner.top()),
            QPoint(ABox.right(), AInner.bottom()))};
  std::erase_if(parts, [](const QRect& APart) { return APart.isEmpty(); });
  return parts;
}

}  // namespace

void TRenderCache::FillRing(QPainter& APainter, const QPointF& ACentre,
                            qreal ARadius, qreal AWidth, QRgb AColor) {
  const QTransform t = APainter.deviceTransform();
  const qreal ratio = PixelRatio(APainter);
  if (t.type() > QTransform::TxScale || t.m11() != t.m22() || t.m11() <= 0) {
    QPainterPath ring;  // a rotated or stretched ring: Qt's own way
    ring.setFillRule(Qt::OddEvenFill);
    ring.addEllipse(ACentre, ARadius + AWidth / 2, ARadius + AWidth / 2);
    ring.addEllipse(ACentre, ARadius - AWidth / 2, ARadius - AWidth / 2);
    APainter.fillPath(ring, QColor::fromRgba(AColor));
    return;
  }
  const QPointF c = t.map(ACentre);
  const TRing ring(c.x(), c.y(), (ARadius + AWidth / 2) * t.m11(),
                   std::max(0.0, (ARadius - AWidth / 2) * t.m11()),
                   qPremultiply(AColor));
  QRectF area(0, 0, APainter.device()->width() * ratio,
              APainter.device()->height() * ratio);
  if (APainter.hasClipping()) area &= t.mapRect(APainter.clipBoundingRect());
  const double reach = ring.Outer + 1;
  const QRect box = QRectF(c.x() - reach, c.y() - reach, 2 * reach, 2 * reach)
                        .intersected(area)
                        .toAlignedRect();
  if (box.isEmpty()) return;
  // Straight into the image where no clip can cut: a blend through Qt
  // costs a call and a pass over a scratch picture per strip.
  QImage* image = nullptr;
  const QRect direct = DirectArea(APainter, image).intersected(box);
  if (!direct.isEmpty()) BlendRing(*image, ring, direct);
  const QTransform world = APainter.worldTransform();
  APainter.setWorldTransform(QTransform());
  const QTransform toPainter = APainter.deviceTransform().inverted();
  for (const QRect& part : Around(box, direct))
    FillRingThroughPainter(APainter, FScratch, toPainter, ring, part);
  APainter.setWorldTransform(world);
}

}  // namespace kometora
