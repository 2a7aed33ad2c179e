// The measures as a table: one row per measure with the name that
// kometora-score prints, the German header of its column in the summary
// file, and how its value is written. Writer, reader and the tool all read
// this one table.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "searchtest/USearchMeasures.h"

namespace kometora {

enum class TMeasureFormat {
  mfCount,    // a whole number
  mfDecimal,  // four decimals
  mfQuadrant  // a quadrant's name
};

struct TMeasureDef {
  const char* Key;     // "coc_x": kometora-score's name, ASCII
  const char* Header;  // "CoC horizontal": the summary file's column
  TMeasureFormat Format;
  bool Required;  // a count that every test has; the others may be empty
  // The value as a number (a quadrant as its enum's number); empty if undefined.
  std::optional<double> (*Get)(const TSearchMeasures&);
  // Stores a value read back (already checked for its format).
  void (*Set)(TSearchMeasures&, std::optional<double>);
};

std::span<const TMeasureDef> MeasureDefs();

enum class TDecimalMark { dmPoint, dmComma };

// The value's text: empty when undefined; decimals with the given mark;
// a quadrant as "upper_left" (dmPoint) or "oben links" (dmComma).
std::string MeasureText(const TMeasureDef& ADef, const TSearchMeasures& AMeasures,
                        TDecimalMark AMark);
// Reads such a text back into AMeasures; false when it is not one (an
// empty text is a valid empty value).
bool ReadMeasureText(const TMeasureDef& ADef, std::string_view AText, TDecimalMark AMark,
                     TSearchMeasures& AMeasures);

// The reference band of the Center of Cancellation: healthy people's CoC on
// the paper cancellation tests lies within ±0.081 (Rorden & Karnath 2010).
// It is not normed for this sheet.
inline constexpr double CocReferenceBand = 0.081;
inline constexpr int CocDecimals = 3;

// A CoC as every view, printout and export shows it: its sign and three
// decimals ("+0,084"), NoValueText when there is none. A value outside the
// band is never written as lying on its edge or inside it: 0,0812 reads
// "+0,082", not "+0,081".
std::string CocText(const std::optional<double>& AValue);
// A change of the CoC in the same form; the band means nothing for it.
std::string CocChangeText(const std::optional<double>& AValue);

// The German name of a quadrant ("oben links") for the window and files.
std::string_view QuadrantName(TQuadrant AQuadrant);

}  // namespace kometora
