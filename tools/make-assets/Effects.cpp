// Explosion, shot, energy flash, bubble, pill, crystal and background stars.
// All of them collide by their box, so soft glows are fine here.
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <vector>

#include "ArtCommon.h"
#include "SpriteArt.h"

namespace kometora::art {

namespace {

// A round soft glow: AColor at the centre fading to transparent at ARadius.
void Glow(QPainter& P, QPointF AAt, double ARadius, const QColor& AColor,
          double ACore = 0.0) {
  // Nothing is painted for a zero or negative radius.
  if (ARadius <= 0) return;
  QRadialGradient G(AAt, ARadius);
  QColor Edge = AColor;
  Edge.setAlpha(0);
  G.setColorAt(0, AColor);
  // With ACore above zero the colour stays solid out to that fraction of the radius before it
  // fades, so PaintShot's 0.6 core keeps the inner 60% fully white.
  if (ACore > 0) G.setColorAt(ACore, AColor);
  G.setColorAt(1, Edge);
  P.setPen(Qt::NoPen);
  P.setBrush(G);
  P.drawEllipse(AAt, ARadius, ARadius);
}

// C arrives by value, so only the returned copy gets the new alpha, and A passes through Clamp01
// before setAlphaF.
QColor WithAlpha(QColor C, double A) {
  C.setAlphaF(float(Clamp01(A)));
  return C;
}

struct TPuff {
  double Dir, Speed, Size;
};

// Each call starts a fresh TRandom at seed 7 and draws 30 puffs in the same order: a direction
// over a full turn, a speed of 0.25..1 and a size of 0.6..1, both used as factors by
// PaintExplosion.
std::vector<TPuff> Puffs() {
  TRandom R(7);
  std::vector<TPuff> V;
  for (int k = 0; k < 30; ++k)
    V.push_back({R.Range(0, 2 * Pi), R.Range(0.25, 1.0), R.Range(0.6, 1.0)});
  return V;
}

// Heat 1 = white hot, 0 = cold smoke.
QColor FireColor(double AHeat) {
  // Four bands, each blending from its lower colour to the next, and the ends meet: 0.75 is where
  // the orange band ends on (255, 200, 60) and the top band starts from it. Heat 0.6 falls in the
  // second band at fraction (0.6 - 0.45) / 0.3 = 0.5.
  if (AHeat > 0.75) return Mix(QColor(255, 200, 60), QColor(255, 255, 230), (AHeat - 0.75) / 0.25);
  if (AHeat > 0.45) return Mix(QColor(240, 90, 10), QColor(255, 200, 60), (AHeat - 0.45) / 0.3);
  if (AHeat > 0.2) return Mix(QColor(120, 40, 20), QColor(240, 90, 10), (AHeat - 0.2) / 0.25);
  return Mix(QColor(90, 86, 84), QColor(120, 40, 20), AHeat / 0.2);
}

}  // namespace

namespace {

// Bright sparks flying out along straight lines.
void Sparks(QPainter& P, QPointF AC, double AT) {
  // Sparks show only from frame 1 to 18, and their alpha of 1 - AT / 18 reaches zero at the end.
  if (AT < 1 || AT > 18) return;
  // Re-seeded with 77 on every call, just as Puffs is with 7.
  TRandom R(77);
  for (int k = 0; k < 16; ++k) {
    const double Dir = R.Range(0, 2 * Pi), Speed = R.Range(4.0, 5.5);
    // The distance grows with time but stops at 88 pixels, which keeps a streak inside the
    // 192-pixel frame around the centre at 96.5. A streak is at most 14 long, and shorter while D
    // is small: speed 5 at frame 2 gives D = 10 and a streak from the centre to 10 pixels out.
    const double D = std::min(Speed * AT, 88.0), Tail = std::min(D, 14.0);
    const QPointF U(std::cos(Dir), std::sin(Dir));
    P.setPen(QPen(WithAlpha(QColor(255, 236, 150), 1 - AT / 18), 2.5,
                  Qt::SolidLine, Qt::RoundCap));
    P.drawLine(AC + U * (D - Tail), AC + U * D);
  }
}

}  // namespace

// A flash, then a fireball, then smoke that fades; the last frame stays on
// screen for a while, so it is only a faint haze.
QImage PaintExplosion(int AFrame) {
  QImage I = NewFrame(192, 192);
  QPainter P;
  BeginPaint(P, I);
  const double T = AFrame;
  const QPointF C(96.5, 96.5);
  // Opacity of all puffs: 0.9 at frame 0, easing down to 0.05 at frame 64.
  const double Fade = std::pow(1 - T / 64, 1.6) * 0.85 + 0.05;
  for (const TPuff& Pf : Puffs()) {
    // Each puff slows as it flies, nearing 56 * Speed pixels from the centre, while its radius
    // grows from 10 * Size toward 40 * Size.
    const double Dist = 56 * Pf.Speed * (1 - std::exp(-T / 11));
    // Heat below cools over a time scale from 9.4 frames (speed 1, size 0.6) to 18.5 frames (speed
    // 0.25, size 1).
    const double Rad = Pf.Size * (10 + 30 * (1 - std::exp(-T / 9)));
    // Puffs thrown far cool first; the middle stays hot longest.
    const double Heat = std::exp(-T / (7 + 10 * (1 - Pf.Speed) + 4 * Pf.Size));
    const QPointF At = C + QPointF(Dist * std::cos(Pf.Dir), Dist * std::sin(Pf.Dir));
    // Puffs are painted in list order, later over earlier, and the 0.35 core keeps each one solid
    // over about its inner third.
    Glow(P, At, Rad, WithAlpha(FireColor(Heat), Fade), 0.35);
  }
  // The hot core and then the flash go over the puffs. The flash fades on a 3-frame time scale
  // against the core's 10, and both swell as they fade, the flash from 20 to 60 pixels.
  const double Core = std::exp(-T / 10);
  Glow(P, C, 16 + 30 * (1 - Core), WithAlpha(QColor(255, 240, 190), Core), 0.3);
  const double Flash = std::exp(-T / 3);
  Glow(P, C, 20 + 40 * (1 - Flash), WithAlpha(QColor(255, 255, 240), Flash), 0.3);
  // Sparks come last so they stay visible over every glow.
  Sparks(P, C, T);
  return I;
}

// Three glows go from the widest to the smallest, so the white centre stays on top. Pulse repeats
// every 8 frames: frame 2 gives Pulse 1 and an outer radius of 13.
QImage PaintShot(int AFrame) {
  QImage I = NewFrame(28, 28);
  QPainter P;
  BeginPaint(P, I);
  const double Pulse = 0.5 + 0.5 * std::sin(2 * Pi * AFrame / 8);
  const QPointF C(14.5, 14.5);
  Glow(P, C, 10 + 3 * Pulse, QColor(120, 255, 60, 200), 0.3);
  Glow(P, C, 6 + 1.5 * Pulse, QColor(240, 255, 120), 0.5);
  Glow(P, C, 4, Qt::white, 0.6);
  return I;
}

// Jagged bolts from the centre and a ring that widens and fades.
QImage PaintZap(int AFrame) {
  QImage I = NewFrame(96, 96);
  QPainter P;
  BeginPaint(P, I);
  const QPointF C(48.5, 48.5);
  // T runs from 0 to 1 over frames 0 to 7, so Alpha falls from 1 to 0.25. The ring grows from 12
  // to 44 pixels, just inside the 48-pixel half width, and the glow is largest at T = 0.5.
  const double T = AFrame / 7.0;
  const double Alpha = 1 - 0.75 * T;
  Glow(P, C, 14 + 10 * std::sin(Pi * T), WithAlpha(QColor(230, 255, 210), Alpha), 0.3);
  P.setBrush(Qt::NoBrush);
  P.setPen(QPen(WithAlpha(QColor(160, 255, 120), Alpha * 0.9), 3));
  P.drawEllipse(C, 12 + 32 * T, 12 + 32 * T);
  // The seed changes with the frame, so the bolts take a new jagged path on each frame.
  TRandom R(100 + std::uint64_t(AFrame));
  for (int b = 0; b < 6; ++b) {
    QPainterPath Bolt(C);
    // Six bolts are spaced a sixth of a turn apart, and each base angle is shifted by up to 0.3 of
    // that spacing.
    const double A0 = 2 * Pi * (b + R.Range(-0.3, 0.3)) / 6;
    for (int s = 1; s <= 5; ++s) {
      const double A = A0 + R.Range(-0.35, 0.35);
      // Segments lengthen with the frame. At frame 0 five steps of 7 pixels reach 35; at frame 7
      // each step is 15.4 and the bolt runs past the frame edge, where nothing is drawn.
      const double D = s * (7 + 1.2 * AFrame);
      Bolt.lineTo(C + QPointF(D * std::cos(A), D * std::sin(A)));
    }
    // Each bolt is stroked twice: a wide translucent green pass under a thin white one.
    P.setPen(QPen(WithAlpha(QColor(120, 255, 90), Alpha * 0.6), 5));
    P.drawPath(Bolt);
    P.setPen(QPen(WithAlpha(Qt::white, Alpha), 1.8));
    P.drawPath(Bolt);
  }
  return I;
}

QImage PaintBubble() {
  QImage I = NewFrame(118, 118);
  QPainter P;
  BeginPaint(P, I);
  const QPointF C(59.5, 59.5);
  // The gradient radius of 57 exceeds the 55-pixel fill, so its brightest stop at 0.95, about 54
  // pixels, lies just inside the rim while the centre stays nearly clear.
  QRadialGradient G(C, 57);
  G.setColorAt(0, QColor(128, 232, 255, 10));
  G.setColorAt(0.75, QColor(128, 232, 255, 50));
  G.setColorAt(0.95, QColor(170, 240, 255, 150));
  G.setColorAt(1, QColor(170, 240, 255, 0));
  P.setPen(QPen(QColor(200, 248, 255, 220), 2.5));
  P.setBrush(G);
  P.drawEllipse(C, 55, 55);
  P.setPen(QPen(QColor(255, 255, 255, 200), 5, Qt::SolidLine, Qt::RoundCap));
  P.setBrush(Qt::NoBrush);
  // Qt arc angles are in sixteenths of a degree, counted anticlockwise from 3 o'clock, so 100 to
  // 160 degrees puts the arc at the upper left.
  P.drawArc(QRectF(22, 22, 74, 74), 100 * 16, 60 * 16);  // a highlight
  return I;
}

// A red energy capsule whose glow swells and ebbs.
QImage PaintPill(int AFrame) {
  QImage I = NewFrame(33, 34);
  QPainter P;
  BeginPaint(P, I);
  // Pulse is 0 at frame 0 and 1 at frame 18, one full swell every 36 frames. It drives the glow
  // radius (12..16), the glow alpha (90..210) and the colour of the lighter half.
  const double Pulse = 0.5 - 0.5 * std::cos(2 * Pi * AFrame / 36);
  const QPointF C(16.5, 17);
  Glow(P, C, 12 + 4 * Pulse, QColor(255, 40, 40, int(90 + 120 * Pulse)), 0.2);
  // From here on, coordinates are around the centre and tilted by 35 degrees, so the capsule is
  // drawn as an axis-aligned 28 by 15 rounded rectangle.
  P.translate(C);
  P.rotate(-35);
  const QRectF Body(-14, -7.5, 28, 15);
  P.setPen(QPen(QColor(70, 0, 0), 1.5));
  P.setBrush(QColor(196, 0, 0));
  P.drawRoundedRect(Body, 7.5, 7.5);
  P.setPen(Qt::NoPen);
  P.setBrush(Mix(QColor(255, 120, 120), QColor(255, 220, 220), Pulse));
  // The clip is given in the rotated coordinates, so it follows the capsule's long axis and cuts
  // the inset body at its middle.
  P.setClipRect(QRectF(0, -8, 15, 16));  // the lighter half
  P.drawRoundedRect(Body.adjusted(0.8, 0.8, -0.8, -0.8), 6.7, 6.7);
  // Clipping is off again before the white gleam, which spans both halves.
  P.setClipping(false);
  P.setBrush(QColor(255, 255, 255, 200));
  P.drawRoundedRect(QRectF(-10, -5, 17, 3.5), 1.7, 1.7);
  return I;
}

namespace {

// One facet of the turning crystal, between girdle points at angles A0, A1.
void Facet(QPainter& P, double A0, double A1, double AApexY) {
  // The girdle is an ellipse 17 wide and 4.5 deep around (32.5, 27). Because y uses the cosine,
  // angle 0 is its lowest point.
  const double Cx = 32.5, Gy = 27, R = 17, Ry = 4.5;
  const QPointF P0(Cx + R * std::sin(A0), Gy + Ry * std::cos(A0));
  const QPointF P1(Cx + R * std::sin(A1), Gy + Ry * std::cos(A1));
  // Brightness depends only on the facet's mid angle and peaks where that angle is 0.6 + Pi / 2.
  const double Light = 0.5 + 0.5 * std::sin((A0 + A1) / 2 - 0.6);
  const QColor Face = Mix(QColor(40, 170, 215), QColor(225, 255, 255), Light);
  const QPointF Tri[] = {QPointF(Cx, AApexY), P0, P1};
  // Facets whose apex lies above the girdle keep the lit colour; the lower ones get darker(125),
  // about 80% of the brightness.
  P.setBrush(AApexY < Gy ? Face : Face.darker(125));
  P.drawPolygon(Tri, 3);
}

}  // namespace

// A cyan hexagonal crystal that turns: 16 frames make one sixth of a turn,
// which repeats seamlessly because of the sixfold symmetry.
QImage PaintCrystal(int AFrame) {
  QImage I = NewFrame(64, 64);
  QPainter P;
  BeginPaint(P, I);
  // Pulse also has a 16-frame period, so the glow cycle lines up with the turn.
  const double Pulse = 0.5 + 0.5 * std::cos(2 * Pi * AFrame / 16);
  Glow(P, QPointF(32.5, 32), 28, QColor(128, 232, 255, int(110 + 90 * Pulse)), 0.2);
  P.setPen(QPen(QColor(10, 60, 90), 1.2));
  // For example, frame 8 turns the girdle by Pi / 6, half a facet.
  const double Turn = (Pi / 3) * AFrame / 16;
  for (int k = 0; k < 6; ++k) {
    const double A0 = Turn + k * Pi / 3, A1 = A0 + Pi / 3;
    if (std::cos((A0 + A1) / 2) < 0) continue;  // facing away
    // Each front facet gets an upper triangle to an apex at y 10 and a lower one to an apex at y
    // 54.
    Facet(P, A0, A1, 10);
    Facet(P, A0, A1, 54);
  }
  // A small white glint at the upper left pulses with the glow and is drawn last, over the facets.
  Glow(P, QPointF(27, 20), 4 + 2 * Pulse, QColor(255, 255, 255, 230), 0.3);
  return I;
}

namespace {

// A star with four thin rays, dimmed so it stays behind the action.
void Sparkle(QPainter& P, QPointF AAt, double ARay, double ACore,
             const QColor& AColor) {
  // A faint halo, four times the core radius, goes down first.
  Glow(P, AAt, ACore * 4, WithAlpha(AColor, 0.25), 0.1);
  for (int k = 0; k < 2; ++k) {
    // k = 0 gives a horizontal ray and k = 1 a vertical one. Each gradient runs along its ray, so
    // the bar is densest at the star and fades to nothing at both tips.
    QLinearGradient G(AAt - QPointF(k ? 0 : ARay, k ? ARay : 0),
                      AAt + QPointF(k ? 0 : ARay, k ? ARay : 0));
    G.setColorAt(0, WithAlpha(AColor, 0));
    G.setColorAt(0.5, WithAlpha(AColor, 0.75));
    G.setColorAt(1, WithAlpha(AColor, 0));
    P.setPen(Qt::NoPen);
    P.setBrush(G);
    // The bar thickness is 0.9 of the core radius: spStar1 (ray 46, core 6) gets a 92 by 5.4 bar
    // and a 24-pixel halo.
    const double Th = ACore * 0.45;
    P.drawRect(k ? QRectF(AAt.x() - Th, AAt.y() - ARay, 2 * Th, 2 * ARay)
                 : QRectF(AAt.x() - ARay, AAt.y() - Th, 2 * ARay, 2 * Th));
  }
  // The white core goes on last, over the crossing of the rays.
  Glow(P, AAt, ACore, WithAlpha(Qt::white, 0.9), 0.4);
}

void Planet(QPainter& P) {
  const QPointF C(28, 32);
  QRadialGradient G(C - QPointF(5, 5), 18);
  G.setColorAt(0, QColor(180, 160, 230, 200));
  G.setColorAt(1, QColor(70, 50, 120, 200));
  P.setPen(Qt::NoPen);
  P.setBrush(G);
  P.drawEllipse(C, 13, 13);
  P.setBrush(Qt::NoBrush);
  P.setPen(QPen(QColor(200, 190, 240, 150), 2.5));
  P.drawEllipse(C, 24, 6);
  P.setPen(Qt::NoPen);
  P.setBrush(G);
  // Redrawing the upper half of the globe as a chord from 0 to 180 degrees covers the ring's far
  // side. The ring then seems to pass behind the planet above and in front of it below.
  P.drawChord(QRectF(C.x() - 13, C.y() - 13, 26, 26), 0, 180 * 16);
}

}  // namespace

QImage PaintStar(TSpriteId ASprite) {
  const TSpriteDef& D = SpriteDef(ASprite);
  QImage I = NewFrame(D.W, D.H);
  QPainter P;
  BeginPaint(P, I);
  // The centre of the sprite's origin pixel, taken from its definition.
  const QPointF O(D.XO + 0.5, D.YO + 0.5);
  switch (ASprite) {
    case TSpriteId::spStar1: Sparkle(P, O, 46, 6, QColor(200, 220, 255)); break;
    case TSpriteId::spStar2: Sparkle(P, O, 24, 4, QColor(255, 240, 190)); break;
    case TSpriteId::spStar3: Sparkle(P, O, 10, 2.5, QColor(230, 235, 255)); break;
    // The planet draws at its own fixed centre and does not use O.
    default: Planet(P); break;
  }
  return I;
}

}  // namespace kometora::art
