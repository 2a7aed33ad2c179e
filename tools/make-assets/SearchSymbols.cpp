// The symbols of the search sheet: a small comet to find among stars and
// stones of about the same size and brightness. Each carries a dark outline,
// so that it reads on the dark screen and on white paper alike.
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

#include "ArtCommon.h"
#include "SearchSymbols.h"
#include "SpriteArt.h"

namespace kometora::art {

namespace {

constexpr int Size = SymbolPicturePixels;  // pixels
const QColor Outline(28, 30, 44);
constexpr std::uint64_t StoneSeed = 61;

// The head lies up and right, the tail runs down to the left; head and tail
// together span about as much as a star.
QImage PaintComet() {
  QImage I = NewFrame(Size, Size);
  QPainter P;
  BeginPaint(P, I);
  const QPointF Head(Size * 0.65, Size * 0.35);
  const double R = Size * 0.17;
  const QPointF Tip(Size * 0.17, Size * 0.83);
  const QPointF Across(R * 0.71, R * 0.71);  // perpendicular to the tail
  const QPointF Mid = (Head + Tip) / 2;
  QPainterPath Tail;  // widest at the head, curved a little like a plume
  Tail.moveTo(Head + Across);
  Tail.quadTo(Mid + Across * 0.5, Tip);
  Tail.quadTo(Mid - Across * 0.9, Head - Across);
  Tail.closeSubpath();
  QLinearGradient Fade(Head, Tip);
  Fade.setColorAt(0, QColor(150, 220, 255));
  Fade.setColorAt(1, QColor(70, 140, 220));
  P.setPen(QPen(Outline, Size * 0.03, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  P.setBrush(Fade);
  P.drawPath(Tail);
  QRadialGradient Glow(Head - QPointF(R * 0.3, R * 0.3), R * 1.3);
  Glow.setColorAt(0, QColor(255, 255, 255));
  Glow.setColorAt(1, QColor(120, 200, 255));
  P.setBrush(Glow);
  P.drawEllipse(Head, R, R);
  return I;
}

QPainterPath FivePointStar(QPointF ACentre, double AOuter, double AInner) {
  QPainterPath Path;
  for (int k = 0; k < 10; ++k) {
    const double A = -Pi / 2 + k * Pi / 5;
    const double D = (k % 2 == 0) ? AOuter : AInner;
    const QPointF At = ACentre + QPointF(D * std::cos(A), D * std::sin(A));
    if (k == 0) Path.moveTo(At); else Path.lineTo(At);
  }
  Path.closeSubpath();
  return Path;
}

QImage PaintSheetStar() {
  QImage I = NewFrame(Size, Size);
  QPainter P;
  BeginPaint(P, I);
  const QPointF C(Size * 0.5, Size * 0.53);
  QRadialGradient Fill(C - QPointF(Size * 0.08, Size * 0.1), Size * 0.4);
  Fill.setColorAt(0, QColor(255, 248, 200));
  Fill.setColorAt(1, QColor(230, 180, 70));
  P.setPen(QPen(Outline, Size * 0.03, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  P.setBrush(Fill);
  P.drawPath(FivePointStar(C, Size * 0.4, Size * 0.17));
  return I;
}

}  // namespace

QImage PaintSearchSymbol(TSymbolKind AKind) {
  switch (AKind) {
    case TSymbolKind::skComet: return PaintComet();
    case TSymbolKind::skStar: return PaintSheetStar();
    case TSymbolKind::skStone: return PaintStone(Size, StoneSeed);
  }
  return NewFrame(Size, Size);
}

}  // namespace kometora::art
