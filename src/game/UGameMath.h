// Arithmetic of the game's 32-bit counters: overflow is an error, never a
// silent wrap (and never undefined behaviour). Rounding is UNumberText's.
#pragma once

#include <cstdint>
#include <stdexcept>

namespace kometora {

inline void AddChecked(std::int32_t& ACounter, std::int32_t ADelta) {
  if (__builtin_add_overflow(ACounter, ADelta, &ACounter))
    throw std::overflow_error("game counter overflow");
}

inline std::int32_t MulChecked(std::int32_t A, std::int32_t B) {
  std::int32_t r;
  if (__builtin_mul_overflow(A, B, &r))
    throw std::overflow_error("game counter overflow");
  return r;
}

}  // namespace kometora
