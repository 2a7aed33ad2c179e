// The start screen's pictures: the two round buttons, the star sky and the
// logo; and the table that picks the painter of each sprite.
#include <QFont>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

#include "ArtCommon.h"
#include "SpriteArt.h"

namespace kometora::art {

namespace {

void RoundButton(QPainter& P, QPointF AC, double AR, const QColor& ALight,
                 const QColor& ADark) {
  // The gradient's focus sits up and to the left of the centre, so the disc looks lit from the
  // upper left.
  QRadialGradient G(AC - QPointF(AR * 0.35, AR * 0.4), AR * 1.4);
  G.setColorAt(0, ALight);
  G.setColorAt(1, ADark);
  P.setPen(QPen(QColor(10, 20, 30), 3));
  P.setBrush(G);
  P.drawEllipse(AC, AR, AR);
  // A white ring is drawn 5 pixels inside the dark outline.
  P.setPen(QPen(QColor(255, 255, 255, 230), 3));
  P.setBrush(Qt::NoBrush);
  P.drawEllipse(AC, AR - 5, AR - 5);
}

}  // namespace

// Green with a "play" triangle pointing right; drawn mirrored on the right.
QImage PaintStartButton() {
  QImage I = NewFrame(96, 96);
  QPainter P;
  BeginPaint(P, I);
  RoundButton(P, QPointF(48, 48), 45, QColor(130, 240, 120), QColor(20, 130, 40));
  // The triangle's centroid is at (49, 48), close to the button's centre.
  const QPointF Tri[] = {{37, 27}, {37, 69}, {73, 48}};
  P.setPen(QPen(QColor(10, 60, 20), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  P.setBrush(Qt::white);
  P.drawPolygon(Tri, 3);
  return I;
}

// Red with a white cross.
QImage PaintExitButton() {
  QImage I = NewFrame(96, 95);
  QPainter P;
  BeginPaint(P, I);
  // The frame is 95 pixels high, so the centre is at y 47.5.
  const QPointF C(48, 47.5);
  RoundButton(P, C, 44, QColor(255, 120, 110), QColor(170, 16, 16));
  // The dark 13-pixel strokes go first and the 9-pixel white ones over them, which leaves a
  // 2-pixel dark border on each side of the cross.
  for (const QColor& Col : {QColor(90, 0, 0), QColor(Qt::white)}) {
    const double W = Col == Qt::white ? 9 : 13;
    P.setPen(QPen(Col, W, Qt::SolidLine, Qt::RoundCap));
    P.drawLine(C + QPointF(-15, -15), C + QPointF(15, 15));
    P.drawLine(C + QPointF(-15, 15), C + QPointF(15, -15));
  }
  return I;
}

namespace {

// Draws AFn at x and, near an edge, once more a tile's width away, so that
// the picture repeats without a seam.
template <class F>
void Wrapped(double AX, double AReach, double AW, F AFn) {
  // For example, a nebula at x 30 with a reach of 120 on the 1024 tile is drawn again at 1054, so
  // the part that spills off the left edge reappears at the right. Both extra copies are drawn
  // when AReach exceeds half of AW and x lies in the middle.
  AFn(AX);
  if (AX < AReach) AFn(AX + AW);
  if (AX > AW - AReach) AFn(AX - AW);
}

void Nebulae(QPainter& P, TRandom& R) {
  const QColor Tints[] = {{60, 70, 160}, {110, 50, 140}, {40, 110, 150}};
  // Seven clouds cycle through the three tints. Each alpha of 14..30 is truncated to an int, and Y
  // stays between 60 and 700.
  for (int k = 0; k < 7; ++k) {
    const double X = R.Range(0, 1024), Y = R.Range(60, 700);
    const double Rad = R.Range(120, 260);
    QColor C = Tints[k % 3];
    C.setAlpha(int(R.Range(14, 30)));
    // The reach equals the cloud's radius, so any cloud that crosses a side edge gets its wrapped
    // copy.
    Wrapped(X, Rad, 1024, [&](double Xw) {
      QRadialGradient G(Xw, Y, Rad);
      G.setColorAt(0, C);
      G.setColorAt(1, QColor(C.red(), C.green(), C.blue(), 0));
      P.setPen(Qt::NoPen);
      P.setBrush(G);
      P.drawEllipse(QPointF(Xw, Y), Rad, Rad);
    });
  }
}

void SkyStars(QPainter& P, TRandom& R) {
  // Every 14th star, 30 of the 420, is big, with radius 1.2..1.9 and alpha 150..230.
  for (int k = 0; k < 420; ++k) {
    const double X = R.Range(0, 1024), Y = R.Range(0, 768);
    const bool Big = k % 14 == 0;
    const double Rad = Big ? R.Range(1.2, 1.9) : R.Range(0.5, 0.95);
    const int A = int(Big ? R.Range(150, 230) : R.Range(70, 200));
    const QColor C = Mix(QColor(255, 240, 215), QColor(200, 215, 255), R.Real());
    // A reach of 4 pixels covers the largest star radius of 1.9.
    Wrapped(X, 4, 1024, [&](double Xw) {
      P.setPen(Qt::NoPen);
      P.setBrush(QColor(C.red(), C.green(), C.blue(), A));
      P.drawEllipse(QPointF(Xw, Y), Rad, Rad);
    });
  }
}

}  // namespace

QImage PaintBackground() {
  // Unlike the sprites, the sky is a plain 1024 by 768 image, and the fill below covers all of it.
  QImage I(1024, 768, QImage::Format_ARGB32_Premultiplied);
  QPainter P;
  BeginPaint(P, I);
  QLinearGradient Sky(0, 0, 0, 768);
  Sky.setColorAt(0, QColor(3, 4, 14));
  Sky.setColorAt(1, QColor(12, 16, 46));
  P.fillRect(I.rect(), Sky);
  // Nebulae and SkyStars draw from the same generator in turn, so changing the number of clouds or
  // the order of the two calls also moves every star.
  TRandom R(2024);
  Nebulae(P, R);
  SkyStars(P, R);
  return I;
}

namespace {

void CometTail(QPainter& P, QPointF AHead) {
  // The outline leaves the head 17 pixels above its centre, runs back along two cubic curves and
  // returns 17 pixels below it as one closed plume.
  QPainterPath Tail;
  Tail.moveTo(AHead + QPointF(0, -17));
  Tail.cubicTo(AHead + QPointF(-40, -22), AHead + QPointF(-80, -50),
               QPointF(2, 4));
  Tail.cubicTo(AHead + QPointF(-70, -20), AHead + QPointF(-40, 14),
               AHead + QPointF(0, 17));
  Tail.closeSubpath();
  QLinearGradient G(AHead, QPointF(10, 10));
  G.setColorAt(0, QColor(255, 240, 180, 230));
  G.setColorAt(0.4, QColor(120, 200, 255, 140));
  G.setColorAt(1, QColor(80, 120, 255, 0));
  P.setPen(Qt::NoPen);
  P.setBrush(G);
  P.drawPath(Tail);
}

void CometHead(QPainter& P, QPointF AHead) {
  // No pen is set here; the head relies on the NoPen left by CometTail, so it must be called after
  // it.
  QRadialGradient G(AHead, 30);
  G.setColorAt(0, QColor(255, 255, 255));
  G.setColorAt(0.35, QColor(255, 250, 210));
  G.setColorAt(0.6, QColor(255, 220, 120, 140));
  G.setColorAt(1, QColor(255, 200, 80, 0));
  P.setBrush(G);
  P.drawEllipse(AHead, 30, 30);
}

void LogoWord(QPainter& P) {
  QFont F("DejaVu Sans");
  F.setBold(true);
  F.setPixelSize(92);
  QPainterPath Word;
  Word.addText(QPointF(140, 100), F, "Kometora");
  // The vertical gradient spans y 30 to 102, around the glyphs set on the baseline at y 100.
  QLinearGradient G(0, 30, 0, 102);
  G.setColorAt(0, QColor(255, 255, 230));
  G.setColorAt(0.5, QColor(255, 214, 90));
  G.setColorAt(1, QColor(240, 130, 20));
  // The word is first stroked with a 5-pixel dark pen and then filled without a pen on top, so
  // only the outer half of the stroke shows as an outline.
  P.setPen(QPen(QColor(40, 20, 60), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  P.setBrush(Qt::NoBrush);
  P.drawPath(Word);
  P.setPen(Qt::NoPen);
  P.setBrush(G);
  P.drawPath(Word);
}

}  // namespace

// The word with a comet whose trail sweeps under it.
QImage PaintLogo() {
  QImage I = NewFrame(760, 140);
  QPainter P;
  BeginPaint(P, I);
  const QPointF Head(100, 70);
  // The swoosh is drawn first so that the tail, the head and the word cover it; its gradient fades
  // to transparent at the far end, at x 750.
  QPainterPath Swoosh(Head + QPointF(10, 20));
  Swoosh.cubicTo(QPointF(300, 140), QPointF(560, 130), QPointF(750, 108));
  QLinearGradient S(Head, QPointF(750, 108));
  S.setColorAt(0, QColor(255, 230, 150, 220));
  S.setColorAt(1, QColor(120, 200, 255, 0));
  P.setPen(QPen(QBrush(S), 6, Qt::SolidLine, Qt::RoundCap));
  P.drawPath(Swoosh);
  CometTail(P, Head);
  CometHead(P, Head);
  LogoWord(P);
  return I;
}

// Every listed sprite id maps to one painter; painters that take no frame argument ignore AFrame.
QImage PaintSprite(TSpriteId ASprite, int AFrame) {
  switch (ASprite) {
    case TSpriteId::spShip: return PaintShip(AFrame);
    case TSpriteId::spShipBlink: return PaintShipBlink(AFrame);
    case TSpriteId::spAst1:
    case TSpriteId::spAst2:
    case TSpriteId::spAst3:
    case TSpriteId::spAst4: return PaintAsteroid(ASprite, AFrame);
    case TSpriteId::spDebris: return PaintDebris(AFrame);
    case TSpriteId::spPill: return PaintPill(AFrame);
    case TSpriteId::spBubble: return PaintBubble();
    case TSpriteId::spEnemy: return PaintEnemy(AFrame);
    case TSpriteId::spOncoming: return PaintOncoming(AFrame);
    case TSpriteId::spExplosion: return PaintExplosion(AFrame);
    case TSpriteId::spStartButton: return PaintStartButton();
    case TSpriteId::spExitButton: return PaintExitButton();
    case TSpriteId::spCrystal: return PaintCrystal(AFrame);
    case TSpriteId::spHunter: return PaintHunter(AFrame);
    case TSpriteId::spShot: return PaintShot(AFrame);
    case TSpriteId::spZap: return PaintZap(AFrame);
    default: return PaintStar(ASprite);  // the four background stars
  }
}

}  // namespace kometora::art
