// Shared helpers of the asset generator: a seeded random source that gives
// the same numbers everywhere, frame canvases and PNG output.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>

#include <cstdint>
#include <string>

namespace kometora::art {

// xorshift64*: fully specified, so every machine draws the same art.
class TRandom {
 public:
  explicit TRandom(std::uint64_t ASeed) : FState(ASeed * 2654435761u + 1) {}
  std::uint64_t Next();
  double Real();                          // [0, 1)
  double Range(double ALo, double AHi);   // [ALo, AHi)
  double Signed() { return Range(-1, 1); }

 private:
  std::uint64_t FState;
};

// A transparent ARGB32 premultiplied canvas of AW x AH pixels.
QImage NewFrame(int AW, int AH);

// A painter with antialiasing on, the usual start of every drawing.
void BeginPaint(QPainter& P, QImage& AImage);

// Makes every pixel inside [AL, AR] x [AT, AB] either fully opaque or fully
// transparent, so that pixel-exact collision sees a crisp body.
void MakeCrisp(QImage& AImage, int AL, int AR, int AT, int AB,
               int AThreshold = 110);

// Writes AImage as an 8-bit RGBA PNG. False on failure.
bool SavePng(const QImage& AImage, const std::string& AFile);

QColor Mix(const QColor& A, const QColor& B, double AT);
double Clamp01(double X);
double SmoothStep(double AE0, double AE1, double X);
constexpr double Pi = 3.14159265358979323846;

}  // namespace kometora::art
