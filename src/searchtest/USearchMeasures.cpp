// The measures of a cancellation test. Sources:
//   Rorden C, Karnath H-O (2010). A simple measure of neglect severity.
//   Neuropsychologia 48, 2758-2763: the Center of Cancellation (CoC).
//   Hills EC, Geldmacher DS (1998). The effect of character and array type
//   on visual spatial search quality following traumatic brain injury.
//   Brain Injury 12, 69-76: the Q score.
//   The search organisation is in UCancellationPath.cpp.
#include "searchtest/USearchMeasures.h"

#include <algorithm>
#include <limits>

#include "searchtest/UCancellationPath.h"

namespace kometora {

namespace {

// A target with its position scaled to 0..1 between the sheet's outermost
// targets; empty on an axis where all targets share one position.
struct TScaledTarget {
  std::size_t Symbol = 0;
  std::optional<double> Xcal;
  std::optional<double> Ycal;
  bool Marked = false;
};

std::optional<double> Scaled(std::int32_t AValue, std::int32_t AMin, std::int32_t AMax) {
  if (AMax == AMin) return std::nullopt;
  return static_cast<double>(AValue - AMin) / (AMax - AMin);
}

std::vector<TScaledTarget> ScaledTargets(const TSheet& ASheet, const std::vector<TClick>& AClicks) {
  std::vector<TScaledTarget> targets;
  constexpr std::int32_t none = std::numeric_limits<std::int32_t>::max();
  std::int32_t minX = none, maxX = -none, minY = none, maxY = -none;
  for (const TSymbol& s : ASheet.Symbols) {
    if (!IsTarget(s)) continue;
    minX = std::min(minX, s.X);
    maxX = std::max(maxX, s.X);
    minY = std::min(minY, s.Y);
    maxY = std::max(maxY, s.Y);
  }
  const std::vector<std::size_t> marked = MarkedTargets(AClicks);
  for (std::size_t i = 0; i < ASheet.Symbols.size(); ++i) {
    const TSymbol& s = ASheet.Symbols[i];
    if (!IsTarget(s)) continue;
    const bool isMarked = std::find(marked.begin(), marked.end(), i) != marked.end();
    targets.push_back({i, Scaled(s.X, minX, maxX), Scaled(s.Y, minY, maxY), isMarked});
  }
  return targets;
}

// Rorden & Karnath's rule; without any spread on the axis every target
// counts as left.
bool OnRight(const std::optional<double>& AXcal) { return AXcal && *AXcal > 0.5; }

// Rorden & Karnath 2010: CoC = 2 * (mean xcal of the cancelled targets -
// mean xcal of all targets), xcal taken over all targets of the sheet. The
// mean of all targets is the sheet's own centre, so a sheet whose targets
// are not placed symmetrically still scores 0 when every target is found.
// Of the two open implementations, one counts targets that share an x only
// once and one centres on the outermost targets (0.5): both move that
// centre on a jittered sheet like ours, so we follow the paper.
std::optional<double> CenterOfCancellation(const std::vector<TScaledTarget>& ATargets,
                                           std::optional<double> TScaledTarget::*AAxis) {
  double all = 0, cancelled = 0;
  std::size_t cancelledCount = 0;
  for (const TScaledTarget& target : ATargets) {
    if (!(target.*AAxis)) return std::nullopt;
    all += *(target.*AAxis);
    if (!target.Marked) continue;
    cancelled += *(target.*AAxis);
    ++cancelledCount;
  }
  if (cancelledCount == 0) return std::nullopt;
  return 2 * (cancelled / cancelledCount - all / ATargets.size());
}

void CountSides(const std::vector<TScaledTarget>& ATargets, TSearchMeasures& AMeasures) {
  for (const TScaledTarget& target : ATargets) {
    const bool right = OnRight(target.Xcal);
    if (target.Marked) ++(right ? AMeasures.FoundRight : AMeasures.FoundLeft);
    else ++(right ? AMeasures.MissedRight : AMeasures.MissedLeft);
  }
}

// Immediate revisits follow a click on the same target, misclicks between
// them left aside (the path of cancellations does not see them either).
std::int32_t ImmediateRevisits(const std::vector<TClick>& AClicks) {
  std::int32_t count = 0;
  std::optional<std::size_t> previous;
  for (const TClick& click : AClicks) {
    if (click.Hit == TClickHit::chMisclick) continue;
    if (click.Hit == TClickHit::chRevisit && click.Symbol == previous) ++count;
    previous = click.Symbol;
  }
  return count;
}

// On paper the clicks are the therapist's: a stray click or a second one on
// a mark (as older files hold them) says nothing about the patient.
void CountClicks(const TSearchRecord& ARecord, TSearchMeasures& AMeasures) {
  if (ARecord.Kind == TTestKind::tkPaper) return;
  for (const TClick& click : ARecord.Clicks) {
    AMeasures.Misclicks += click.Hit == TClickHit::chMisclick ? 1 : 0;
    AMeasures.Revisits += click.Hit == TClickHit::chRevisit ? 1 : 0;
  }
  AMeasures.RevisitsImmediate = ImmediateRevisits(ARecord.Clicks);
  AMeasures.RevisitsDelayed = AMeasures.Revisits - *AMeasures.RevisitsImmediate;
}

const TScaledTarget* TargetOf(const std::vector<TScaledTarget>& ATargets, std::size_t ASymbol) {
  for (const TScaledTarget& target : ATargets)
    if (target.Symbol == ASymbol) return &target;
  return nullptr;
}

void FirstCancellation(const std::vector<TScaledTarget>& ATargets, const std::vector<TClick>& AClicks,
                       TSearchMeasures& AMeasures) {
  const std::vector<std::size_t> marked = MarkedTargets(AClicks);
  const TScaledTarget* first = marked.empty() ? nullptr : TargetOf(ATargets, marked.front());
  if (first == nullptr) return;
  AMeasures.FirstXcal = first->Xcal;
  AMeasures.FirstYcal = first->Ycal;
  if (!first->Xcal || !first->Ycal) return;
  const bool right = OnRight(first->Xcal), up = *first->Ycal > 0.5;
  AMeasures.FirstQuadrant = up ? (right ? TQuadrant::quUpperRight : TQuadrant::quUpperLeft)
                               : (right ? TQuadrant::quLowerRight : TQuadrant::quLowerLeft);
}

constexpr double MsPerSecond = 1000.0;

// Hills & Geldmacher 1998: Q = (found / targets) * (found / duration in s),
// the duration being the time of the last cancellation.
void Timing(const std::vector<TScaledTarget>& ATargets, const TSearchRecord& ARecord,
            TSearchMeasures& AMeasures) {
  if (ARecord.TotalMs) AMeasures.TotalSec = *ARecord.TotalMs / MsPerSecond;
  std::optional<std::int32_t> lastMs;
  for (const TClick& click : ARecord.Clicks)
    if (click.Hit == TClickHit::chTarget) lastMs = click.TimeMs;
  if (!lastMs) return;
  AMeasures.DurationSec = *lastMs / MsPerSecond;
  const double found = AMeasures.FoundLeft + AMeasures.FoundRight;
  if (*lastMs > 0 && !ATargets.empty())
    AMeasures.QScore = found / ATargets.size() * (found / *AMeasures.DurationSec);
}

void SearchOrganisation(const TSheet& ASheet, const std::vector<TClick>& AClicks,
                        TSearchMeasures& AMeasures) {
  const std::vector<TPathPoint> path = CancellationPath(ASheet, AClicks);
  AMeasures.IntersectionRate = IntersectionRate(path);
  AMeasures.StandardisedIcd = StandardisedIcd(path, ASheet);
  AMeasures.BestR = BestR(path);
}

}  // namespace

TSearchMeasures ComputeMeasures(const TSheet& ASheet, const TSearchRecord& ARecord) {
  TSearchMeasures measures;
  const std::vector<TScaledTarget> targets = ScaledTargets(ASheet, ARecord.Clicks);
  measures.CocX = CenterOfCancellation(targets, &TScaledTarget::Xcal);
  measures.CocY = CenterOfCancellation(targets, &TScaledTarget::Ycal);
  CountSides(targets, measures);
  CountClicks(ARecord, measures);
  if (ARecord.Kind == TTestKind::tkPaper) return measures;  // no order, no time
  FirstCancellation(targets, ARecord.Clicks, measures);
  Timing(targets, ARecord, measures);
  SearchOrganisation(ASheet, ARecord.Clicks, measures);
  return measures;
}

}  // namespace kometora
