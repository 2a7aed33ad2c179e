/*
 * Names test kinds and click outcomes as the stored files do, and decides what a click at a sheet
 * position marks. NearestTarget finds the closest target within one symbol size. ClassifyClick
 * turns that into a new mark, a revisit or a misclick by looking at earlier clicks, while
 * EnterPaperClick toggles a mark in a paper record. MarkedTargets gives the marks in the order
 * first made.
 */
#include "searchtest/USearchRecord.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace kometora {

namespace {

constexpr std::array<std::pair<TTestKind, std::string_view>, 2> KindNames = {{
    {TTestKind::tkScreen, "Bildschirm"},
    {TTestKind::tkPaper, "Papier"},
}};

constexpr std::array<std::pair<TClickHit, std::string_view>, 3> HitNames = {{
    {TClickHit::chTarget, "Ziel"},
    {TClickHit::chMisclick, "Fehlklick"},
    {TClickHit::chRevisit, "erneut"},
}};

// A value missing from the table gives an empty name; ValueIn compares exactly, so any difference
// in case or spacing gives nothing.
template <typename TEnum, std::size_t N>
std::string_view NameIn(const std::array<std::pair<TEnum, std::string_view>, N>& ATable,
                        TEnum AValue) {
  for (const auto& [value, name] : ATable)
    if (value == AValue) return name;
  return {};
}

template <typename TEnum, std::size_t N>
std::optional<TEnum> ValueIn(const std::array<std::pair<TEnum, std::string_view>, N>& ATable,
                             std::string_view AName) {
  for (const auto& [value, name] : ATable)
    if (name == AName) return value;
  return std::nullopt;
}

std::int64_t SquaredDistance(const TSymbol& ASymbol, std::int32_t AX, std::int32_t AY) {
  const std::int64_t dx = ASymbol.X - AX;
  const std::int64_t dy = ASymbol.Y - AY;
  return dx * dx + dy * dy;
}

bool AlreadyMarked(const std::vector<TClick>& AEarlier, std::size_t ATarget) {
  return std::any_of(AEarlier.begin(), AEarlier.end(), [&](const TClick& AClick) {
    return AClick.Hit == TClickHit::chTarget && AClick.Symbol == ATarget;
  });
}

}  // namespace

std::string_view TestKindName(TTestKind AKind) { return NameIn(KindNames, AKind); }
std::optional<TTestKind> TestKindOf(std::string_view AName) { return ValueIn(KindNames, AName); }
std::string_view ClickHitName(TClickHit AHit) { return NameIn(HitNames, AHit); }
std::optional<TClickHit> ClickHitOf(std::string_view AName) { return ValueIn(HitNames, AName); }

std::optional<std::size_t> NearestTarget(const TSheet& ASheet, std::int32_t AX, std::int32_t AY) {
  // Squared distances are compared, so the reach is squared to match and no root is taken.
  constexpr std::int64_t reach = static_cast<std::int64_t>(SymbolSize) * SymbolSize;
  std::optional<std::size_t> nearest;
  std::int64_t nearestDistance = 0;
  for (std::size_t i = 0; i < ASheet.Symbols.size(); ++i) {
    const std::int64_t distance = SquaredDistance(ASheet.Symbols[i], AX, AY);
    // Non-targets are skipped, so a click on a distractor still marks a target within reach. A
    // distance exactly equal to the reach counts.
    if (!IsTarget(ASheet.Symbols[i]) || distance > reach) continue;
    // The strict comparison keeps the earlier index on a tie.
    if (!nearest || distance < nearestDistance) {
      nearest = i;
      nearestDistance = distance;
    }
  }
  return nearest;
}

TClick ClassifyClick(const TSheet& ASheet, const std::vector<TClick>& AEarlier,
                     std::int32_t ATimeMs, std::int32_t AX, std::int32_t AY) {
  // The click starts as a misclick; with no target in reach, Symbol stays empty.
  TClick click{ATimeMs, AX, AY, TClickHit::chMisclick, NearestTarget(ASheet, AX, AY)};
  if (click.Symbol)
    click.Hit = AlreadyMarked(AEarlier, *click.Symbol) ? TClickHit::chRevisit : TClickHit::chTarget;
  return click;
}

bool EnterPaperClick(const TSheet& ASheet, std::vector<TClick>& AClicks, std::int32_t AX,
                     std::int32_t AY) {
  const std::optional<std::size_t> target = NearestTarget(ASheet, AX, AY);
  if (!target) return false;
  // Only a chTarget click holds a mark, and toggling removes it, so a second click takes the mark
  // off.
  const auto marked = std::find_if(AClicks.begin(), AClicks.end(), [&](const TClick& AClick) {
    return AClick.Hit == TClickHit::chTarget && AClick.Symbol == target;
  });
  if (marked != AClicks.end())
    AClicks.erase(marked);
  else
    AClicks.push_back({0, AX, AY, TClickHit::chTarget, target});
  return true;
}

std::vector<std::size_t> MarkedTargets(std::span<const TClick> AClicks) {
  std::vector<std::size_t> marked;
  for (const TClick& click : AClicks)
    if (click.Hit == TClickHit::chTarget && click.Symbol) marked.push_back(*click.Symbol);
  return marked;
}

}  // namespace kometora
