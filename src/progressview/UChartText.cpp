/*
 * Helpers for the charts' fonts, all sized in pixels: making a font, shrinking one a pixel at a
 * time to fit a width, and measuring wrapped text.
 */
#include "progressview/UChartText.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

#include "platform/UUiFont.h"

namespace kometora {

QFont ChartFont(double APixels, bool ABold) {
  // Rounds down but never below MinChartPixels, e.g. 8.7 gives 9.
  return UiFont(std::max(MinChartPixels, int(std::floor(APixels))), ABold);
}

QFont FitWidth(const QFont& AFont, double AWidth, const QString& AText) {
  QFont font = AFont;
  // Stops at MinChartPixels even when the text is still too wide.
  while (font.pixelSize() > MinChartPixels && QFontMetricsF(font).horizontalAdvance(AText) > AWidth)
    font.setPixelSize(font.pixelSize() - 1);
  return font;
}

double WrappedHeight(const QFont& AFont, double AWidth, const QString& AText) {
  return QFontMetricsF(AFont)
      .boundingRect(QRectF(0, 0, std::max(1.0, AWidth), 1e6), Qt::TextWordWrap, AText)
      .height();
}

double Pixels(const QFont& AFont) { return AFont.pixelSize(); }

}  // namespace kometora
