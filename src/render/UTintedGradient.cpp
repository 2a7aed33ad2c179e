#include "render/UTintedGradient.h"

#include <QColor>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "render/UDevicePixels.h"
#include "render/UTints.h"

namespace kometora {

bool TTintedGradient::CanFill(const QPainter& APainter,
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

const QImage& TTintedGradient::Column(const QPainter& APainter,
                                      const QRectF& ARect,
                                      const QLinearGradient& AGradient) {
  const QTransform t = APainter.deviceTransform();
  const int height = std::max(
      1, static_cast<int>(std::ceil(DeviceArea(APainter).height())));
  if (FGradient == AGradient && FRect == ARect && FTransform == t &&
      FColumn.height() == height)
    return FColumn;
  // Drawn by Qt into a column one pixel wide: a vertical gradient and the
  // rows a rectangle reaches do not depend on the column, so a whole shift
  // brings one inside the rectangle to x = 0.
  FColumn = QImage(1, height, QImage::Format_ARGB32_Premultiplied);
  FColumn.fill(Qt::transparent);
  QPainter q(&FColumn);
  q.setRenderHint(QPainter::Antialiasing, false);
  const double inside = std::floor(t.mapRect(ARect).center().x());
  q.setWorldTransform(t * QTransform::fromTranslate(-inside, 0));
  q.fillRect(ARect, QBrush(AGradient));
  q.end();
  FGradient = AGradient;
  FRect = ARect;
  FTransform = t;
  return FColumn;
}

void TTintedGradient::Fill(QPainter& APainter, const QRectF& ARect,
                           const QLinearGradient& AGradient,
                           const TTints& ATints) {
  const QImage& column = Column(APainter, ARect, AGradient);
  const QTransform t = APainter.deviceTransform();
  const auto row = [&column](int AY) {
    return reinterpret_cast<const QRgb*>(column.constScanLine(AY))[0];
  };
  // Runs of rows of one colour, filled in painter units whose edges map to
  // whole device rows: the fill's columns are the gradient's.
  for (int y = 0, end = 0; y < column.height(); y = end) {
    for (end = y + 1; end < column.height() && row(end) == row(y);) ++end;
    if (qAlpha(row(y)) == 0) continue;
    APainter.fillRect(QRectF(ARect.left(), (y - t.dy()) / t.m22(),
                             ARect.width(), (end - y) / t.m22()),
                      QColor::fromRgb(ATints.Color(row(y))));
  }
}

}  // namespace kometora
