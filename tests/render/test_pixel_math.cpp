// The pixel arithmetic against Qt's own blends of the same pixels: it
// stands in for them, so it must give their results to the bit, on its
// own and four pixels at a time.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>

#include <vector>

#include "render/UPixelMath.h"

namespace kometora {
namespace {

// Premultiplied pixels: opaque, translucent, empty, extremes.
const std::vector<QRgb> Pixels = {
    0xFF000000, 0xFFFFFFFF, 0xFF203040, 0xFF80E8FF, 0x80402010, 0x7F7F0000,
    0x01010101, 0x00000000, 0xC0C08000, 0x40004020, 0xFE01FE7F, 0x10100F0E,
    0xFFC0A020,  // thirteen: three groups of four and one alone
};

// Premultiplied colours laid over them: the flash, the veil, ring edges.
const std::vector<QRgb> Colors = {
    0x8C7F888C, 0x0F0D0E0F, 0xA000000A, 0xFFFFFFFF, 0x00000000,
    0x01000001, 0xE673C9E6, 0x3C1E343C, 0xFE00FEFE,
};

// A row of Pixels as an image of one row.
QImage Row() {
  QImage img(static_cast<int>(Pixels.size()), 1,
             QImage::Format_ARGB32_Premultiplied);
  for (std::size_t i = 0; i < Pixels.size(); ++i)
    reinterpret_cast<QRgb*>(img.scanLine(0))[i] = Pixels[i];
  return img;
}

std::vector<QRgb> RowPixels(const QImage& AImage) {
  const auto* line = reinterpret_cast<const QRgb*>(AImage.constScanLine(0));
  return std::vector<QRgb>(line, line + AImage.width());
}

// AColor over the row by Qt, in AMode: a picture of that one colour drawn
// over it, as the ring's strips and the tinted copies are drawn.
std::vector<QRgb> ByQt(QRgb AColor, QPainter::CompositionMode AMode) {
  QImage img = Row();
  QImage color(img.size(), QImage::Format_ARGB32_Premultiplied);
  color.fill(AColor);
  QPainter p(&img);
  p.setCompositionMode(AMode);
  p.drawImage(0, 0, color);
  p.end();
  return RowPixels(img);
}

TEST(PixelMath, BlendIsQtsSourceOver) {
  for (const QRgb color : Colors) {
    SCOPED_TRACE(testing::Message() << std::hex << color);
    const std::vector<QRgb> qt =
        ByQt(color, QPainter::CompositionMode_SourceOver);
    std::vector<QRgb> one = Pixels, run = Pixels;
    for (QRgb& p : one) p = pixel::Blend(p, color);
    pixel::BlendRun(run.data(), static_cast<int>(run.size()), color);
    EXPECT_EQ(one, qt);
    EXPECT_EQ(run, qt);
  }
}

TEST(PixelMath, AtopIsQtsSourceAtop) {
  for (const QRgb color : Colors) {
    SCOPED_TRACE(testing::Message() << std::hex << color);
    const std::vector<QRgb> qt =
        ByQt(color, QPainter::CompositionMode_SourceAtop);
    std::vector<QRgb> one = Pixels, copy(Pixels.size()), inPlace = Pixels;
    for (QRgb& p : one) p = pixel::Atop(p, color);
    const int n = static_cast<int>(Pixels.size());
    pixel::AtopRun(Pixels.data(), copy.data(), n, color);
    pixel::AtopRun(inPlace.data(), inPlace.data(), n, color);
    EXPECT_EQ(one, qt);
    EXPECT_EQ(copy, qt);
    EXPECT_EQ(inPlace, qt);
  }
}

}  // namespace
}  // namespace kometora
