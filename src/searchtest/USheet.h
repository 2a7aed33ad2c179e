// The search sheet: comets to find among stars and stones, laid on a
// jittered grid in the A4-landscape shape of the printed sheet, made from a
// seed and a layout version so that the same pair always gives the same
// sheet on every system.
//
// Sheet units are tenths of a millimetre on the printed A4 page; x runs to
// the right, y upward, (0, 0) is the lower left corner. Every position is a
// whole number of units.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kometora {

inline constexpr std::int32_t SheetWidth = 2970;   // sheet units (297 mm)
inline constexpr std::int32_t SheetHeight = 2100;  // sheet units (210 mm)
// A symbol's drawing fits a circle of this diameter around its centre; the
// click rule and the no-overlap rule both use it.
inline constexpr std::int32_t SymbolSize = 80;  // sheet units

inline constexpr std::size_t TargetCount = 64;
inline constexpr std::size_t DistractorCount = 128;
inline constexpr std::size_t SheetBands = 8;  // vertical bands, equal width
inline constexpr std::size_t TargetsPerBand = TargetCount / SheetBands;

// The layout versions this program can make; a stored sheet code names one.
inline constexpr std::uint32_t CurrentLayoutVersion = 1;

enum class TSymbolKind { skComet, skStar, skStone };

struct TSymbol {
  TSymbolKind Kind = TSymbolKind::skComet;
  std::int32_t X = 0;  // sheet units, centre
  std::int32_t Y = 0;  // sheet units, centre
  bool operator==(const TSymbol&) const = default;
};

inline bool IsTarget(const TSymbol& ASymbol) { return ASymbol.Kind == TSymbolKind::skComet; }

// Whether (AX, AY) lies within one symbol size of the symbol's centre, the
// edge included: the reach of a click.
inline bool WithinReach(const TSymbol& ASymbol, std::int32_t AX, std::int32_t AY) {
  const std::int64_t dx = static_cast<std::int64_t>(ASymbol.X) - AX;
  const std::int64_t dy = static_cast<std::int64_t>(ASymbol.Y) - AY;
  return dx * dx + dy * dy <= static_cast<std::int64_t>(SymbolSize) * SymbolSize;
}

// A symbol's index in a sheet is its name in the stored files and clicks.
struct TSheet {
  std::vector<TSymbol> Symbols;
};

bool IsKnownLayoutVersion(std::uint32_t AVersion);

// The sheet of this seed and layout version; nothing for an unknown version.
std::optional<TSheet> MakeSheet(std::uint32_t ASeed, std::uint32_t AVersion);

// The German name of a kind as the stored files write it ("Komet", "Stern",
// "Stein"), and back.
std::string_view SymbolKindName(TSymbolKind AKind);
std::optional<TSymbolKind> SymbolKindOf(std::string_view AName);

// Which of the SheetBands vertical bands an x lies in (0 at the left).
std::size_t BandOf(std::int32_t AX);

}  // namespace kometora
