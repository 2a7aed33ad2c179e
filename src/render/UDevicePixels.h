// What the drawing asks of the paint device in device pixels: how many there
// are per painter pixel, the device's whole area, a font's size in pixels,
// and the parts of a rectangle around an inner one.
#pragma once

#include <QRect>
#include <QRectF>

#include <vector>

class QFont;
class QPainter;

namespace kometora {

// Device pixels per painter pixel; 1 without a device.
qreal DevicePixelRatio(const QPainter& APainter);
// The device's area in device pixels; empty without a device.
QRectF DeviceArea(const QPainter& APainter);
// A font's size in pixels; sizes in points count 96/72 pixels a point,
// whatever the screen's dpi.
double FontPixels(const QFont& AFont);
// ABox without its part AInner (which lies inside it or is empty): up to
// four rectangles, above, below, left and right of it.
std::vector<QRect> RectsAround(const QRect& ABox, const QRect& AInner);

}  // namespace kometora
