// Pictures and texts made ready at the device size at which the window
// draws them, and drawn from there, tinted while tints are set.
//
// Scaling a sprite with smooth filtering at draw time costs far more than a
// frame interval at full HD, so each picture is scaled once per device scale
// and kept; a frame then blits it 1:1 with the painter's transform reduced to
// a translation.
#pragma once

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <cstdint>
#include <span>
#include <unordered_map>

#include "render/UAssetImage.h"
#include "assets/UAssets.h"
#include "game/UGameTables.h"
#include "render/UTintedGradient.h"
#include "render/UTints.h"

class QPainter;

namespace kometora {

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

  // Tints (see TTints) laid over everything drawn until they are set anew:
  // the sprites and the texts DrawText draws come from tinted copies of
  // their pictures, FillTintedGradient tints each row's colour once, and
  // texts drawn otherwise take their colour from TintedColor.
  void SetTints(std::span<const QRgb> ATints) { FTints.Set(ATints); }
  // AColor (ARGB) with the tints laid over its colour; its alpha stays.
  QRgb TintedColor(QRgb AColor) const { return FTints.Color(AColor); }

  // Whether FillTintedGradient can fill with AGradient under the painter's
  // transform: a vertical gradient of opaque colours, no rotation.
  static bool CanTintGradient(const QPainter& APainter,
                              const QLinearGradient& AGradient) {
    return TTintedGradient::CanFill(APainter, AGradient);
  }
  // Fills ARect (painter units) as fillRect(ARect, AGradient) does with
  // anti-aliasing off, with the tints laid over it.
  void FillTintedGradient(QPainter& APainter, const QRectF& ARect,
                          const QLinearGradient& AGradient) {
    FGradient.Fill(APainter, ARect, AGradient, FTints);
  }

  // Number of prepared pictures, tinted copies included (for tests and the
  // benchmark).
  std::size_t Count() const;
  // Memory held by the prepared pictures, in bytes.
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
  struct THash {
    std::size_t operator()(const TSpriteKey& K) const;
    std::size_t operator()(const TPictureKey& K) const;
    std::size_t operator()(const TTextKey& K) const;
  };
  // A prepared picture's copy under the tints, kept with the picture so
  // that it goes when the picture goes.
  struct TTintedCopy {
    QImage Image;
    int Generation = 0;  // up to date while the tints' generation is the same
  };
  struct TPrepared {
    QImage Image;     // device size
    QPointF Offset;   // top-left corner relative to the origin, device px
    TTintedCopy Tinted;
  };
  struct TPreparedText {
    QImage Image;
    QPoint Offset;  // top-left corner relative to the origin's whole pixel
    TTintedCopy Tinted;
  };

  TPrepared* PrepareSprite(const TAssets& AAssets, TSpriteId ASprite,
                           int AFrame, double ADSX, double ADSY, qreal ARatio);
  TPreparedText PrepareText(const QPainter& APainter, const TTextKey& AKey,
                            const QFont& AFont, const TTextShadow& AShadow);
  // AImage, or while tints are set its copy under them, made once per tints.
  const QImage& Look(const QImage& AImage, TTintedCopy& ATinted) const;
  static void Blit(QPainter& APainter, const QTransform& AWorld,
                   const QPoint& AAt, const QImage& AImage);
  static void DrawScaled(QPainter& APainter, const QImage& AImage,
                         const QRectF& ATarget);

  double FScale = 0;
  std::unordered_map<TSpriteKey, TPrepared, THash> FSprites;
  std::unordered_map<TPictureKey, QImage, THash> FPictures;
  std::unordered_map<TTextKey, TPreparedText, THash> FTexts;
  TTints FTints;
  TTintedGradient FGradient;
};

}  // namespace kometora
