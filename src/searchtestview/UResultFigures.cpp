/*
 * Builds the result's nine label and value pairs: found counts out of half the targets, times with
 * one decimal and " s", and the no-value mark wherever a measure is empty.
 */
#include "searchtestview/UResultFigures.h"

#include "base/UNumberText.h"

namespace kometora {

namespace {

const std::string Empty(NoValueText);
// Integer division: with 16 targets a count reads "7 von 8"; an odd count would be rounded down.
constexpr int TargetsPerHalf = static_cast<int>(TargetCount / 2);

std::string OutOfHalf(std::int32_t AFound) {
  return std::to_string(AFound) + " von " + std::to_string(TargetsPerHalf);
}

std::string Seconds(const std::optional<double>& ASeconds) {
  // An empty time gives the no-value mark instead of "0,0 s".
  return ASeconds ? FigureText(ASeconds, 1) + " s" : Empty;
}

std::string FirstFound(const TSearchMeasures& M) {
  return M.FirstQuadrant ? std::string(QuadrantName(*M.FirstQuadrant)) : Empty;
}

}  // namespace

std::vector<TFigureLine> ResultFigures(const TSearchMeasures& M) {
  return {
      {"Gefunden links", OutOfHalf(M.FoundLeft)},
      {"Gefunden rechts", OutOfHalf(M.FoundRight)},
      {"CoC horizontal", CocText(M.CocX)},
      {"CoC vertikal", CocText(M.CocY)},
      {"Dauer bis zum letzten Fund", Seconds(M.DurationSec)},
      {"Gesamtzeit", Seconds(M.TotalSec)},
      {"Erster Fund", FirstFound(M)},
      {"Fehlklicks", std::to_string(M.Misclicks)},
      {"Erneut markiert", std::to_string(M.Revisits)},
  };
}

}  // namespace kometora
