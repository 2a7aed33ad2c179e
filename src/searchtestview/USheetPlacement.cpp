/*
 * Scales the sheet by the smaller of its two fitting ratios and centres it in the area; points map
 * between sheet units (y up) and pixels (y down) by flipping y against SheetHeight.
 */
#include "searchtestview/USheetPlacement.h"

#include <algorithm>
#include <cmath>

namespace kometora {

TSheetPlacement::TSheetPlacement(double ALeft, double ATop, double AWidth, double AHeight)
    : FScale(std::max(0.0, std::min(AWidth / SheetWidth, AHeight / SheetHeight))) {
  FLeft = ALeft + (AWidth - Width()) / 2;
  FTop = ATop + (AHeight - Height()) / 2;
}

TPixelPoint TSheetPlacement::ToPixels(std::int32_t AX, std::int32_t AY) const {
  return {FLeft + AX * FScale, FTop + (SheetHeight - AY) * FScale};
}

TSheetPoint TSheetPlacement::ToSheet(double AX, double AY) const {
  // A zero scale, from an empty or negative area, would otherwise mean dividing by zero.
  if (FScale <= 0) return {};
  return {static_cast<std::int32_t>(std::lround((AX - FLeft) / FScale)),
          static_cast<std::int32_t>(std::lround(SheetHeight - (AY - FTop) / FScale))};
}

bool TSheetPlacement::Contains(double AX, double AY) const {
  return AX >= FLeft && AX < FLeft + Width() && AY >= FTop && AY < FTop + Height();
}

}  // namespace kometora
