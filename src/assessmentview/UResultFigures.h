// The key figures of a search test as the result view and its printed page
// show them: German labels and values, decimals with a comma, "–" for a
// measure that is empty (a paper test has no time or order). Free of Qt.
#pragma once

#include <string>
#include <vector>

#include "assessment/UCancelMeasures.h"

namespace kometora {

struct TFigureLine {
  std::string Label;
  std::string Value;
};

std::vector<TFigureLine> ResultFigures(const TCancelMeasures& AMeasures);

// A value with ADecimals decimals and a decimal comma; "+" before a positive
// value when ASigned. "–" when empty.
std::string DecimalComma(const std::optional<double>& AValue, int ADecimals,
                         bool ASigned = false);

// The reference band of the Center of Cancellation: healthy people's CoC on
// the paper cancellation tests lies within ±0.081 (Rorden & Karnath 2010).
// It is not normed for this sheet.
inline constexpr double CocReferenceBand = 0.081;

}  // namespace kometora
