// Search organisation after
//   Mark VW, Woods AJ, Ball KK, Roth DL, Mennemeier M (2004). Disorganized
//   search on cancellation is not a consequence of neglect. Neurology 63,
//   78-84 (intersections, inter-cancellation distance, best r), and
//   Dalmaijer ES, Van der Stigchel S, Nijboer TCW, Cornelissen THW, Husain M
//   (2014). CancellationTools: all-in-one software for administration and
//   analysis of cancellation tasks. Behavior Research Methods 47, 1065-1075
//   (the intersection rate and the standardised distance).
#include "searchtest/UCancellationPath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace kometora {

namespace {

std::int64_t Orientation(const TPathPoint& A, const TPathPoint& B, const TPathPoint& C) {
  const std::int64_t cross = static_cast<std::int64_t>(B.X - A.X) * (C.Y - A.Y) -
                             static_cast<std::int64_t>(B.Y - A.Y) * (C.X - A.X);
  return (cross > 0) - (cross < 0);
}

// A crossing in the strict sense: each segment has the other's ends on
// opposite sides. Segments that only touch (a revisited target) do not
// cross; whole-number positions keep the test exact.
bool Cross(const TPathPoint& A, const TPathPoint& B, const TPathPoint& C, const TPathPoint& D) {
  return Orientation(A, B, C) * Orientation(A, B, D) < 0 &&
         Orientation(C, D, A) * Orientation(C, D, B) < 0;
}

// A segment with its ends in a fixed order, so that the same two points
// give the same segment whichever way the path ran between them.
struct TSegment {
  TPathPoint A, B;
  auto operator<=>(const TSegment& AOther) const {
    return std::tie(A.X, A.Y, B.X, B.Y) <=> std::tie(AOther.A.X, AOther.A.Y, AOther.B.X, AOther.B.Y);
  }
  bool operator==(const TSegment&) const = default;
};

TSegment SegmentOf(const TPathPoint& AFrom, const TPathPoint& ATo) {
  const bool ordered = std::tie(AFrom.X, AFrom.Y) <= std::tie(ATo.X, ATo.Y);
  return ordered ? TSegment{AFrom, ATo} : TSegment{ATo, AFrom};
}

struct TSegmentCount {
  TSegment Segment;
  std::int64_t Count = 0;  // how often the path runs along it
};

// The path's segments, each once with how often it occurs.
std::vector<TSegmentCount> DistinctSegments(const std::vector<TPathPoint>& APath) {
  std::vector<TSegment> segments;
  segments.reserve(APath.size());
  for (std::size_t i = 0; i + 1 < APath.size(); ++i) segments.push_back(SegmentOf(APath[i], APath[i + 1]));
  std::sort(segments.begin(), segments.end());
  std::vector<TSegmentCount> distinct;
  for (const TSegment& segment : segments) {
    if (distinct.empty() || !(distinct.back().Segment == segment)) distinct.push_back({segment, 0});
    ++distinct.back().Count;
  }
  return distinct;
}

// Pairs of the path's segments that cross. Whether two segments cross
// depends on their ends alone, and segments that share a point (neighbours
// on the path, or the same segment run twice) never do; so every segment is
// counted once with its multiplicity. The path's points are the sheet's
// target centres, which leaves at most 64 * 63 / 2 distinct segments
// however long the test ran: a file of a million clicks costs a sort.
std::int64_t Crossings(const std::vector<TPathPoint>& APath) {
  const std::vector<TSegmentCount> segments = DistinctSegments(APath);
  std::int64_t count = 0;
  for (std::size_t i = 0; i < segments.size(); ++i)
    for (std::size_t j = i + 1; j < segments.size(); ++j) {
      const TSegment& s = segments[i].Segment;
      const TSegment& t = segments[j].Segment;
      if (Cross(s.A, s.B, t.A, t.B)) count += segments[i].Count * segments[j].Count;
    }
  return count;
}

double Distance(std::int32_t AX1, std::int32_t AY1, std::int32_t AX2, std::int32_t AY2) {
  return std::hypot(static_cast<double>(AX2 - AX1), static_cast<double>(AY2 - AY1));
}

double MeanStep(const std::vector<TPathPoint>& APath) {
  double sum = 0;
  for (std::size_t i = 0; i + 1 < APath.size(); ++i)
    sum += Distance(APath[i].X, APath[i].Y, APath[i + 1].X, APath[i + 1].Y);
  return sum / static_cast<double>(APath.size() - 1);
}

std::optional<double> MeanNearestNeighbour(const TSheet& ASheet) {
  double sum = 0;
  std::size_t targets = 0;
  for (const TSymbol& a : ASheet.Symbols) {
    if (!IsTarget(a)) continue;
    double nearest = std::numeric_limits<double>::infinity();
    for (const TSymbol& b : ASheet.Symbols)
      if (IsTarget(b) && &a != &b) nearest = std::min(nearest, Distance(a.X, a.Y, b.X, b.Y));
    sum += nearest;
    ++targets;
  }
  if (targets < 2) return std::nullopt;
  return sum / static_cast<double>(targets);
}

// Pearson's r between the order of the points (1, 2, ...) and one
// coordinate; empty when the coordinate does not vary.
std::optional<double> OrderCorrelation(const std::vector<TPathPoint>& APath,
                                       std::int32_t TPathPoint::*ACoordinate) {
  const double n = static_cast<double>(APath.size());
  const double meanOrder = (n + 1) / 2;
  double mean = 0;
  for (const TPathPoint& point : APath) mean += point.*ACoordinate;
  mean /= n;
  double cov = 0, varOrder = 0, var = 0;
  for (std::size_t i = 0; i < APath.size(); ++i) {
    const double dOrder = static_cast<double>(i + 1) - meanOrder;
    const double d = APath[i].*ACoordinate - mean;
    cov += dOrder * d;
    varOrder += dOrder * dOrder;
    var += d * d;
  }
  if (var == 0) return std::nullopt;
  return cov / std::sqrt(varOrder * var);
}

constexpr std::size_t PointsForOrder = 3;  // two points always lie on a line

}  // namespace

std::vector<TPathPoint> CancellationPath(const TSheet& ASheet, const std::vector<TClick>& AClicks) {
  std::vector<TPathPoint> path;
  std::optional<std::size_t> previous;
  for (const TClick& click : AClicks) {
    if (click.Hit == TClickHit::chMisclick || !click.Symbol) continue;
    if (*click.Symbol >= ASheet.Symbols.size() || click.Symbol == previous) continue;
    previous = click.Symbol;
    path.push_back({ASheet.Symbols[*click.Symbol].X, ASheet.Symbols[*click.Symbol].Y});
  }
  return path;
}

// Dalmaijer et al. divide by the cancellations without immediate revisits,
// which are the path's points.
std::optional<double> IntersectionRate(const std::vector<TPathPoint>& APath) {
  if (APath.size() < PointsForOrder) return std::nullopt;
  return static_cast<double>(Crossings(APath)) / static_cast<double>(APath.size());
}

// Standardised by the targets' spacing, so that sheets of different density
// compare (Dalmaijer et al.); steps of length zero are already left out of
// the path.
std::optional<double> StandardisedIcd(const std::vector<TPathPoint>& APath, const TSheet& ASheet) {
  const std::optional<double> spacing = MeanNearestNeighbour(ASheet);
  if (APath.size() < 2 || !spacing || *spacing == 0) return std::nullopt;
  return MeanStep(APath) / *spacing;
}

// Mark et al.'s "best r": a search that runs along rows or columns
// correlates its order strongly with one of the axes.
std::optional<double> BestR(const std::vector<TPathPoint>& APath) {
  if (APath.size() < PointsForOrder) return std::nullopt;
  const std::optional<double> rx = OrderCorrelation(APath, &TPathPoint::X);
  const std::optional<double> ry = OrderCorrelation(APath, &TPathPoint::Y);
  if (!rx && !ry) return std::nullopt;
  return std::max(rx ? std::fabs(*rx) : 0.0, ry ? std::fabs(*ry) : 0.0);
}

}  // namespace kometora
