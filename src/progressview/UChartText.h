// Texts of the course's charts: fonts in pixels that shrink until a text
// fits its box, never below the smallest size a therapist can still read.
#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace kometora {

// The smallest text, in pixels of the device drawn on.
inline constexpr int MinChartPixels = 9;

QFont ChartFont(double APixels, bool ABold = false);
// AFont, made smaller until AText fits AWidth on one line.
QFont FitWidth(const QFont& AFont, double AWidth, const QString& AText);
// The height AText needs wrapped at blanks to AWidth.
double WrappedHeight(const QFont& AFont, double AWidth, const QString& AText);
// The pixel size of AFont (fonts here are always sized in pixels).
double Pixels(const QFont& AFont);

}  // namespace kometora
