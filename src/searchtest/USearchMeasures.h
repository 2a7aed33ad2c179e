// The measures of a search test, as neglect research scores a cancellation
// task; the sources are named where each is computed (USearchMeasures.cpp).
// A measure that is undefined for the test (nothing cancelled, too few
// cancellations for a path, a paper test for order and time) is empty, never
// 0. Positions are those of the sheet: x to the right, y upward.
#pragma once

#include <cstdint>
#include <optional>

#include "searchtest/USearchRecord.h"
#include "searchtest/USheet.h"

namespace kometora {

// Quadrants of the sheet as the right/left rule splits it (xcal > 0.5 is
// right, ycal > 0.5 is up).
enum class TQuadrant { quUpperLeft, quUpperRight, quLowerLeft, quLowerRight };

struct TSearchMeasures {
  std::optional<double> CocX;  // Center of Cancellation, -1..1, positive = right
  std::optional<double> CocY;  // the same upward
  std::int32_t FoundLeft = 0;  // targets marked, xcal <= 0.5
  std::int32_t FoundRight = 0;
  std::int32_t MissedLeft = 0;
  std::int32_t MissedRight = 0;
  std::int32_t Misclicks = 0;
  std::int32_t Revisits = 0;
  std::optional<std::int32_t> RevisitsImmediate;  // the same target twice in a row
  std::optional<std::int32_t> RevisitsDelayed;
  std::optional<double> FirstXcal;  // the first cancellation
  std::optional<double> FirstYcal;
  std::optional<TQuadrant> FirstQuadrant;
  std::optional<double> DurationSec;  // to the last cancellation
  std::optional<double> QScore;
  std::optional<double> IntersectionRate;
  std::optional<double> StandardisedIcd;  // inter-cancellation distance
  std::optional<double> BestR;
  std::optional<double> TotalSec;  // to "Fertig"
};

TSearchMeasures ComputeMeasures(const TSheet& ASheet, const TSearchRecord& ARecord);

}  // namespace kometora
