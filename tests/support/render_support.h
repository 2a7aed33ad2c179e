// Helpers of the drawing tests: an asset folder of made-up pictures in a
// temporary folder, and pixel queries on rendered frames.
#pragma once

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/UGame.h"

namespace kometora::test {

// The flat colour every frame of a sprite is filled with in the solid
// folder: one distinct, fully opaque colour per sprite.
inline QRgb SpriteColor(TSpriteId ASprite) {
  const int i = static_cast<int>(ASprite);
  return qRgb(40 + (i * 97) % 200, 60 + (i * 53) % 190, 30 + (i * 151) % 220);
}

constexpr QRgb BackgroundColor = 0xFF203040;
constexpr QRgb LogoColor = 0xFFC0A020;
constexpr int BackgroundW = 700, BackgroundH = 500;
constexpr int LogoW = 300, LogoH = 120;

// A picture with structure and soft transparent edges, so that scaling
// differences show: a radial alpha falloff over a colour ramp.
inline QImage TexturedFrame(int AW, int AH, int ASeed) {
  QImage img(AW, AH, QImage::Format_ARGB32);
  for (int y = 0; y < AH; ++y)
    for (int x = 0; x < AW; ++x) {
      const double dx = (x + 0.5) / AW - 0.5, dy = (y + 0.5) / AH - 0.5;
      const double d = std::min(1.0, 2 * std::sqrt(dx * dx + dy * dy));
      const int a = static_cast<int>(255 * (1 - d * d));
      img.setPixel(x, y, qRgba((x * 7 + ASeed * 31) % 256,
                               (y * 5 + ASeed * 17) % 256,
                               ((x + y) * 3) % 256, a));
    }
  return img;
}

// Writes every frame of every sprite plus background and logo into
// AFolder: flat sprite colours (Textured false) or textured frames.
inline void WriteAssets(const QString& AFolder, bool ATextured = false) {
  QDir(AFolder).mkpath(QStringLiteral("Sprites"));
  for (int s = 0; s < SpriteCount; ++s) {
    const TSpriteDef& d = SpriteDefs[static_cast<std::size_t>(s)];
    for (int f = 0; f < d.Frames; ++f) {
      QImage img;
      if (ATextured) {
        img = TexturedFrame(d.W, d.H, s * 100 + f);
      } else {
        img = QImage(d.W, d.H, QImage::Format_ARGB32);
        img.fill(SpriteColor(static_cast<TSpriteId>(s)));
      }
      img.save(QStringLiteral("%1/Sprites/%2_%3.png")
                   .arg(AFolder, QString::fromLatin1(d.FileName))
                   .arg(f));
    }
  }
  QImage bg(BackgroundW, BackgroundH, QImage::Format_ARGB32);
  bg.fill(BackgroundColor);
  bg.save(AFolder + QStringLiteral("/Sternenhimmel.png"));
  QImage logo(LogoW, LogoH, QImage::Format_ARGB32);
  logo.fill(LogoColor);
  logo.save(AFolder + QStringLiteral("/Logo.png"));
}

// Largest per-channel difference of two pixels.
inline int PixelDiff(QRgb A, QRgb B) {
  return std::max({std::abs(qRed(A) - qRed(B)), std::abs(qGreen(A) - qGreen(B)),
                   std::abs(qBlue(A) - qBlue(B))});
}

// Summed difference of two images of the same size, per pixel and channel.
inline double MeanDiff(const QImage& A, const QImage& B) {
  double sum = 0;
  for (int y = 0; y < A.height(); ++y)
    for (int x = 0; x < A.width(); ++x) {
      const QRgb a = A.pixel(x, y), b = B.pixel(x, y);
      sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
             std::abs(qBlue(a) - qBlue(b));
    }
  return sum / (3.0 * A.width() * A.height());
}

// The smallest rectangle holding every pixel that is not black.
inline QRect InkBox(const QImage& AImage, const QRect& AArea, int AMin = 24) {
  QRect box;
  const QRect area = AArea.intersected(AImage.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb p = AImage.pixel(x, y);
      if (std::max({qRed(p), qGreen(p), qBlue(p)}) >= AMin)
        box |= QRect(x, y, 1, 1);
    }
  return box;
}

// Number of pixels in AArea whose colour is within ATolerance of AColor.
inline int CountColor(const QImage& AImage, const QRect& AArea, QRgb AColor,
                      int ATolerance = 8) {
  int n = 0;
  const QRect area = AArea.intersected(AImage.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (PixelDiff(AImage.pixel(x, y), AColor) <= ATolerance) ++n;
  return n;
}

}  // namespace kometora::test
