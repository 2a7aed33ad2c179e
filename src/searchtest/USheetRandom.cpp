#include "searchtest/USheetRandom.h"

namespace kometora {

// SplitMix64 (Steele, Lea & Flood 2014): one addition and a fixed mix per
// number, defined to the bit.
std::uint32_t TSheetRandom::Next() {
  FState += 0x9E3779B97F4A7C15ull;
  std::uint64_t z = FState;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

// Multiply and keep the high word (Lemire 2019): a bias below 2^-24 for the
// small ranges of a sheet, and no loop whose length differs between seeds.
std::uint32_t TSheetRandom::Below(std::uint32_t ACount) {
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(Next()) * ACount) >> 32);
}

std::int32_t TSheetRandom::Between(std::int32_t ALow, std::int32_t AHigh) {
  if (AHigh <= ALow) return ALow;
  return ALow + static_cast<std::int32_t>(Below(static_cast<std::uint32_t>(AHigh - ALow) + 1));
}

}  // namespace kometora
