/*
 * Helpers shared by the asset generator. A xorshift64* source gives the same number sequence for
 * the same seed. Frames are created transparent and painted with antialiasing. MakeCrisp hardens
 * alpha inside a box for pixel collision, SavePng writes straight RGBA through libpng, and a few
 * colour and easing helpers round it out.
 */
#include "ArtCommon.h"

#include <png.h>

#include <algorithm>
#include <vector>

namespace kometora::art {

// Three shift-xor steps update the state, and only the returned value is multiplied, never the
// stored state.
std::uint64_t TRandom::Next() {
  FState ^= FState >> 12;
  FState ^= FState << 25;
  FState ^= FState >> 27;
  return FState * 2685821657736338717ull;
}

// The top 53 bits divided by 2^53 give a value in [0, 1) that a double holds exactly.
double TRandom::Real() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }

double TRandom::Range(double ALo, double AHi) { return ALo + (AHi - ALo) * Real(); }

QImage NewFrame(int AW, int AH) {
  QImage I(AW, AH, QImage::Format_ARGB32_Premultiplied);
  I.fill(Qt::transparent);
  return I;
}

void BeginPaint(QPainter& P, QImage& AImage) {
  P.begin(&AImage);
  P.setRenderHint(QPainter::Antialiasing, true);
  P.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

// The image is converted to straight alpha first, so forcing alpha to 255 keeps the colour as
// drawn instead of leaving premultiplied channels too dark. The box is clipped to the image.
// Pixels below the threshold become fully transparent black.
void MakeCrisp(QImage& AImage, int AL, int AR, int AT, int AB, int AThreshold) {
  AImage = AImage.convertToFormat(QImage::Format_ARGB32);
  for (int y = std::max(AT, 0); y <= std::min(AB, AImage.height() - 1); ++y) {
    auto* Row = reinterpret_cast<QRgb*>(AImage.scanLine(y));
    for (int x = std::max(AL, 0); x <= std::min(AR, AImage.width() - 1); ++x) {
      const QRgb C = Row[x];
      Row[x] = qAlpha(C) < AThreshold ? 0u : (C | 0xFF000000u);
    }
  }
  AImage = AImage.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

bool SavePng(const QImage& AImage, const std::string& AFile) {
  // libpng's simplified API wants straight RGBA bytes, and the QImage row stride is passed on as
  // given.
  const QImage Straight = AImage.convertToFormat(QImage::Format_RGBA8888);
  png_image Image{};
  Image.version = PNG_IMAGE_VERSION;
  Image.width = png_uint_32(Straight.width());
  Image.height = png_uint_32(Straight.height());
  Image.format = PNG_FORMAT_RGBA;
  const int Ok = png_image_write_to_file(&Image, AFile.c_str(), 0,
                                         Straight.constBits(),
                                         png_int_32(Straight.bytesPerLine()),
                                         nullptr);
  // Releases libpng's internal state for this image whether or not the write succeeded.
  png_image_free(&Image);
  return Ok != 0;
}

// Interpolates each channel linearly, alpha included, and T is clamped so the result stays between
// A and B.
QColor Mix(const QColor& A, const QColor& B, double AT) {
  const double T = Clamp01(AT);
  return QColor::fromRgbF(float(A.redF() + (B.redF() - A.redF()) * T),
                          float(A.greenF() + (B.greenF() - A.greenF()) * T),
                          float(A.blueF() + (B.blueF() - A.blueF()) * T),
                          float(A.alphaF() + (B.alphaF() - A.alphaF()) * T));
}

double Clamp01(double X) { return X < 0 ? 0 : X > 1 ? 1 : X; }

// Uses 3t² − 2t³ on the clamped position. A point halfway between the edges gives T = 0.5 and
// result 0.5.
double SmoothStep(double AE0, double AE1, double X) {
  const double T = Clamp01((X - AE0) / (AE1 - AE0));
  return T * T * (3 - 2 * T);
}

}  // namespace kometora::art
