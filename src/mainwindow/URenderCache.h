// Drawing support for the window: pictures and texts made ready at the
// device size at which the window draws them, and the translucent fills
// its frames need.
//
// Scaling a sprite with smooth filtering at draw time costs far more than a
// frame interval at full HD, so each picture is scaled once per device scale
// and kept; a frame then blits it 1:1 with the painter's transform reduced to
// a translation.
#pragma once

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainterPath>
#include <QString>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "UAssets.h"
#include "UGame.h"

class QPainter;

namespace kometora {

// A Qt image over an asset picture, sharing its pixels (no copy). Valid as
// long as AImage lives.
QImage ToQImage(const TImage& AImage);

// A copy of a text in another colour, moved by Offset, under the text.
struct TTextShadow {
  QRgb Color = 0;  // ARGB; 0 for none
  QPointF Offset;
};

class TRenderCache {
 public:
  // Forgets everything when the room-to-device scale changed (a new window
  // size): the pictures of the old scale will not be drawn again.
  void SetScale(double AScale);
  // Forgets everything, e.g. after the assets were loaded anew.
  void Clear();

  // Draws frame AFrame of ASprite with its origin at room point (AX, AY),
  // scaled by (ASX, ASY) about the origin (negative mirrors), under the
  // painter's current room-to-device transform. Draws nothing when the
  // frame is missing. Returns whether it drew.
  bool DrawSprite(QPainter& APainter, const TAssets& AAssets,
                  TSpriteId ASprite, int AFrame, float AX, float AY,
                  float ASX, float ASY);

  // Draws a whole picture into the room rectangle ARect. Meant for pictures
  // that stand still (background tiles, logo): the prepared copy carries
  // the sub-pixel position, so it matches scaled drawing exactly.
  void DrawPicture(QPainter& APainter, const TImage& AImage,
                   const QRectF& ARect);

  // Whether Qt would draw glyphs of AFont under the painter's transform as
  // outlines, uncached: it does so from 64 device pixels up, at a cost of
  // milliseconds per line.
  static bool LargeText(const QPainter& APainter, const QFont& AFont);
  // Draws AText with its baseline origin at ABaseline (painter units) from
  // a prepared picture of it. Meant for large texts that stand still (end
  // screen, pause): the picture carries the sub-pixel position. A shadow
  // (offset in painter units) comes in the same picture: one blit fewer.
  void DrawText(QPainter& APainter, const QString& AText, const QFont& AFont,
                QRgb AColor, const QPointF& ABaseline,
                const TTextShadow& AShadow = {});

  // Fills the ring between the circles of radius ARadius -/+ AWidth / 2
  // about ACentre (painter units) with AColor, whose alpha counts, anti-
  // aliased. Qt rasterizes a large ring and blends it span by span at
  // several times the cost of a whole clear; here the ring's coverage is
  // worked out in device pixels, row by row, only where the ring is, and
  // blended straight into the painter's image where no clip can cut it,
  // elsewhere by the painter a strip of rows at a time.
  void FillRing(QPainter& APainter, const QPointF& ACentre, qreal ARadius,
                qreal AWidth, QRgb AColor);

  // Tints: translucent colours (ARGB) laid over what is drawn, one after
  // the other, as fills of the whole room would lay them over the finished
  // picture. Such a fill costs several clears of the screen; instead, while
  // tints are set, the sprites are drawn from tinted copies of their
  // pictures, and so are the texts DrawText draws; FillTintedGradient
  // tints each row's colour once, and texts drawn otherwise take their
  // colour from TintedColor.
  void SetTints(std::span<const QRgb> ATints);
  // AColor (ARGB) with the tints laid over its colour; its alpha stays.
  QRgb TintedColor(QRgb AColor) const;

  // Whether FillTintedGradient can fill with AGradient under the painter's
  // transform: a vertical gradient of opaque colours, no rotation.
  static bool CanTintGradient(const QPainter& APainter,
                              const QLinearGradient& AGradient);
  // Fills ARect (painter units) as fillRect(ARect, AGradient) does with
  // anti-aliasing off, with the tints laid over it.
  void FillTintedGradient(QPainter& APainter, const QRectF& ARect,
                          const QLinearGradient& AGradient);

  // Number of prepared pictures (for tests and the benchmark).
  std::size_t Count() const {
    return FSprites.size() + FPictures.size() + FTexts.size() +
           FTinted.size();
  }
  // Memory held by the prepared pictures and FillRing's strips, in bytes.
  std::size_t Bytes() const;

 private:
  struct TSpriteKey {
    int Sprite, Frame;
    std::int32_t SX, SY;  // device scale per sprite pixel, in 1/4096
    std::int32_t Ratio;   // device pixel ratio, in 1/64
    bool operator==(const TSpriteKey&) const = default;
  };
  struct TPictureKey {
    const TImage* Image;
    std::int32_t W, H;      // device size, in 1/64 px
    std::int32_t FX, FY;    // sub-pixel position, in 1/64 px
    std::int32_t Ratio;     // device pixel ratio, in 1/64
    bool operator==(const TPictureKey&) const = default;
  };
  struct TTextKey {
    QString Text;
    QString Font;          // QFont::key()
    QRgb Color;
    QRgb ShadowColor;
    std::int32_t ShadowX, ShadowY;  // the shadow's offset, in 1/64 px
    std::int32_t SX, SY;   // device pixels per painter unit, in 1/4096
    std::int32_t FX, FY;   // sub-pixel position of the baseline origin, 1/64 px
    std::int32_t Ratio;    // device pixel ratio, in 1/64
    bool operator==(const TTextKey&) const = default;
  };
  struct TPreparedText {
    QImage Image;
    QPoint Offset;  // top-left corner relative to the origin's whole pixel
  };
  TPreparedText PrepareText(const QPainter& APainter, const TTextKey& AKey,
                            const QFont& AFont, const TTextShadow& AShadow);
  struct THash {
    std::size_t operator()(const TSpriteKey& K) const;
    std::size_t operator()(const TPictureKey& K) const;
    std::size_t operator()(const TTextKey& K) const;
  };
  struct TPrepared {
    QImage Image;     // device size
    QPointF Offset;   // top-left corner relative to the origin, device px
  };

  const TPrepared* PrepareSprite(const TAssets& AAssets, TSpriteId ASprite,
                                 int AFrame, double ADSX, double ADSY,
                                 qreal ARatio);
  static void Blit(QPainter& APainter, const QTransform& AWorld,
                   const QPoint& AAt, const QImage& AImage);
  static qreal PixelRatio(const QPainter& APainter);
  static void DrawScaled(QPainter& APainter, const QImage& AImage,
                         const QRectF& ATarget);
  // APicture, one of the prepared ones, with the tints laid over it, made
  // once per tints.
  const QImage& TintedPicture(const QImage& APicture);
  // The gradient's colour in each device row that fillRect(ARect,
  // AGradient) reaches, transparent in the others; kept for the next frame.
  const std::vector<QRgb>& GradientRows(const QPainter& APainter,
                                        const QRectF& ARect,
                                        const QLinearGradient& AGradient);
  double FScale = 0;
  std::unordered_map<TSpriteKey, TPrepared, THash> FSprites;
  std::unordered_map<TPictureKey, QImage, THash> FPictures;
  std::unordered_map<TTextKey, TPreparedText, THash> FTexts;
  QImage FScratch;  // the strips FillRing hands the painter, grown as needed
  struct TGradientRows {
    QLinearGradient Gradient;
    QRectF Rect;
    QTransform Transform;
    int Height = 0;
    std::vector<QRgb> Rows;
  } FGradientRows;
  std::vector<QRgb> FTints;
  std::vector<QRgb> FTintFills;  // the same, premultiplied as fills take them
  struct TTintedCopy {
    QImage Image;
    int Generation = 0;  // up to date while FTintGeneration is the same
  };
  std::vector<QRgb> FTintedFor;  // the tints of the current generation
  int FTintGeneration = 0;
  std::unordered_map<const QImage*, TTintedCopy> FTinted;
};

}  // namespace kometora
