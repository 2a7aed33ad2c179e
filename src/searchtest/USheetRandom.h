// The sheet's own random generator. Sheets must come out the same, byte for
// byte, from the same seed on every system and with every standard library,
// so nothing here uses <random>'s engines or distributions: a 64-bit
// SplitMix step and integer arithmetic only.
#pragma once

#include <cstdint>

namespace kometora {

class TSheetRandom {
 public:
  explicit TSheetRandom(std::uint64_t ASeed) : FState(ASeed) {}
  // The next 32 random bits.
  std::uint32_t Next();
  // A whole number in [0, ACount); 0 when ACount is 0.
  std::uint32_t Below(std::uint32_t ACount);
  // A whole number in [ALow, AHigh]; ALow when the range is empty.
  std::int32_t Between(std::int32_t ALow, std::int32_t AHigh);

 private:
  std::uint64_t FState;
};

}  // namespace kometora
