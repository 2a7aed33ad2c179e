/*
 * Turns a test's measures into the labelled lines of the result view. Targets found in each half
 * are shown against half of TargetCount, the CoC is signed to three decimals, times are given in
 * seconds to one decimal, and absent values appear as the dash.
 */
#include "assessmentview/UResultFigures.h"

#include <cstdio>

#include "assessment/UMeasureTable.h"

namespace kometora {

namespace {

constexpr const char* Empty = "–";
// Half the targets, rounded down; 40 targets give "12 von 20".
constexpr int TargetsPerHalf = static_cast<int>(TargetCount / 2);

std::string OutOfHalf(std::int32_t AFound) {
  return std::to_string(AFound) + " von " + std::to_string(TargetsPerHalf);
}

std::string Seconds(const std::optional<double>& ASeconds) {
  return ASeconds ? DecimalComma(ASeconds, 1) + " s" : Empty;
}

std::string FirstFound(const TCancelMeasures& M) {
  return M.FirstQuadrant ? std::string(QuadrantName(*M.FirstQuadrant)) : Empty;
}

}  // namespace

std::string DecimalComma(const std::optional<double>& AValue, int ADecimals, bool ASigned) {
  if (!AValue) return Empty;
  char text[64];
  // The precision comes from ADecimals; 0.05 with three decimals and signed gives "+0.050", which
  // becomes "+0,050".
  std::snprintf(text, sizeof text, ASigned ? "%+.*f" : "%.*f", ADecimals, *AValue);
  std::string result(text);
  // "%f" writes at most one '.', the decimal point, so only that point turns into a comma.
  for (char& c : result)
    if (c == '.') c = ',';
  return result;
}

std::vector<TFigureLine> ResultFigures(const TCancelMeasures& M) {
  return {
      {"Gefunden links", OutOfHalf(M.FoundLeft)},
      {"Gefunden rechts", OutOfHalf(M.FoundRight)},
      {"CoC horizontal", DecimalComma(M.CocX, 3, true)},
      {"CoC vertikal", DecimalComma(M.CocY, 3, true)},
      {"Dauer bis zum letzten Fund", Seconds(M.DurationSec)},
      {"Gesamtzeit", Seconds(M.TotalSec)},
      {"Erster Fund", FirstFound(M)},
      {"Fehlklicks", std::to_string(M.Misclicks)},
      {"Erneut markiert", std::to_string(M.Revisits)},
  };
}

}  // namespace kometora
