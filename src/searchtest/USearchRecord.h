// The record of one search test: what kind of test, which sheet, every
// click with its time and what it hit, and the time to "Fertig". Clicks are
// in sheet units (see USheet.h); the window maps screen positions to them.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "searchtest/USheet.h"
#include "searchtest/USheetCode.h"

namespace kometora {

// A test taken on screen, or a paper sheet entered afterwards (its clicks
// are the therapist's, in no meaningful order or time: a paper record holds
// only the marks standing, never a misclick or a revisit).
enum class TTestKind { tkScreen, tkPaper };

enum class TClickHit {
  chTarget,    // marked a target for the first time
  chMisclick,  // no target's centre within one symbol size
  chRevisit    // a target that was already marked
};

struct TClick {
  std::int32_t TimeMs = 0;  // from the start of the test
  std::int32_t X = 0;       // sheet units
  std::int32_t Y = 0;       // sheet units
  TClickHit Hit = TClickHit::chMisclick;
  std::optional<std::size_t> Symbol;  // the target's index in the sheet, for a hit
  bool operator==(const TClick&) const = default;
};

struct TSearchRecord {
  TTestKind Kind = TTestKind::tkScreen;
  TSheetCode Code;
  std::chrono::system_clock::time_point Started;  // written in local time
  std::vector<TClick> Clicks;                     // in the order made
  std::optional<std::int32_t> TotalMs;            // to "Fertig"; none on paper
};

// The German names the stored files use: "Bildschirm"/"Papier";
// "Ziel"/"Fehlklick"/"erneut".
std::string_view TestKindName(TTestKind AKind);
std::optional<TTestKind> TestKindOf(std::string_view AName);
std::string_view ClickHitName(TClickHit AHit);
std::optional<TClickHit> ClickHitOf(std::string_view AName);

// The target a click at (AX, AY) marks: the nearest target whose centre lies
// within SymbolSize (the first in sheet order when two are equally near);
// nothing when there is none.
std::optional<std::size_t> NearestTarget(const TSheet& ASheet, std::int32_t AX,
                                         std::int32_t AY);

// A click at (AX, AY) after AEarlier: a new mark, a revisit or a misclick.
TClick ClassifyClick(const TSheet& ASheet, const std::vector<TClick>& AEarlier,
                     std::int32_t ATimeMs, std::int32_t AX, std::int32_t AY);

// The therapist's click at (AX, AY) on a paper sheet: it marks the target
// there, or takes its mark off when it is marked already; a click on no
// target changes nothing. True when AClicks changed.
bool EnterPaperClick(const TSheet& ASheet, std::vector<TClick>& AClicks, std::int32_t AX,
                     std::int32_t AY);

// The indices of the targets marked by AClicks, in the order first marked.
std::vector<std::size_t> MarkedTargets(std::span<const TClick> AClicks);

}  // namespace kometora
