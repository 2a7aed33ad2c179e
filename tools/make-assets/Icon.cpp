// The program's icon: the ship with its flame climbing past an asteroid on
// the game's night sky, drawn once large and scaled down for each size.
#include <QPainterPath>
#include <QRadialGradient>

#include "ArtCommon.h"
#include "Icon.h"
#include "SpriteArt.h"

namespace kometora::art {

namespace {

constexpr int MasterSize = 256;  // pixels; every icon is scaled from it

void IconSky(QPainter& P) {
  QPainterPath Tile;
  Tile.addRoundedRect(QRectF(8, 8, 240, 240), 44, 44);
  QRadialGradient Sky(QPointF(150, 90), 230);
  Sky.setColorAt(0, QColor(34, 44, 110));
  Sky.setColorAt(1, QColor(5, 6, 20));
  P.setPen(QPen(QColor(120, 150, 230), 4));
  P.setBrush(Sky);
  P.drawPath(Tile);
  P.setClipPath(Tile);
}

void IconStars(QPainter& P) {
  const QImage Star = PaintStar(TSpriteId::spStar3);
  for (const QPointF At : {QPointF(40, 50), QPointF(196, 196), QPointF(60, 190)})
    P.drawImage(At, Star);
}

QImage PaintMaster() {
  QImage I = NewFrame(MasterSize, MasterSize);
  QPainter P;
  BeginPaint(P, I);
  IconSky(P);
  IconStars(P);
  P.drawImage(QRectF(160, 18, 80, 80), PaintAsteroid(TSpriteId::spAst1, 3));
  P.translate(110, 160);
  P.rotate(-32);
  P.scale(1.75, 1.75);
  P.drawImage(QPointF(-64, -24.5), PaintShip(1));
  return I;
}

}  // namespace

QImage PaintIcon(int ASize) {
  static_assert(IconSizes.back() == MasterSize);
  const QImage Master = PaintMaster();
  if (ASize == MasterSize) return Master;
  return Master.scaled(ASize, ASize, Qt::IgnoreAspectRatio,
                       Qt::SmoothTransformation);
}

}  // namespace kometora::art
