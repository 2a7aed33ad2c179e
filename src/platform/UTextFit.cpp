#include "platform/UTextFit.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

#include "platform/UUiFont.h"

namespace kometora {

// Rounds down, then clamps: 8.7 pixels gives 8, which is raised to 9.
QFont TextFont(double APixels, bool ABold) {
  return UiFont(std::max(MinTextPixels, int(std::floor(APixels))), ABold);
}

// Makes the pixel-sized fonts and measures text with them; FitWidth shrinks a font through
// ShrinkUntil until its one-line advance fits the width.
QFont FitWidth(const QFont& AFont, double AWidth, const QString& AText) {
  return ShrinkUntil(AFont, [&](const QFont& AFit) {
    return QFontMetricsF(AFit).horizontalAdvance(AText) <= AWidth;
  });
}

double WrappedHeight(const QFont& AFont, double AWidth, const QString& AText) {
  // The 1e6-tall box lets only the width wrap; a width held at 1 or more still measures zero or
  // negative widths.
  return QFontMetricsF(AFont)
      .boundingRect(QRectF(0, 0, std::max(1.0, AWidth), 1e6), Qt::TextWordWrap, AText)
      .height();
}

double Pixels(const QFont& AFont) { return AFont.pixelSize(); }

}  // namespace kometora
