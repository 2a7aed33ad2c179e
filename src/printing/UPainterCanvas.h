// TChartCanvas over a QPainter: serves the screen and the printer alike.
#pragma once

#include "printing/UChartCanvas.h"

class QPainter;

namespace kometora {

class TPainterCanvas : public TChartCanvas {
 public:
  explicit TPainterCanvas(QPainter& APainter);

  void SetFont(const TCanvasFont& AFont) override;
  void SetColor(TRgb AColor) override;
  void FillRect(int AX1, int AY1, int AX2, int AY2) override;
  void Line(int AX1, int AY1, int AX2, int AY2) override;
  void TextOut(int AX, int AY, const std::string& AText) override;
  int TextWidth(const std::string& AText) override;
  int TextHeight(const std::string& AText) override;

 private:
  QPainter& FPainter;
  TRgb FColor = 0;
};

}  // namespace kometora
