// The blast ring: a circle's outline of some width, filled anti-aliased.
#pragma once

#include <QPointF>
#include <QRgb>

class QPainter;

namespace kometora {

// Fills the ring between the circles of radius ARadius -/+ AWidth / 2
// about ACentre (painter units) with AColor (ARGB), anti-aliased. Qt
// rasterizes a large ring and blends it span by span at several times the
// cost of a whole clear; here the ring's coverage is worked out in device
// pixels, row by row, only where the ring is, and blended straight into
// the painter's image where no clip can cut it, elsewhere by the painter
// a strip of rows at a time.
void FillRing(QPainter& APainter, const QPointF& ACentre, qreal ARadius,
              qreal AWidth, QRgb AColor);

}  // namespace kometora
