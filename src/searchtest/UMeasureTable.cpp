/*
 * Builds the one table of measures that writer, reader and tool share, and turns each measure's
 * value into text and back. Each row is made at compile time from a pointer to a member of
 * TSearchMeasures. Its Get and Set widen the field, whether a plain count or an optional, to an
 * optional double, so callers treat every row alike. MeasureText writes a value by its row's
 * format and decimal mark, and ReadMeasureText accepts only that same form. CocText gives the
 * Center of Cancellation its signed three-decimal text.
 */
#include "searchtest/UMeasureTable.h"

#include <array>
#include <charconv>
#include <cmath>
#include <type_traits>

#include "base/UNumberText.h"

namespace kometora {

namespace {

using M = TSearchMeasures;
using F = TMeasureFormat;

// A plain count is always defined, so it never yields an empty value.
std::optional<double> Number(std::int32_t AValue) { return AValue; }
template <typename T>
std::optional<double> Number(const std::optional<T>& AValue) {
  if (!AValue) return std::nullopt;
  return static_cast<double>(*AValue);
}

// The int32 rows are exactly the Required ones, so ReadMeasureText never passes an empty value
// here; the 0 is only a fallback.
void Assign(std::int32_t& ATo, std::optional<double> AValue) {
  ATo = AValue ? static_cast<std::int32_t>(*AValue) : 0;
}
// Resetting first makes an empty value leave the field empty instead of keeping an earlier one.
template <typename T>
void Assign(std::optional<T>& ATo, std::optional<double> AValue) {
  ATo.reset();
  if (AValue) ATo = static_cast<T>(*AValue);
}

// Each instantiation is a plain function, so its address fits TMeasureDef's function pointers.
template <auto AMember>
std::optional<double> Get(const M& AMeasures) { return Number(AMeasures.*AMember); }
template <auto AMember>
void Set(M& AMeasures, std::optional<double> AValue) { Assign(AMeasures.*AMember, AValue); }

// A row of the table, its access made from the member it names.
template <auto AMember>
constexpr TMeasureDef Row(const char* AKey, const char* AHeader, TMeasureFormat AFormat) {
  using TField = std::remove_cvref_t<decltype(std::declval<M&>().*AMember)>;
  // Required is true exactly for plain int32 counts; every optional field may be empty.
  return {AKey, AHeader, AFormat, std::is_same_v<TField, std::int32_t>, &Get<AMember>,
          &Set<AMember>};
}

// MeasureDefs returns the rows in this order.
constexpr std::array Defs = {
    // Member                  Key                   Header                    Format
    Row<&M::CocX>(             "coc_x",              "CoC horizontal",         F::mfDecimal),
    Row<&M::CocY>(             "coc_y",              "CoC vertikal",           F::mfDecimal),
    Row<&M::FoundLeft>(        "found_left",         "Gefunden links",         F::mfCount),
    Row<&M::FoundRight>(       "found_right",        "Gefunden rechts",        F::mfCount),
    Row<&M::MissedLeft>(       "missed_left",        "Übersehen links",        F::mfCount),
    Row<&M::MissedRight>(      "missed_right",       "Übersehen rechts",       F::mfCount),
    Row<&M::Misclicks>(        "misclicks",          "Fehlklicks",             F::mfCount),
    Row<&M::Revisits>(         "revisits",           "Erneut markiert",        F::mfCount),
    Row<&M::RevisitsImmediate>("revisits_immediate", "Erneut sofort",          F::mfCount),
    Row<&M::RevisitsDelayed>(  "revisits_delayed",   "Erneut später",          F::mfCount),
    Row<&M::FirstXcal>(        "first_xcal",         "Erster Fund x",          F::mfDecimal),
    Row<&M::FirstYcal>(        "first_ycal",         "Erster Fund y",          F::mfDecimal),
    Row<&M::FirstQuadrant>(    "first_quadrant",     "Erster Fund Quadrant",   F::mfQuadrant),
    Row<&M::DurationSec>(      "duration_s",         "Dauer (s)",              F::mfDecimal),
    Row<&M::QScore>(           "q_score",            "Q-Wert",                 F::mfDecimal),
    Row<&M::IntersectionRate>( "intersection_rate",  "Kreuzungsrate",          F::mfDecimal),
    Row<&M::StandardisedIcd>(  "standardised_icd",   "Abstand standardisiert", F::mfDecimal),
    Row<&M::BestR>(            "best_r",             "Best R",                 F::mfDecimal),
    Row<&M::TotalSec>(         "total_s",            "Gesamtzeit (s)",         F::mfDecimal),
};

struct TQuadrantName {
  TQuadrant Quadrant;
  std::string_view Key;
  std::string_view German;
};

// Each quadrant has an ASCII key for the point form and a German name for the comma form.
constexpr std::array<TQuadrantName, 4> QuadrantNames = {{
    {TQuadrant::quUpperLeft,  "upper_left",  "oben links"},
    {TQuadrant::quUpperRight, "upper_right", "oben rechts"},
    {TQuadrant::quLowerLeft,  "lower_left",  "unten links"},
    {TQuadrant::quLowerRight, "lower_right", "unten rechts"},
}};

constexpr int Decimals = 4;
// ParseNumber refuses larger magnitudes, so casting a read count to int32 cannot overflow.
constexpr double CountLimit = 2147483647.0;  // what a 32-bit count holds

// Rounds to four decimals before formatting: 1.23456 becomes 12345.6, then 12346, then 1.2346,
// written as "1.2346" or "1,2346".
std::string DecimalText(double AValue, TDecimalMark AMark) {
  const double scale = std::pow(10.0, Decimals);
  double rounded = std::round(AValue * scale) / scale;
  // A small negative such as -0.00004 rounds to -0; assigning 0 drops the sign.
  if (rounded == 0) rounded = 0;  // no "-0.0000"
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, rounded,
                                    std::chars_format::fixed, Decimals);
  std::string out(text, result.ptr);
  if (AMark == TDecimalMark::dmComma)
    for (char& c : out)
      if (c == '.') c = ',';
  return out;
}

std::string_view QuadrantText(double AValue, TDecimalMark AMark) {
  for (const TQuadrantName& name : QuadrantNames)
    if (static_cast<double>(name.Quadrant) == AValue)
      return AMark == TDecimalMark::dmPoint ? name.Key : name.German;
  // A value matching no quadrant gives empty text.
  return {};
}

std::optional<double> ParseQuadrant(std::string_view AText) {
  for (const TQuadrantName& name : QuadrantNames)
    if (AText == name.Key || AText == name.German) return static_cast<double>(name.Quadrant);
  return std::nullopt;
}

// Only the format's own text: digits with an optional "-" and the decimal
// mark, so that a cell a spreadsheet turned into a date or text is refused.
std::optional<double> ParseNumber(std::string_view AText, TMeasureFormat AFormat,
                                  TDecimalMark AMark) {
  std::string text(AText);
  const char mark = AMark == TDecimalMark::dmComma ? ',' : '.';
  // In a decimal row the expected mark becomes '.' for from_chars. Any other '.' is refused, so
  // "1.5" fails with the comma mark and "3.0" fails in a count row. A comma left in place stops
  // from_chars and fails the end check below.
  for (char& c : text) {
    if (c == mark && AFormat == TMeasureFormat::mfDecimal) c = '.';
    else if (c == '.') return std::nullopt;
  }
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses trailing text such as "12 "; from_chars itself takes no leading "+" or
  // space.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  if (!std::isfinite(value) || std::fabs(value) > CountLimit) return std::nullopt;
  if (AFormat != TMeasureFormat::mfDecimal && value != std::trunc(value)) return std::nullopt;
  return value;
}

}  // namespace

std::span<const TMeasureDef> MeasureDefs() { return Defs; }

std::string MeasureText(const TMeasureDef& ADef, const TSearchMeasures& AMeasures,
                        TDecimalMark AMark) {
  const std::optional<double> value = ADef.Get(AMeasures);
  if (!value) return {};
  switch (ADef.Format) {
    // The value came from an int32 field, so the cast is exact.
    case TMeasureFormat::mfCount: return std::to_string(static_cast<std::int32_t>(*value));
    case TMeasureFormat::mfDecimal: return DecimalText(*value, AMark);
    case TMeasureFormat::mfQuadrant: return std::string(QuadrantText(*value, AMark));
  }
  return {};
}

bool ReadMeasureText(const TMeasureDef& ADef, std::string_view AText, TDecimalMark AMark,
                     TSearchMeasures& AMeasures) {
  if (AText.empty()) {
    // A Required row is a count every test has, so its empty cell is not a valid value.
    if (ADef.Required) return false;
    ADef.Set(AMeasures, std::nullopt);
    return true;
  }
  // Quadrants are read by name; counts and decimals by ParseNumber.
  const std::optional<double> value = ADef.Format == TMeasureFormat::mfQuadrant
                                          ? ParseQuadrant(AText)
                                          : ParseNumber(AText, ADef.Format, AMark);
  if (!value) return false;
  ADef.Set(AMeasures, value);
  return true;
}

std::string CocText(const std::optional<double>& AValue) {
  if (!AValue) return CocChangeText(AValue);
  constexpr double Step = 0.001;  // the last decimal shown
  constexpr double BandSteps = CocReferenceBand / Step;
  // The value is counted in steps of 0.001: 0.0812 gives 81 steps, the band's edge.
  double steps = std::nearbyint(*AValue / Step);
  // Rounding would carry the value onto the band's edge: one step further out.
  if (std::fabs(*AValue) > CocReferenceBand && std::fabs(steps) <= BandSteps + 0.5)
    steps = std::copysign(std::nearbyint(BandSteps) + 1, *AValue);
  return FigureText(steps * Step, CocDecimals, true);
}

std::string CocChangeText(const std::optional<double>& AValue) {
  return FigureText(AValue, CocDecimals, true);
}

std::string_view QuadrantName(TQuadrant AQuadrant) {
  // The comma mark selects the German name.
  return QuadrantText(static_cast<double>(AQuadrant), TDecimalMark::dmComma);
}

}  // namespace kometora
