// The search organisation of a test: the path through its successive
// cancellations and the measures of how orderly it is, after Mark et al.
// 2004 and Dalmaijer et al. 2014 (see UCancellationPath.cpp).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "searchtest/USearchRecord.h"
#include "searchtest/USheet.h"

namespace kometora {

struct TPathPoint {
  std::int32_t X = 0;  // sheet units: the centre of the cancelled target
  std::int32_t Y = 0;
  bool operator==(const TPathPoint&) const = default;
};

// The centres of the targets that the clicks hit (new marks and revisits),
// in click order, with immediate revisits left out: the same target twice
// in a row adds no step.
std::vector<TPathPoint> CancellationPath(const TSheet& ASheet, const std::vector<TClick>& AClicks);

// Crossings of the path's segments per point of the path; empty below three points.
std::optional<double> IntersectionRate(const std::vector<TPathPoint>& APath);
// The mean step length over the mean nearest-neighbour distance between the
// sheet's targets; empty below two points or two targets.
std::optional<double> StandardisedIcd(const std::vector<TPathPoint>& APath, const TSheet& ASheet);
// max(|r(order, x)|, |r(order, y)|), leaving out a correlation that is
// undefined (no spread); empty below three points or when both are undefined.
std::optional<double> BestR(const std::vector<TPathPoint>& APath);

}  // namespace kometora
