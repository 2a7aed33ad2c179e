// The blast ring: it must look like Qt's anti-aliased fill of the ring's
// path, and blended straight into the painter's image it must give Qt's
// blend of the same ring to the bit, wherever the image comes from. Qt's
// blend is QPainter::drawImage of the ring's pixels, made on a transparent
// layer, onto the picture.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstring>
#include <vector>

#include "render/URingFill.h"
#include "render_support.h"

namespace kometora {
namespace {

using test::PixelDiff;

class RingFillTest : public ::testing::Test {
 protected:
  static QImage Black(int AW = 640, int AH = 400) {
    QImage img(AW, AH, QImage::Format_RGB32);
    img.fill(Qt::black);
    return img;
  }

  // The room-to-device transform of a frame: a fractional offset on purpose.
  static void RoomTransform(QPainter& P) {
    P.translate(3.37, 5.81);
    P.scale(1.40625, 1.40625);
  }

  // A picture under the ring, with structure and soft edges.
  static QImage Picture() {
    return test::TexturedFrame(128, 128, 7).convertToFormat(
        QImage::Format_ARGB32_Premultiplied);
  }

  // The ring's own pixels (premultiplied) on a transparent layer of ASize:
  // whatever FillRing blends, over nothing it leaves its colours alone.
  static QImage RingLayer(QSize ASize, const QPointF& ACentre, qreal ARadius,
                          qreal AWidth, QRgb AColor) {
    QImage layer(ASize, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter p(&layer);
    RoomTransform(p);
    FillRing(p, ACentre, ARadius, AWidth, AColor);
    return layer;
  }
};

TEST_F(RingFillTest, LooksLikeFillingTheRingPath) {
  // Rings over a picture, partly outside the clip, at several sizes and
  // opacities: against Qt's anti-aliased fill of the same ring.
  struct TCase {
    double Radius, Width;
    int Alpha;
    QPointF Centre = QPointF(150, 100);
  } cases[] = {{87.5, 15, 230}, {87.5, 15, 60}, {30, 22, 140}, {400, 5, 200},
               {160, 15, 230},   // crosses three edges of the clip
               {165, 10, 230},   // only in the corners: the middle rows in the hole
               {140, 12, 230, QPointF(-60, 100)}};  // only its right side
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Radius << " " << c.Width << " "
                                    << c.Alpha << " at " << c.Centre.x());
    const QPointF centre = c.Centre;
    const QRgb color = (static_cast<QRgb>(c.Alpha) << 24) | 0x80E0FF;
    QImage qt = Black(), ours = Black();
    for (QImage* img : {&qt, &ours}) {
      QPainter p(img);
      p.translate(3.37, 5.81);
      p.scale(1.40625, 1.40625);
      p.setClipRect(QRectF(0, 0, 300, 200));
      p.drawImage(QPointF(60, 20), Picture());
      p.setRenderHint(QPainter::Antialiasing);
      if (img == &qt) {
        QPainterPath ring;
        ring.setFillRule(Qt::OddEvenFill);
        ring.addEllipse(centre, c.Radius + c.Width / 2, c.Radius + c.Width / 2);
        ring.addEllipse(centre, c.Radius - c.Width / 2, c.Radius - c.Width / 2);
        p.fillPath(ring, QColor::fromRgba(color));
      } else {
        FillRing(p, centre, c.Radius, c.Width, color);
      }
      EXPECT_EQ(p.worldTransform(), QTransform(1.40625, 0, 0, 1.40625, 3.37, 5.81));
    }
    // Inside the ring and away from it the same; along its edges the two
    // anti-aliasings differ by a fraction of the colour.
    int worst = 0;
    for (int y = 0; y < qt.height(); ++y)
      for (int x = 0; x < qt.width(); ++x)
        worst = std::max(worst, PixelDiff(qt.pixel(x, y), ours.pixel(x, y)));
    EXPECT_LE(worst, c.Alpha / 4 + 3);
    EXPECT_LT(test::MeanDiff(qt, ours), 0.2);
    const QRect qtInk = test::InkBox(qt, qt.rect(), 1);
    const QRect ourInk = test::InkBox(ours, ours.rect(), 1);
    EXPECT_LE(std::abs(qtInk.left() - ourInk.left()), 1);
    EXPECT_LE(std::abs(qtInk.top() - ourInk.top()), 1);
    EXPECT_LE(std::abs(qtInk.right() - ourInk.right()), 1);
    EXPECT_LE(std::abs(qtInk.bottom() - ourInk.bottom()), 1);
  }
}

TEST_F(RingFillTest, BlendedIntoTheImageIsQtsBlendToTheBit) {
  // Where no clip can cut, the ring goes straight into the image; a clip
  // that is not a rectangle leaves all of it to Qt's blend. Over a
  // picture, on an opaque and on a translucent target, the two must agree
  // exactly; so must an image copied while it is painted, and one made
  // over memory it may not write: writing straight into a shared or
  // read-only image would part it from the buffer the painter draws into.
  enum class TTarget { Own, ClippedRound, Shared, ReadOnly };
  for (const QImage::Format format :
       {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
    for (const int alpha : {230, 97}) {
      SCOPED_TRACE(testing::Message() << "format " << format << " alpha " << alpha);
      const QRgb color = (static_cast<QRgb>(alpha) << 24) | 0x80E0FF;
      QImage plain(640, 400, format);
      plain.fill(format == QImage::Format_RGB32 ? QColor(Qt::black)
                                                : QColor(40, 0, 90, 120));
      {
        QPainter p(&plain);
        RoomTransform(p);
        p.drawImage(QPointF(60, 20), Picture());
      }
      const std::vector<uchar> memory(plain.constBits(),
                                      plain.constBits() + plain.sizeInBytes());
      // Two rings, one beyond the edge, then a square over them.
      const struct {
        QPointF Centre;
        qreal Radius, Width;
      } rings[] = {{QPointF(150, 100), 87.5, 15}, {QPointF(500, -30), 300, 9}};
      const auto squareOver = [](QPainter& APainter) {
        APainter.fillRect(QRectF(100, 60, 40, 40), QColor(200, 30, 30, 150));
      };
      // Qt's blend: each ring's layer drawn by QPainter onto the picture.
      QImage byQt = plain.copy();
      {
        QPainter p(&byQt);
        for (const auto& ring : rings)
          p.drawImage(QPoint(0, 0), RingLayer(plain.size(), ring.Centre,
                                              ring.Radius, ring.Width, color));
        RoomTransform(p);
        squareOver(p);
      }
      const auto ringed = [&](TTarget ATarget) {
        QImage img = ATarget == TTarget::ReadOnly
                         ? QImage(memory.data(), plain.width(), plain.height(),
                                  plain.bytesPerLine(), format)
                         : plain.copy();
        QPainter p(&img);
        QImage shared;
        if (ATarget == TTarget::Shared) shared = img;  // the painter's pixels
        RoomTransform(p);
        if (ATarget == TTarget::ClippedRound) {
          QPainterPath all;  // round, so Qt clips; wider than the image
          all.addEllipse(QPointF(200, 130), 800, 800);
          p.setClipPath(all);
        }
        for (const auto& ring : rings)
          FillRing(p, ring.Centre, ring.Radius, ring.Width, color);
        squareOver(p);
        p.end();
        return img;
      };
      EXPECT_GT(test::MeanDiff(byQt, plain), 1.0);  // the rings are there
      EXPECT_EQ(ringed(TTarget::ClippedRound), byQt);
      EXPECT_EQ(ringed(TTarget::Own), byQt);
      EXPECT_EQ(ringed(TTarget::Shared), byQt);
      EXPECT_EQ(ringed(TTarget::ReadOnly), byQt);
      EXPECT_EQ(std::memcmp(memory.data(), plain.constBits(), memory.size()), 0);
    }
  }
}

}  // namespace
}  // namespace kometora
