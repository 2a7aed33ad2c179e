/*
 * Small helpers that read sizes from a painter's device or from a font, and cut a rectangle around
 * an inner one; none of them keeps state.
 */
#include "render/UDevicePixels.h"

#include <QFont>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

namespace kometora {

qreal DevicePixelRatio(const QPainter& APainter) {
  return APainter.device() ? APainter.device()->devicePixelRatioF() : 1.0;
}

QRectF DeviceArea(const QPainter& APainter) {
  if (!APainter.device()) return {};
  const qreal ratio = DevicePixelRatio(APainter);
  return QRectF(0, 0, APainter.device()->width() * ratio,
                APainter.device()->height() * ratio);
}

double FontPixels(const QFont& AFont) {
  // Pixel sizes win; a 12-point font counts 12 * 96 / 72 = 16 pixels.
  return AFont.pixelSize() > 0 ? AFont.pixelSize()
                               : AFont.pointSizeF() * 96 / 72;
}

std::vector<QRect> RectsAround(const QRect& ABox, const QRect& AInner) {
  if (AInner.isEmpty()) return {ABox};
  // Top and bottom strips span the box's full width, left and right strips only the inner rows, so
  // no pixel falls in two parts.
  std::vector<QRect> parts{
      QRect(QPoint(ABox.left(), ABox.top()),
            QPoint(ABox.right(), AInner.top() - 1)),
      QRect(QPoint(ABox.left(), AInner.bottom() + 1),
            QPoint(ABox.right(), ABox.bottom())),
      QRect(QPoint(ABox.left(), AInner.top()),
            QPoint(AInner.left() - 1, AInner.bottom())),
      QRect(QPoint(AInner.right() + 1, AInner.top()),
            QPoint(ABox.right(), AInner.bottom()))};
  // Strips with no height or width are dropped.
  std::erase_if(parts, [](const QRect& APart) { return APart.isEmpty(); });
  return parts;
}

}  // namespace kometora
