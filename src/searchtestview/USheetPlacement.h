// Where the sheet lies in an area of the screen or a page: centred, as large
// as the area allows in the sheet's own A4-landscape shape, and how a point
// turns from sheet units (y upward) into pixels (y downward) and back.
// Free of Qt, so the click rule can be checked without a window.
#pragma once

#include <cstdint>

#include "searchtest/USheet.h"

namespace kometora {

struct TPixelPoint {
  double X = 0;  // pixels
  double Y = 0;  // pixels
};

struct TSheetPoint {
  std::int32_t X = 0;  // sheet units
  std::int32_t Y = 0;  // sheet units
};

class TSheetPlacement {
 public:
  TSheetPlacement() = default;
  // The largest sheet that fits into [ALeft, ALeft + AWidth) x [ATop, ATop + AHeight).
  TSheetPlacement(double ALeft, double ATop, double AWidth, double AHeight);

  double Left() const { return FLeft; }      // pixels
  double Top() const { return FTop; }        // pixels
  double Width() const { return SheetWidth * FScale; }
  double Height() const { return SheetHeight * FScale; }
  double Scale() const { return FScale; }    // pixels per sheet unit
  double SymbolPixels() const { return SymbolSize * FScale; }

  TPixelPoint ToPixels(std::int32_t AX, std::int32_t AY) const;
  // The nearest whole sheet position; outside the sheet too.
  TSheetPoint ToSheet(double AX, double AY) const;
  bool Contains(double AX, double AY) const;

 private:
  double FLeft = 0;
  double FTop = 0;
  double FScale = 0;
};

}  // namespace kometora
