// Numbers as the program stores and shows them in text, and the one rounding
// of a real value to a whole number that the game, the window and the
// history's charts share. Free of Qt.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kometora {

// The one rule for every integer read back from a file (player options,
// "Spiele", protocol cells and the parts of its dates): an optional "+" or
// "-" and decimal digits, nothing else, within 32 bits. Anything else (a
// blank, a letter, hex, an empty text, a value too large) reads as ADefault.
// Callers trim where their format allows blanks around a value.
std::int32_t StrToIntDef(std::string_view AText, std::int32_t ADefault);

// Seconds as "m:ss"; negative counts as 0.
std::string FormatMinSec(std::int32_t ASeconds);

// The one mark of a figure that has no value, in every view, printout and
// export, so that a reader learns one sign for "nothing here".
inline constexpr std::string_view NoValueText = "—";

// A figure as every view, printout and export writes it: ADecimals
// decimals, a decimal comma, "+" before a positive value when ASigned, never
// "-0,000"; NoValueText when there is none.
std::string FigureText(const std::optional<double>& AValue, int ADecimals, bool ASigned = false);

// A real value as a 32-bit integer; out of range (or NaN) is an error.
inline std::int32_t ToInt32(double AValue) {
  if (!(AValue >= -2147483648.0 && AValue < 2147483648.0))
    throw std::overflow_error("value out of integer range");
  return static_cast<std::int32_t>(AValue);
}

// Round half to even (the default rounding mode of the FPU); a result out of
// the 32-bit range is an error.
inline std::int32_t RoundEvenChecked(double AValue) {
  return ToInt32(std::nearbyint(AValue));
}

}  // namespace kometora
