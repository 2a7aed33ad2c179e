#include "render/URingFill.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/UDevicePixels.h"
#include "render/UPixelMath.h"

namespace kometora {

namespace {

constexpr int RingStripRows = 16;

// How far inside its sure bands a pixel must lie to be filled without
// working it out: a hair's breadth against rounding.
constexpr double RingMargin = 1.0 / 1024;

// How much of a pixel whose centre lies ADistance from a circle's centre is
// inside the circle of radius ARadius: a box filter one pixel wide across
// the edge.
double Inside(double ADistance, double ARadius) {
  return std::clamp(ARadius - ADistance + 0.5, 0.0, 1.0);
}

// APremultiplied scaled by ACoverage (0 .. 1).
QRgb Covered(QRgb APremultiplied, double ACoverage) {
  const auto k = static_cast<std::uint32_t>(ACoverage * 256 + 0.5);
  const std::uint32_t rb = ((APremultiplied & 0x00FF00FFu) * k >> 8) & 0x00FF00FFu;
  const std::uint32_t ag = ((APremultiplied >> 8 & 0x00FF00FFu) * k) & 0xFF00FF00u;
  return rb | ag;
}

// A ring in device pixels, and the squared distances from its centre
// beyond which a pixel is surely empty or surely full.
struct TRing {
  double CX, CY;        // centre
  double Outer, Inner;  // radii
  QRgb Color;           // premultiplied
  double EmptyOut, FullOut, FullIn, EmptyIn;

  TRing(double ACX, double ACY, double AOuter, double AInner, QRgb AColor)
      : CX(ACX), CY(ACY), Outer(AOuter), Inner(AInner), Color(AColor),
        EmptyOut(std::pow(AOuter + 0.5, 2)),
        FullOut(std::pow(std::max(0.0, AOuter - 0.5), 2)),
        FullIn(std::pow(AInner + 0.5, 2)),
        EmptyIn(AInner > 0.5 ? std::pow(AInner - 0.5, 2) : -1.0) {}
};

// Without tests for the sure cases: away from the edges the coverage is
// 1 or 0 all the same, and branches that flip at every edge cost more.
QRgb RingPixel(const TRing& R, double ADx, double ADy) {
  const double d = std::sqrt(ADx * ADx + ADy * ADy);
  return Covered(R.Color, Inside(d, R.Outer) - Inside(d, R.Inner));
}

// Half the chord that a circle of squared radius AR2 cuts from a row ADy
// from its centre; -1 when the row misses it.
double HalfChord(double AR2, double ADy) {
  return AR2 > ADy * ADy ? std::sqrt(AR2 - ADy * ADy) : -1;
}

// One row of the ring, ADy below its centre, over AWidth pixels from
// column ALeft: hands each run of full pixels and each pixel at an edge
// to APaint(column, count, premultiplied colour), columns counted from
// ALeft; empty pixels are left out. Pixels inside the sure bands are full
// or empty; the others are worked out one by one, by the same rule, so
// the row is that of working out every pixel.
template <typename TPaint>
void RingRow(int ALeft, int AWidth, double ADy, const TRing& R,
             TPaint&& APaint) {
  const double reach = HalfChord(R.EmptyOut, ADy);
  if (reach < 0) return;
  const double hole = HalfChord(R.EmptyIn, ADy);
  const double fullOut = HalfChord(R.FullOut, ADy);
  const double fullIn = std::max(HalfChord(R.FullIn, ADy), 0.0);
  const double cx = R.CX - ALeft - 0.5;  // column of the centre
  const auto from = [cx](double AX) {
    return static_cast<int>(std::ceil(cx + AX + RingMargin));
  };
  const auto to = [cx](double AX) {
    return static_cast<int>(std::floor(cx + AX - RingMargin));
  };
  struct TRun {
    int From, To;
    QRgb Color;
  };
  const TRun runs[] = {{from(-fullOut), to(-fullIn), R.Color},
                       {from(-hole), to(hole), 0},
                       {from(fullIn), to(fullOut), R.Color}};
  int col = std::max(0, from(-reach));
  const int last = std::min(AWidth - 1, to(reach));
  const auto exact = [&](int AEnd) {
    for (; col < AEnd; ++col)
      if (const QRgb p = RingPixel(R, ALeft + col + 0.5 - R.CX, ADy); p != 0)
        APaint(col, 1, p);
  };
  for (const TRun& run : runs) {
    const int first = std::max(run.From, col), end = std::min(run.To, last);
    if (first > end) continue;
    exact(first);
    if (run.Color != 0) APaint(first, end + 1 - first, run.Color);
    col = end + 1;
  }
  exact(last + 1);
}

// Distance of the pixel row nearest to (AFarthest: farthest from) ACentre
// among the rows ATop .. ABottom - 1, measured between pixel centres.
double RowDistance(double ACentre, int ATop, int ABottom, bool AFarthest) {
  const double top = ATop + 0.5 - ACentre, bottom = ABottom - 0.5 - ACentre;
  if (AFarthest) return std::max(std::abs(top), std::abs(bottom));
  if (top <= 0 && bottom >= 0) return 0;
  return std::min(std::abs(top), std::abs(bottom));
}

// The columns of rows ATop .. ABottom - 1 that the ring may cover, on its
// left (ALeft) or right side of the centre; where no row of the strip
// reaches the hole, one side takes all of it and the other is empty.
QRect RingStripExtent(const TRing& ARing, int ATop, int ABottom, bool ALeft) {
  const double reach =
      HalfChord(ARing.EmptyOut, RowDistance(ARing.CY, ATop, ABottom, false));
  if (reach < 0) return QRect();
  const double hole = std::max(
      HalfChord(ARing.EmptyIn, RowDistance(ARing.CY, ATop, ABottom, true)), 0.0);
  if (hole < 1 && !ALeft) return QRect();
  const double from = ALeft ? ARing.CX - reach : ARing.CX + hole;
  const double to = ALeft && hole >= 1 ? ARing.CX - hole : ARing.CX + reach;
  const int x0 = static_cast<int>(std::floor(from));
  const int x1 = static_cast<int>(std::ceil(to));
  return QRect(x0, ATop, x1 - x0, ABottom - ATop);
}

// ARing over ARect (device px), through the painter, which clips and
// blends: drawn into strips of rows, only where the ring is. AToPainter
// maps device pixels to the painter's units.
void FillThroughPainter(QPainter& APainter, const QTransform& AToPainter,
                        const TRing& ARing, const QRect& ARect) {
  QImage strip(ARect.width(), RingStripRows, QImage::Format_ARGB32_Premultiplied);
  if (strip.isNull()) return;
  for (int top = ARect.top(); top <= ARect.bottom(); top += RingStripRows) {
    const int bottom = std::min(top + RingStripRows, ARect.bottom() + 1);
    for (const bool left : {true, false}) {
      const QRect part =
          RingStripExtent(ARing, top, bottom, left).intersected(ARect);
      if (part.isEmpty()) continue;
      for (int row = 0; row < part.height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(strip.scanLine(row));
        std::fill_n(line, part.width(), 0u);
        RingRow(part.left(), part.width(), part.top() + row + 0.5 - ARing.CY,
                ARing, [line](int ACol, int ACount, QRgb AColor) {
                  std::fill_n(line + ACol, ACount, AColor);
                });
      }
      APainter.drawImage(AToPainter.mapRect(QRectF(part)), strip,
                         QRectF(QPointF(0, 0), QSizeF(part.size())));
    }
  }
}

// The image the painter draws into, when the ring may be blended into it
// directly, and the device pixels where it may: those no clip can cut,
// with a pixel's margin inside the painter's clip rectangle, whose edges
// Qt rounds. Empty where Qt must blend.
QRect DirectArea(QPainter& APainter, QImage*& AImage) {
  AImage = nullptr;
  QPaintEngine* engine = APainter.paintEngine();
  if (engine == nullptr || engine->type() != QPaintEngine::Raster ||
      engine->paintDevice() == nullptr ||
      engine->paintDevice()->devType() != QInternal::Image ||
      APainter.compositionMode() != QPainter::CompositionMode_SourceOver ||
      APainter.opacity() != 1)
    return {};
  // The engine's own image: a widget's backing store, or the image the
  // painter was opened on. The painter made it the only owner of its
  // pixels when it began, and Qt copies an image that is being painted
  // rather than share it, so bits() hands out the very buffer the engine
  // draws into. Were it ever shared, bits() would part the two: then Qt
  // blends it all.
  auto* image = static_cast<QImage*>(engine->paintDevice());
  if ((image->format() != QImage::Format_RGB32 &&
       image->format() != QImage::Format_ARGB32_Premultiplied) ||
      !image->isDetached())
    return {};
  QRect area = image->rect();
  const QRegion system = engine->systemClip();  // a widget's exposed part
  if (!system.isEmpty()) {
    if (system.rectCount() != 1) return {};
    area &= system.boundingRect();
  }
  if (APainter.hasClipping()) {
    if (APainter.clipRegion().rectCount() != 1) return {};
    const QRectF clip =
        APainter.deviceTransform().mapRect(APainter.clipBoundingRect());
    area &= QRect(QPoint(static_cast<int>(std::ceil(clip.left())) + 1,
                         static_cast<int>(std::ceil(clip.top())) + 1),
                  QPoint(static_cast<int>(std::floor(clip.right())) - 2,
                         static_cast<int>(std::floor(clip.bottom())) - 2));
  }
  AImage = image;
  return area;
}

// ARing blended into AImage over ARect, row by row.
void BlendRing(QImage& AImage, const TRing& ARing, const QRect& ARect) {
  const auto stride = AImage.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
  QRgb* pixels = reinterpret_cast<QRgb*>(AImage.bits()) + ARect.left();
  for (int y = ARect.top(); y <= ARect.bottom(); ++y) {
    QRgb* line = pixels + y * stride;
    RingRow(ARect.left(), ARect.width(), y + 0.5 - ARing.CY, ARing,
            [line](int ACol, int ACount, QRgb AColor) {
              if (ACount == 1)  // an edge pixel: no call for it
                line[ACol] = pixel::Blend(line[ACol], AColor);
              else
                pixel::BlendRun(line + ACol, ACount, AColor);
            });
  }
}

// A rotated or stretched ring: Qt's own way.
void FillRingPath(QPainter& APainter, const QPointF& ACentre, qreal ARadius,
                  qreal AWidth, QRgb AColor) {
  QPainterPath ring;
  ring.setFillRule(Qt::OddEvenFill);
  ring.addEllipse(ACentre, ARadius + AWidth / 2, ARadius + AWidth / 2);
  ring.addEllipse(ACentre, ARadius - AWidth / 2, ARadius - AWidth / 2);
  APainter.fillPath(ring, QColor::fromRgba(AColor));
}

}  // namespace

void FillRing(QPainter& APainter, const QPointF& ACentre, qreal ARadius,
              qreal AWidth, QRgb AColor) {
  const QTransform t = APainter.deviceTransform();
  if (t.type() > QTransform::TxScale || t.m11() != t.m22() || t.m11() <= 0) {
    FillRingPath(APainter, ACentre, ARadius, AWidth, AColor);
    return;
  }
  const QPointF c = t.map(ACentre);
  const TRing ring(c.x(), c.y(), (ARadius + AWidth / 2) * t.m11(),
                   std::max(0.0, (ARadius - AWidth / 2) * t.m11()),
                   qPremultiply(AColor));
  QRectF area = DeviceArea(APainter);
  if (APainter.hasClipping()) area &= t.mapRect(APainter.clipBoundingRect());
  const double reach = ring.Outer + 1;
  const QRect box = QRectF(c.x() - reach, c.y() - reach, 2 * reach, 2 * reach)
                        .intersected(area)
                        .toAlignedRect();
  if (box.isEmpty()) return;
  // Straight into the image where no clip can cut. Through the painter
  // alone, a blast frame at 1080p took 0.13 ms more, 4.9 to 5.1 bare
  // clears instead of 3.6 to 4.2 (scalar arithmetic here: 6.2).
  QImage* image = nullptr;
  const QRect direct = DirectArea(APainter, image).intersected(box);
  if (!direct.isEmpty()) BlendRing(*image, ring, direct);
  const QTransform world = APainter.worldTransform();
  APainter.setWorldTransform(QTransform());
  const QTransform toPainter = APainter.deviceTransform().inverted();
  for (const QRect& part : RectsAround(box, direct))
    FillThroughPainter(APainter, toPainter, ring, part);
  APainter.setWorldTransform(world);
}

}  // namespace kometora
