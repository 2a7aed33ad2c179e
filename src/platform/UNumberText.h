// Numbers as the program stores and shows them in text.
#pragma once

#include <cstdint>
#include <string>

namespace kometora {

// The one rule for every integer read back from a file (player options,
// "Spiele", protocol cells and the parts of its dates): an optional "+" or
// "-" and decimal digits, nothing else, within 32 bits. Anything else (a
// blank, a letter, hex, an empty text, a value too large) reads as ADefault.
// Callers trim where their format allows blanks around a value.
std::int32_t StrToIntDef(const std::string& AText, std::int32_t ADefault);

// Seconds as "m:ss"; negative counts as 0.
std::string FormatMinSec(std::int32_t ASeconds);

}  // namespace kometora
