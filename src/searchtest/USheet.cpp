// The layout of version 1: a grid of 16 columns and 12 rows over the whole
// sheet, one symbol per cell, jittered within its cell. Two columns make a band,
// and the rows fall into three tiers of four (top, middle, bottom): each
// band gets 3, 3 and 2 targets in its tiers (the tier with 2 drawn), and
// 8 stars and 8 stones in its other cells. A symbol stays a gap away from
// its cell's sides, so no two symbols can overlap and none touches the edge;
// the grid spans the sheet so that its bands are the sheet's bands.
#include "searchtest/USheet.h"

#include <array>
#include <utility>

#include "searchtest/USheetRandom.h"

namespace kometora {

namespace {

constexpr std::int32_t GridColumns = 16;
constexpr std::int32_t GridRows = 12;
constexpr std::int32_t ColumnsPerBand = GridColumns / static_cast<std::int32_t>(SheetBands);
constexpr std::int32_t Tiers = 3;  // top, middle, bottom
constexpr std::int32_t RowsPerTier = GridRows / Tiers;
constexpr std::int32_t CellsPerTier = ColumnsPerBand * RowsPerTier;
constexpr std::int32_t CellGap = 6;   // sheet units kept free on each side of a cell
constexpr std::array<std::int32_t, Tiers> TierTargets = {3, 3, 2};  // before the draw

static_assert(GridColumns * GridRows == TargetCount + DistractorCount, "one symbol per cell");
static_assert(TierTargets[0] + TierTargets[1] + TierTargets[2] == TargetsPerBand);
static_assert(CellsPerTier * Tiers - TargetsPerBand == 2 * TargetsPerBand,
              "a star and a stone for every target in a band");

// A cell's lower edge on one axis: the length cut into ACount parts by
// integer division.
std::int32_t CellEdge(std::int32_t AIndex, std::int32_t ACount, std::int32_t ALength) {
  return AIndex * ALength / ACount;
}

std::int32_t JitteredCentre(TSheetRandom& ARandom, std::int32_t AIndex, std::int32_t ACount,
                            std::int32_t ALength) {
  const std::int32_t free = CellGap + SymbolSize / 2;
  return ARandom.Between(CellEdge(AIndex, ACount, ALength) + free,
                         CellEdge(AIndex + 1, ACount, ALength) - free);
}

template <typename T, std::size_t N>
void Shuffle(TSheetRandom& ARandom, std::array<T, N>& AItems) {
  for (std::size_t i = N - 1; i > 0; --i)
    std::swap(AItems[i], AItems[ARandom.Below(static_cast<std::uint32_t>(i + 1))]);
}

// The kinds of one tier's cells: its targets, then stars and stones, shuffled.
std::array<TSymbolKind, CellsPerTier> TierKinds(TSheetRandom& ARandom, std::int32_t ATargets,
                                                std::int32_t AStars) {
  std::array<TSymbolKind, CellsPerTier> kinds{};
  for (std::int32_t i = 0; i < CellsPerTier; ++i)
    kinds[i] = i < ATargets ? TSymbolKind::skComet
               : i < ATargets + AStars ? TSymbolKind::skStar : TSymbolKind::skStone;
  Shuffle(ARandom, kinds);
  return kinds;
}

// How many of a band's targets and stars each tier takes: the tier with the
// fewer targets is drawn, and the stars follow the free cells.
std::array<std::int32_t, Tiers> DrawTierTargets(TSheetRandom& ARandom) {
  std::array<std::int32_t, Tiers> targets = TierTargets;
  Shuffle(ARandom, targets);
  return targets;
}

void LayBand(TSheetRandom& ARandom, std::int32_t ABand, TSheet& ASheet) {
  const std::array<std::int32_t, Tiers> targets = DrawTierTargets(ARandom);
  std::int32_t starsLeft = static_cast<std::int32_t>(TargetsPerBand);
  for (std::int32_t tier = 0; tier < Tiers; ++tier) {
    const std::int32_t free = CellsPerTier - targets[tier];
    const std::int32_t stars = tier + 1 < Tiers ? free / 2 : starsLeft;
    starsLeft -= stars;
    const auto kinds = TierKinds(ARandom, targets[tier], stars);
    for (std::int32_t cell = 0; cell < CellsPerTier; ++cell) {
      const std::int32_t column = ABand * ColumnsPerBand + cell % ColumnsPerBand;
      const std::int32_t row = GridRows - 1 - (tier * RowsPerTier + cell / ColumnsPerBand);
      ASheet.Symbols.push_back({kinds[cell],
                                JitteredCentre(ARandom, column, GridColumns, SheetWidth),
                                JitteredCentre(ARandom, row, GridRows, SheetHeight)});
    }
  }
}

constexpr std::array<std::pair<TSymbolKind, std::string_view>, 3> KindNames = {{
    {TSymbolKind::skComet, "Komet"},
    {TSymbolKind::skStar, "Stern"},
    {TSymbolKind::skStone, "Stein"},
}};

}  // namespace

bool IsKnownLayoutVersion(std::uint32_t AVersion) { return AVersion == CurrentLayoutVersion; }

std::optional<TSheet> MakeSheet(std::uint32_t ASeed, std::uint32_t AVersion) {
  if (!IsKnownLayoutVersion(AVersion)) return std::nullopt;
  // The version takes part in the seed, so that a later layout of the same
  // seed does not start from the same numbers.
  TSheetRandom random((static_cast<std::uint64_t>(AVersion) << 32) | ASeed);
  TSheet sheet;
  sheet.Symbols.reserve(TargetCount + DistractorCount);
  for (std::int32_t band = 0; band < static_cast<std::int32_t>(SheetBands); ++band)
    LayBand(random, band, sheet);
  return sheet;
}

std::string_view SymbolKindName(TSymbolKind AKind) {
  for (const auto& [kind, name] : KindNames)
    if (kind == AKind) return name;
  return {};
}

std::optional<TSymbolKind> SymbolKindOf(std::string_view AName) {
  for (const auto& [kind, name] : KindNames)
    if (name == AName) return kind;
  return std::nullopt;
}

std::size_t BandOf(std::int32_t AX) {
  if (AX <= 0) return 0;
  const auto band = static_cast<std::size_t>(AX) * SheetBands / SheetWidth;
  return band < SheetBands ? band : SheetBands - 1;
}

}  // namespace kometora
