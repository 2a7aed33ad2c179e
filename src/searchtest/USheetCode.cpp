/*
 * Turns a layout version and seed into nine base-32 digits and back. PayloadDigits lays out one
 * version digit and seven seed digits, and FormatSheetCode appends a Luhn check digit and
 * hyphenates them. ParseSheetCode reads the digits, checks the sum, rebuilds the seed and refuses
 * seeds beyond 32 bits or unknown versions.
 */
#include "searchtest/USheetCode.h"

#include <cctype>
#include <cstdint>
#include <random>
#include <vector>

#include "searchtest/USheet.h"

namespace kometora {

namespace {

// Crockford's base 32: no I, L, O or U, which are easily misread.
constexpr std::string_view Digits = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr std::uint32_t Base = 32;
constexpr std::size_t SeedDigits = 7;  // 35 bits hold the 32 of a seed
constexpr std::size_t CodeDigits = 1 + SeedDigits + 1;
constexpr std::size_t GroupLength = 3;

std::optional<std::uint32_t> DigitValue(char AChar) {
  char c = static_cast<char>(std::toupper(static_cast<unsigned char>(AChar)));
  if (c == 'O') c = '0';
  if (c == 'I' || c == 'L') c = '1';
  const std::size_t at = Digits.find(c);
  if (at == std::string_view::npos) return std::nullopt;
  return static_cast<std::uint32_t>(at);
}

// Luhn mod N over the digits, from the right, doubling every second one:
// catches every single wrong character and every swap of two different
// neighbours except "0" and "Z".
std::uint32_t LuhnSum(const std::vector<std::uint32_t>& ADigits, bool AWithCheck) {
  std::uint32_t sum = 0;
  // Without the check digit the rightmost payload digit is doubled; with it, the undoubled check
  // digit comes first, so each payload digit is doubled in both calls.
  bool doubled = !AWithCheck;
  for (auto it = ADigits.rbegin(); it != ADigits.rend(); ++it, doubled = !doubled) {
    // A doubled digit can reach 62, so its two base-32 digits are added: 20 doubled is 40, read as
    // 1 and 8, adding 9.
    const std::uint32_t addend = doubled ? 2 * *it : *it;
    sum += addend / Base + addend % Base;
  }
  return sum % Base;
}

std::vector<std::uint32_t> PayloadDigits(const TSheetCode& ACode) {
  std::vector<std::uint32_t> digits(1 + SeedDigits);
  digits[0] = ACode.Version % Base;
  std::uint64_t seed = ACode.Seed;
  // Fills from the right, so digits[1] is the most significant; the loop stops when i reaches 0,
  // leaving digits[0] to the version.
  for (std::size_t i = SeedDigits; i >= 1; --i, seed /= Base)
    digits[i] = static_cast<std::uint32_t>(seed % Base);
  return digits;
}

std::optional<std::vector<std::uint32_t>> ReadDigits(std::string_view AText) {
  std::vector<std::uint32_t> digits;
  for (const char c : AText) {
    if (c == '-' || c == ' ') continue;
    const auto value = DigitValue(c);
    if (!value) return std::nullopt;
    digits.push_back(*value);
  }
  if (digits.size() != CodeDigits) return std::nullopt;
  return digits;
}

}  // namespace

std::string FormatSheetCode(const TSheetCode& ACode) {
  std::vector<std::uint32_t> digits = PayloadDigits(ACode);
  // The check digit makes the whole sum a multiple of 32; the outer % Base gives a check of 0, not
  // 32, when the sum is already 0.
  digits.push_back((Base - LuhnSum(digits, false)) % Base);
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && i % GroupLength == 0) text += '-';
    text += Digits[digits[i]];
  }
  return text;
}

std::optional<TSheetCode> ParseSheetCode(std::string_view AText) {
  const auto digits = ReadDigits(AText);
  if (!digits || LuhnSum(*digits, true) != 0) return std::nullopt;
  std::uint64_t seed = 0;
  for (std::size_t i = 1; i <= SeedDigits; ++i) seed = seed * Base + (*digits)[i];
  // Seven digits hold up to 35 bits, so a code whose check passes can still name a seed too large.
  if (seed > UINT32_MAX || !IsKnownLayoutVersion((*digits)[0])) return std::nullopt;
  return TSheetCode{(*digits)[0], static_cast<std::uint32_t>(seed)};
}

std::optional<TSheet> SheetOf(const TSheetCode& ACode) {
  return MakeSheet(ACode.Seed, ACode.Version);
}

TSheetCode NewSheetCode() {
  std::random_device source;
  return TSheetCode{CurrentLayoutVersion, static_cast<std::uint32_t>(source())};
}

}  // namespace kometora
