// A chart canvas for tests: it records what is drawn instead of drawing.
#pragma once

#include <string>
#include <vector>

#include "printing/UChartCanvas.h"

namespace kometora {

// Records what is drawn. Text metrics follow a fixed model so that the
// geometry can be worked out by hand: every character (code point) is
// 0.6 em wide, a line is 1.25 em high, both rounded up.
class TRecordingCanvas : public TChartCanvas {
 public:
  enum class TOpKind { opFill, opLine, opText };
  struct TOp {
    TOpKind Kind;
    int X1, Y1, X2, Y2;  // for texts: the top-left corner in X1, Y1
    TRgb Color;
    std::string Text;
    TCanvasFont Font;
  };

  void SetFont(const TCanvasFont& AFont) override { FFont = AFont; }
  void SetColor(TRgb AColor) override { FColor = AColor; }
  void FillRect(int AX1, int AY1, int AX2, int AY2) override;
  void Line(int AX1, int AY1, int AX2, int AY2) override;
  void TextOut(int AX, int AY, const std::string& AText) override;
  int TextWidth(const std::string& AText) override;
  int TextHeight(const std::string& AText) override;

  const std::vector<TOp>& Ops() const { return FOps; }
  std::vector<TOp> OfKind(TOpKind AKind) const;
  // The first text operation with exactly this text, or nullptr.
  const TOp* FindText(const std::string& AText) const;

 private:
  TCanvasFont FFont;
  TRgb FColor = 0;
  std::vector<TOp> FOps;
};

}  // namespace kometora
