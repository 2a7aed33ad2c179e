// Tints against Qt's own fills: a tinted colour must be the fills over an
// opaque pixel of it, and a tinted picture the fills laid atop it, to the
// bit, or the picture would change when a flash or the veil comes.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>

#include <vector>

#include "render/UTints.h"
#include "render_support.h"

namespace kometora {
namespace {

// A flash fresh and fading, the pause veil, both, and a tint whose
// premultiplied channel (36 of alpha 44) rounds differently atop a pixel
// than over it.
const std::vector<QRgb> TintCases[] = {
    {0x8CE8F8FF}, {0x0FE8F8FF}, {0xA0000010}, {0x46E8F8FF, 0xA0000010},
    {0x2CD1D1D1}};

TEST(Tints, ColorIsTheFillsOverIt) {
  for (const std::vector<QRgb>& tints : TintCases) {
    SCOPED_TRACE(testing::Message() << std::hex << tints.front());
    TTints t;
    t.Set(tints);
    for (int level = 0; level < 256; ++level) {
      const QRgb color = qRgba(level, 255 - level, (level * 7) % 256, 0x80);
      QImage qt(1, 1, QImage::Format_RGB32);
      qt.fill(QColor::fromRgb(color));
      QPainter p(&qt);
      for (const QRgb tint : tints) p.fillRect(0, 0, 1, 1, QColor::fromRgba(tint));
      p.end();
      ASSERT_EQ(t.Color(color), (qt.pixel(0, 0) & 0x00FFFFFFu) | 0x80000000u)
          << "level " << level;
    }
  }
}

TEST(Tints, PictureIsTheFillsAtopIt) {
  // Soft edges: every alpha from empty to opaque.
  const QImage picture = test::TexturedFrame(61, 37, 3).convertToFormat(
      QImage::Format_ARGB32_Premultiplied);
  QImage copy;
  TTints t;
  for (const std::vector<QRgb>& tints : TintCases) {
    SCOPED_TRACE(testing::Message() << std::hex << tints.front());
    QImage qt = picture.copy();
    QPainter p(&qt);
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    for (const QRgb tint : tints) p.fillRect(qt.rect(), QColor::fromRgba(tint));
    p.end();
    t.Set(tints);
    t.Picture(picture, copy);  // made anew in the same memory each time
    EXPECT_EQ(copy, qt);
  }
}

}  // namespace
}  // namespace kometora
