// The sky under tints: a vertical gradient filled with the tints laid over
// it, one fill per run of rows of one colour, where filling the gradient
// and then each tint over it would cost several clears of the screen.
#pragma once

#include <QImage>
#include <QLinearGradient>
#include <QRectF>
#include <QTransform>

class QPainter;

namespace kometora {

class TTints;

class TTintedGradient {
 public:
  // Whether Fill can fill with AGradient under the painter's transform: a
  // vertical gradient of opaque colours, no rotation.
  static bool CanFill(const QPainter& APainter, const QLinearGradient& AGradient);
  // Fills ARect (painter units) as fillRect(ARect, AGradient) does with
  // anti-aliasing off, with ATints laid over it.
  void Fill(QPainter& APainter, const QRectF& ARect,
            const QLinearGradient& AGradient, const TTints& ATints);

 private:
  // The gradient's colour in each device row that fillRect(ARect,
  // AGradient) reaches, transparent in the others; kept for the next frame.
  const QImage& Column(const QPainter& APainter, const QRectF& ARect,
                       const QLinearGradient& AGradient);
  QLinearGradient FGradient;
  QRectF FRect;
  QTransform FTransform;
  QImage FColumn;  // one pixel wide, a row per device row
};

}  // namespace kometora
