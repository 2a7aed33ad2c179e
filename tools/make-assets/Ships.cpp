// The ship, the enemy, the oncoming ship and the UFO. The ship and the enemy
// face +X, the oncoming ship -X. Pixel-exact sprites are made crisp inside
// their collision box.
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

#include "ArtCommon.h"
#include "SpriteArt.h"

namespace kometora::art {

namespace {

// Outline colour shared by the pens of the ship's body.
const QColor Outline(18, 24, 60);

// A soft engine flame pointing to -X from AX, AY; ALen long.
void PaintFlame(QPainter& P, double AX, double AY, double ALen, double AHalf,
                const QColor& AOuter, const QColor& AInner) {
  // The flame starts AHalf above and below the nozzle point, and its two curves meet at the tip,
  // ALen to the left, after narrowing to 0.3 of the half height at 80% of the length.
  QPainterPath Flame;
  Flame.moveTo(AX, AY - AHalf);
  Flame.cubicTo(AX - ALen * 0.4, AY - AHalf, AX - ALen * 0.8, AY - AHalf * 0.3,
                AX - ALen, AY);
  Flame.cubicTo(AX - ALen * 0.8, AY + AHalf * 0.3, AX - ALen * 0.4,
                AY + AHalf, AX, AY + AHalf);
  Flame.closeSubpath();
  // The gradient runs from nozzle to tip: white, then AInner at a quarter, AOuter at 0.7, and
  // transparent at the tip.
  QLinearGradient G(AX, AY, AX - ALen, AY);
  G.setColorAt(0, Qt::white);
  G.setColorAt(0.25, AInner);
  G.setColorAt(0.7, AOuter);
  G.setColorAt(1, QColor(AOuter.red(), AOuter.green(), AOuter.blue(), 0));
  P.setPen(Qt::NoPen);
  P.setBrush(G);
  P.drawPath(Flame);
}

// Flame length factor per frame of a four-frame flicker.
double Flicker(int AFrame) {
  // Indexed by AFrame % 4, so frame 6, for example, uses 0.70.
  static constexpr double F[] = {0.80, 1.00, 0.70, 0.92};
  return F[AFrame % 4];
}

// The hull is symmetric about y 24.5, the line the flames also use, and its nose is at x 123.
QPainterPath ShipHull() {
  QPainterPath H;
  H.moveTo(52, 16.5);
  H.lineTo(80, 12);
  H.cubicTo(104, 12, 117, 18, 123, 24.5);
  H.cubicTo(117, 31, 104, 37, 80, 37);
  H.lineTo(52, 32.5);
  H.closeSubpath();
  return H;
}

void PaintShipBody(QPainter& P) {
  const QPen Pen(Outline, 2);
  P.setPen(Pen);
  P.setBrush(QColor(255, 206, 40));
  // The wings go first so the hull covers their inner edges; Sign mirrors each one across y 24.5.
  for (double Sign : {-1.0, 1.0}) {  // the two wings, yellow
    const double C = 24.5;
    const QPointF W[] = {{60, C + Sign * 5}, {98, C + Sign * 5},
                         {72, C + Sign * 16.3}, {54, C + Sign * 16.3}};
    P.drawPolygon(W, 4);
  }
  QLinearGradient Body(0, 11, 0, 38);
  Body.setColorAt(0, QColor(255, 255, 255));
  Body.setColorAt(0.55, QColor(226, 234, 255));
  Body.setColorAt(1, QColor(150, 166, 210));
  P.setBrush(Body);
  P.drawPath(ShipHull());
  // The stripe, the canopy and the nozzle follow the hull so they sit on top of it.
  P.setBrush(QColor(255, 120, 40));  // a warm stripe along the hull
  P.setPen(Qt::NoPen);
  P.drawRect(QRectF(56, 22.5, 42, 4.5));
  QRadialGradient Glass(101, 20, 10);
  Glass.setColorAt(0, QColor(200, 245, 255));
  Glass.setColorAt(1, QColor(30, 150, 230));
  P.setPen(QPen(Outline, 1.5));
  P.setBrush(Glass);
  P.drawEllipse(QRectF(93, 15.5, 20, 10));
  P.setBrush(QColor(110, 122, 160));  // the nozzle at the tail
  // The nozzle starts at x 50, exactly where the flame's clip ends.
  P.drawRect(QRectF(50, 17, 4, 15));
}

QImage ShipFrame(int AFrame, bool ACrisp) {
  QImage I = NewFrame(128, 49);
  QPainter P;
  BeginPaint(P, I);
  // The flames are clipped to x below 50, so they stay out of the columns from 50 on that go to
  // MakeCrisp below. At frame 1, for example, L is 42, the outer flame is 48 long and the inner
  // one 25.2.
  P.setClipRect(QRectF(0, 0, 50, 49));
  const double L = 42 * Flicker(AFrame);
  PaintFlame(P, 51, 24.5, L + 6, 9, QColor(255, 90, 0), QColor(255, 220, 60));
  PaintFlame(P, 51, 24.5, L * 0.6, 4.5, QColor(255, 200, 60), Qt::white);
  // Clipping must be off before the body is drawn, because it reaches from x 50 to 123.
  P.setClipping(false);
  PaintShipBody(P);
  P.end();
  if (ACrisp) MakeCrisp(I, 50, 127, 0, 48);
  return I;
}

}  // namespace

QImage PaintShip(int AFrame) { return ShipFrame(AFrame, true); }

// Each ship frame is shown twice: AFrame / 2 picks it, and odd frames draw it at 22% opacity.
// Frame 5, for example, shows ship frame 2 faintly.
QImage PaintShipBlink(int AFrame) {
  QImage Ship = ShipFrame(AFrame / 2, true);
  if (AFrame % 2 == 0) return Ship;
  QImage Faint = NewFrame(128, 49);
  // Faint gets a plain QPainter on a fresh frame, so the opacity scales the ship's alpha as it is
  // copied.
  QPainter P(&Faint);
  P.setOpacity(0.22);
  P.drawImage(0, 0, Ship);
  return Faint;
}

namespace {

void PaintEnemyBody(QPainter& P) {
  const double C = 24.5;
  P.setPen(QPen(QColor(60, 0, 0), 2));
  P.setBrush(QColor(255, 80, 60));
  // The claws go first so the hull covers their roots.
  for (double S : {-1.0, 1.0}) {  // forward-swept claws
    const QPointF W[] = {{60, C + S * 7}, {88, C + S * 16},
                         {117, C + S * 15}, {96, C + S * 6.5}};
    P.drawPolygon(W, 4);
  }
  QLinearGradient Body(0, 12, 0, 37);
  Body.setColorAt(0, QColor(255, 70, 60));
  Body.setColorAt(0.5, QColor(230, 0, 0));
  Body.setColorAt(1, QColor(130, 0, 0));
  P.setBrush(Body);
  // The last point, (61, 24.5), cuts a notch into the stern between the two rear corners at x 53.
  const QPointF Hull[] = {{53, 11}, {98, 17}, {123, 24.5}, {98, 32},
                          {53, 38}, {61, 24.5}};
  P.drawPolygon(Hull, 6);
  P.setPen(QPen(QColor(60, 0, 0), 1.5));
  P.setBrush(QColor(255, 226, 60));  // a narrow, angry eye
  const QPointF Eye[] = {{92, 21.5}, {112, 24.5}, {92, 27.5}, {96, 24.5}};
  P.drawPolygon(Eye, 4);
}

}  // namespace

QImage PaintEnemy(int AFrame) {
  QImage I = NewFrame(141, 54);
  QPainter P;
  BeginPaint(P, I);
  P.setClipRect(QRectF(0, 0, 50, 54));
  // AFrame + 1 shifts the enemy's flicker one step from the ship's. As with the ship, the flame is
  // clipped to x below 50, left of the area given to MakeCrisp.
  const double L = 40 * Flicker(AFrame + 1);
  PaintFlame(P, 55, 24.5, L + 10, 8, QColor(200, 0, 120), QColor(255, 120, 160));
  P.setClipping(false);
  PaintEnemyBody(P);
  P.end();
  // MakeCrisp covers the whole height, from x 50 to the right edge.
  MakeCrisp(I, 50, 140, 0, 53);
  return I;
}

namespace {

void PaintOncomingBody(QPainter& P) {
  // The centre line, y 33.5, is the middle of the 67-pixel frame.
  const double C = 33.5;
  P.setPen(QPen(QColor(70, 30, 0), 2));
  P.setBrush(QColor(170, 80, 0));
  for (double S : {-1.0, 1.0}) {  // tail fins
    const QPointF F[] = {{76, C + S * 19}, {100, C + S * 31},
                         {112, C + S * 31}, {104, C + S * 17}};
    P.drawPolygon(F, 4);
  }
  QPainterPath Hull;
  // The rounded nose at x 4 faces -X; the flat stern at x 110 carries the engines.
  Hull.moveTo(4, C);
  Hull.cubicTo(10, C - 14, 26, C - 21, 44, C - 21);
  Hull.lineTo(104, C - 20);
  Hull.lineTo(110, C - 12);
  Hull.lineTo(110, C + 12);
  Hull.lineTo(104, C + 20);
  Hull.lineTo(44, C + 21);
  Hull.cubicTo(26, C + 21, 10, C + 14, 4, C);
  QLinearGradient G(0, C - 21, 0, C + 21);
  G.setColorAt(0, QColor(255, 178, 80));
  G.setColorAt(0.45, QColor(236, 120, 10));
  G.setColorAt(1, QColor(140, 60, 0));
  P.setBrush(G);
  P.drawPath(Hull);
  P.setPen(QPen(QColor(70, 30, 0), 1.2));
  P.setBrush(QColor(120, 220, 255));
  for (int k = 0; k < 4; ++k)  // a row of windows
    P.drawEllipse(QRectF(42 + k * 14, C - 9, 8, 7));
  P.setBrush(QColor(255, 240, 200));
  P.drawRect(QRectF(30, C + 5, 66, 3));
}

}  // namespace

QImage PaintOncoming(int AFrame) {
  QImage I = NewFrame(128, 67);
  QPainter P;
  BeginPaint(P, I);
  // Pulse repeats every 5 frames and drives both the flame length (12..18) and the headlight's
  // opacity.
  const double Pulse = 0.5 + 0.5 * std::cos(2 * Pi * AFrame / 5);
  // Mapping x to 220 - x turns PaintFlame's -X flame into one that leaves the stern at x 110
  // toward +X, and its longest length of 18 ends exactly at the 128-pixel edge. save and restore
  // keep the mirror away from the body.
  for (double Y : {24.0, 43.0}) {  // two engines at the stern, to +X
    P.save();
    P.translate(2 * 110, 0);
    P.scale(-1, 1);
    PaintFlame(P, 110, Y, 12 + 6 * Pulse, 6, QColor(255, 120, 0),
               QColor(255, 230, 120));
    P.restore();
  }
  PaintOncomingBody(P);
  QRadialGradient Lamp(6, 33.5, 9);  // a headlight that pulses
  Lamp.setColorAt(0, QColor(255, 255, 220, 255));
  Lamp.setColorAt(1, QColor(255, 230, 120, 0));
  P.setPen(Qt::NoPen);
  P.setBrush(Lamp);
  // The opacity only affects the lamp, since the lamp is the last thing drawn.
  P.setOpacity(0.55 + 0.45 * Pulse);
  P.drawEllipse(QPointF(6, 33.5), 9, 9);
  return I;
}

QImage PaintHunter(int AFrame) {
  QImage I = NewFrame(92, 46);
  QPainter P;
  BeginPaint(P, I);
  const QColor Dark(12, 58, 10);
  P.setPen(QPen(Dark, 2));
  P.setBrush(QColor(70, 150, 50));
  // The underside, the dome and then the disc: the disc covers the lower part of the dome's chord
  // and the top of the underside.
  P.drawEllipse(QRectF(31, 31, 30, 9));  // the underside
  QRadialGradient Glass(40, 12, 18);
  Glass.setColorAt(0, QColor(240, 255, 250));
  Glass.setColorAt(1, QColor(90, 210, 190));
  P.setBrush(Glass);
  // A chord from 0 to 180 degrees is the upper half of the ellipse.
  P.drawChord(QRectF(28, 6, 36, 30), 0, 180 * 16);  // the dome
  QLinearGradient Disc(0, 17, 0, 37);
  Disc.setColorAt(0, QColor(215, 255, 190));
  Disc.setColorAt(0.5, QColor(150, 240, 110));
  Disc.setColorAt(1, QColor(50, 130, 35));
  P.setBrush(Disc);
  P.drawEllipse(QRectF(5, 18, 82, 18));
  P.setPen(QPen(Dark, 1));
  for (int k = 0; k < 6; ++k) {  // running lights
    // The bright light moves one place toward +X per frame, and the light just behind it stays dim
    // yellow as a trail. Frame 2, for example, lights k 2 brightly and k 1 dimly.
    const int Lit = (k - AFrame + 6) % 6;
    P.setBrush(Lit == 0 ? QColor(255, 255, 120)
               : Lit == 5 ? QColor(220, 200, 70)
                          : QColor(40, 90, 30));
    P.drawEllipse(QPointF(14 + k * 12.8, 27.5), 3.6, 3.6);
  }
  P.end();
  // The whole 92 by 46 frame is passed to MakeCrisp.
  MakeCrisp(I, 0, 91, 0, 45);
  return I;
}

}  // namespace kometora::art
