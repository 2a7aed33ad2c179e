// Texts that must fit their boxes, on the screen and on paper: fonts sized in
// pixels that shrink until a text fits, never below the smallest size a
// therapist can still read. The result page and the course's charts share it.
#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

namespace kometora {

// The smallest text, in pixels of the device drawn on.
inline constexpr int MinTextPixels = 9;

// The program's typeface at APixels (rounded down), never below MinTextPixels.
QFont TextFont(double APixels, bool ABold = false);

// AFont made a pixel smaller at a time until AFits(font) holds, never below
// MinTextPixels (where it stops, fitting or not).
template <typename TFits>
QFont ShrinkUntil(QFont AFont, TFits AFits) {
  while (AFont.pixelSize() > MinTextPixels && !AFits(AFont))
    AFont.setPixelSize(AFont.pixelSize() - 1);
  return AFont;
}

// AFont, made smaller until AText fits AWidth on one line.
QFont FitWidth(const QFont& AFont, double AWidth, const QString& AText);
// The height AText needs wrapped at blanks to AWidth.
double WrappedHeight(const QFont& AFont, double AWidth, const QString& AText);
// The pixel size of AFont (fonts here are always sized in pixels).
double Pixels(const QFont& AFont);

}  // namespace kometora
