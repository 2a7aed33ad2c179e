// Asteroids and debris: irregular grey-brown rocks with craters, turned
// through a full circle over their 16 frames. The rock stays inside the
// frame's inscribed circle, so the frame corners stay free in every frame.
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <vector>

#include "ArtCommon.h"
#include "SpriteArt.h"

namespace kometora::art {

namespace {

struct TRockStyle {
  std::uint64_t Seed;
  int Corners;      // outline points
  double Rough;     // 0..1 radius variation
  int Craters;
  QColor Light, Mid, Dark;
};

struct TCrater {
  double Angle, Dist, Radius;  // polar, in units of the rock radius
};

TRockStyle StyleOf(TSpriteId ASprite) {
  switch (ASprite) {
    case TSpriteId::spAst1:
      return {11, 15, 0.22, 5, {196, 178, 150}, {132, 114, 92}, {62, 50, 40}};
    case TSpriteId::spAst2:
      return {22, 12, 0.26, 4, {184, 176, 166}, {120, 112, 104}, {56, 52, 48}};
    case TSpriteId::spAst3:
      return {33, 11, 0.28, 3, {200, 170, 136}, {140, 104, 72}, {66, 46, 32}};
    case TSpriteId::spAst4:
      return {44, 13, 0.20, 4, {170, 160, 150}, {112, 98, 86}, {50, 44, 40}};
    default:  // debris
      return {55, 7, 0.35, 0, {190, 172, 150}, {128, 110, 90}, {60, 48, 38}};
  }
}

QPainterPath RockOutline(TRandom& R, const TRockStyle& S, double ARadius) {
  QPainterPath Path;
  std::vector<QPointF> Pts;
  for (int k = 0; k < S.Corners; ++k) {
    const double A = 2 * Pi * (k + R.Range(-0.25, 0.25)) / S.Corners;
    const double D = ARadius * (1 - S.Rough * R.Real());
    Pts.emplace_back(D * std::cos(A), D * std::sin(A));
  }
  // Rounded corners: curves through the midpoints of the edges.
  const auto Mid = [&](int i) {
    const QPointF& A = Pts[std::size_t(i) % Pts.size()];
    const QPointF& B = Pts[std::size_t(i + 1) % Pts.size()];
    return (A + B) / 2;
  };
  Path.moveTo(Mid(0));
  for (int k = 1; k <= S.Corners; ++k)
    Path.quadTo(Pts[std::size_t(k) % Pts.size()], Mid(k));
  Path.closeSubpath();
  return Path;
}

std::vector<TCrater> Craters(TRandom& R, int ACount) {
  std::vector<TCrater> C;
  for (int k = 0; k < ACount; ++k)
    C.push_back({R.Range(0, 2 * Pi), R.Range(0.1, 0.55), R.Range(0.12, 0.22)});
  return C;
}

void PaintCraters(QPainter& P, const std::vector<TCrater>& ACraters,
                  double ARadius, const TRockStyle& S) {
  for (const TCrater& C : ACraters) {
    const QPointF At(ARadius * C.Dist * std::cos(C.Angle),
                     ARadius * C.Dist * std::sin(C.Angle));
    const double Rc = ARadius * C.Radius;
    P.setPen(Qt::NoPen);
    P.setBrush(S.Light);  // the lit rim, offset toward the light
    P.drawEllipse(At + QPointF(Rc * 0.18, Rc * 0.18), Rc, Rc);
    P.setBrush(S.Dark);
    P.drawEllipse(At, Rc * 0.9, Rc * 0.9);
    P.setBrush(S.Mid);
    P.drawEllipse(At + QPointF(Rc * 0.2, Rc * 0.2), Rc * 0.65, Rc * 0.65);
  }
}

// One frame of a rock turned by AAngle (radians); lit from the top left,
// the light staying put while the rock turns.
QImage PaintRock(int AW, int AH, double ACx, double ACy, double ARadius,
                 const TRockStyle& S, double AAngle) {
  TRandom R(S.Seed);
  const QPainterPath Outline = RockOutline(R, S, ARadius);
  const std::vector<TCrater> Cr = Craters(R, S.Craters);
  QImage I = NewFrame(AW, AH);
  QPainter P;
  BeginPaint(P, I);
  P.translate(ACx, ACy);
  QRadialGradient Shade(-ARadius * 0.35, -ARadius * 0.35, ARadius * 1.5);
  Shade.setColorAt(0, S.Light);
  Shade.setColorAt(0.5, S.Mid);
  Shade.setColorAt(1, S.Dark);
  P.rotate(AAngle * 180 / Pi);
  P.setPen(QPen(QColor(40, 32, 26), ARadius > 20 ? 2.2 : 1.4));
  // The gradient is given in unrotated space so the light does not turn.
  QTransform Back;
  Back.rotate(-AAngle * 180 / Pi);
  QBrush Brush(Shade);
  Brush.setTransform(Back);
  P.setBrush(Brush);
  P.drawPath(Outline);
  P.setClipPath(Outline);
  PaintCraters(P, Cr, ARadius, S);
  P.end();
  MakeCrisp(I, 0, AW - 1, 0, AH - 1);
  return I;
}

}  // namespace

QImage PaintAsteroid(TSpriteId ASprite, int AFrame) {
  const TSpriteDef& D = SpriteDef(ASprite);
  // Centred on the origin pixel's centre, 3 pixels inside the frame edge.
  const double Cx = D.XO + 0.5, Cy = D.YO + 0.5;
  const double Radius = std::min(D.W, D.H) / 2.0 - 3;
  const double Turn = 2 * Pi * AFrame / D.Frames;
  return PaintRock(D.W, D.H, Cx, Cy, Radius, StyleOf(ASprite), Turn);
}

QImage PaintStone(int ASize, std::uint64_t ASeed) {
  // Lighter than the asteroids, so that on the search sheet a stone is as
  // bright as the comet and the stars beside it.
  const TRockStyle Style{ASeed, 11, 0.24, 3, {236, 222, 196}, {186, 168, 140}, {112, 96, 78}};
  return PaintRock(ASize, ASize, ASize / 2.0, ASize / 2.0, ASize * 0.34, Style, 0);
}

QImage PaintDebris(int AFrame) {
  const TSpriteDef& D = SpriteDef(TSpriteId::spDebris);
  return PaintRock(D.W, D.H, D.XO + 0.5, D.YO + 0.5, 11, StyleOf(TSpriteId::spDebris),
                   2 * Pi * AFrame / D.Frames);
}

}  // namespace kometora::art
