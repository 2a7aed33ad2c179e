/*
 * Converts between numbers and the text the program stores and shows: strict decimal parsing into
 * 32 bits with a fallback, figures with fixed decimals and a decimal comma, and minutes with
 * seconds.
 */
#include "base/UNumberText.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace kometora {

std::int32_t StrToIntDef(std::string_view AText, std::int32_t ADefault) {
  // Held in 64 bits so the loop can allow one past the int32 maximum, the size of the lowest
  // negative value.
  constexpr std::int64_t Max = std::numeric_limits<std::int32_t>::max();
  const bool signed_ = !AText.empty() && (AText[0] == '+' || AText[0] == '-');
  const bool negative = signed_ && AText[0] == '-';
  std::size_t pos = signed_ ? 1 : 0;
  if (pos == AText.size()) return ADefault;
  std::int64_t value = 0;
  for (; pos < AText.size(); ++pos) {
    const char c = AText[pos];
    if (c < '0' || c > '9') return ADefault;
    value = value * 10 + (c - '0');
    // Stops once the magnitude passes 2147483648, so long digit runs cannot overflow.
    if (value > Max + 1) return ADefault;
  }
  if (negative) value = -value;
  // Only "-2147483648" reaches the lowest value; "2147483648" stays above Max and gives ADefault.
  if (value > Max) return ADefault;
  return static_cast<std::int32_t>(value);
}

std::string FigureText(const std::optional<double>& AValue, int ADecimals, bool ASigned) {
  if (!AValue) return std::string(NoValueText);
  char text[400];
  std::snprintf(text, sizeof text, "%.*f", ADecimals, *AValue);
  std::string result(text);
  // Catches values that round to zero, e.g. -0.0004 with 3 decimals, which prints "-0.000".
  if (std::strtod(text, nullptr) == 0) {  // no "-0,000", and no sign on zero
    std::snprintf(text, sizeof text, "%.*f", ADecimals, 0.0);
    result = text;
  } else if (ASigned && *AValue > 0) {
    result.insert(0, 1, '+');
  }
  for (char& c : result)
    if (c == '.') c = ',';
  return result;
}

std::string FormatMinSec(std::int32_t ASeconds) {
  if (ASeconds < 0) ASeconds = 0;
  char text[24];
  // For example, 125 seconds gives "2:05".
  std::snprintf(text, sizeof text, "%d:%.2d", ASeconds / 60, ASeconds % 60);
  return text;
}

}  // namespace kometora
