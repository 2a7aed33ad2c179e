// The few drawing operations a history chart needs, so that the same chart
// code draws on the screen, on a printer page and into a test recording.
#pragma once

#include <cstdint>
#include <string>

namespace kometora {

// 0xRRGGBB.
using TRgb = std::uint32_t;

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
};

struct TCanvasFont {
  std::string Family = "Segoe UI";
  bool Bold = false;
  int PixelSize = 12;  // em height in device pixels
};

// Texts are UTF-8. Font and colour stay in effect until changed; every
// operation uses the state at the moment it is called.
class TChartCanvas {
 public:
  virtual ~TChartCanvas() = default;

  virtual void SetFont(const TCanvasFont& AFont) = 0;
  virtual void SetColor(TRgb AColor) = 0;

  // Fills [X1, X2) x [Y1, Y2) with the current colour.
  virtual void FillRect(int AX1, int AY1, int AX2, int AY2) = 0;
  // A line one device pixel wide in the current colour.
  virtual void Line(int AX1, int AY1, int AX2, int AY2) = 0;
  // Draws AText with its top-left corner at (AX, AY), without background.
  virtual void TextOut(int AX, int AY, const std::string& AText) = 0;
  virtual int TextWidth(const std::string& AText) = 0;
  // Line height of the current font: ascent plus descent.
  virtual int TextHeight(const std::string& AText) = 0;
};

}  // namespace kometora
