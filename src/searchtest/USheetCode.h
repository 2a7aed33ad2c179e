// The short code printed on a paper sheet: it names the sheet's layout
// version and seed, so that the same sheet can be shown again when the
// therapist enters what the patient crossed out. Nine characters of
// Crockford's base 32 in groups of three ("1AB-CDE-FGH"): the version, seven
// of the seed, and a check character (Luhn mod 32), so that a mistyped
// character or two swapped neighbours are refused rather than giving
// another sheet.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "searchtest/USheet.h"

namespace kometora {

struct TSheetCode {
  std::uint32_t Version = 0;  // a layout version, below 32
  std::uint32_t Seed = 0;
  bool operator==(const TSheetCode&) const = default;
};

// "1AB-CDE-FGH"
std::string FormatSheetCode(const TSheetCode& ACode);
// Letter case, blanks and hyphens do not matter, and O, I and L read as 0,
// 1, 1. Nothing for a wrong length, a foreign character, a wrong check
// character or a layout version this program cannot make.
std::optional<TSheetCode> ParseSheetCode(std::string_view AText);

// The sheet the code names; nothing for a layout version this program cannot make.
std::optional<TSheet> SheetOf(const TSheetCode& ACode);

// A fresh code of the current layout version with a seed from the system's
// random source: every test takes a new sheet.
TSheetCode NewSheetCode();

}  // namespace kometora
