// Arithmetic of the game's 32-bit counters: overflow is an error, never a
// silent wrap (and never undefined behaviour).
#pragma once

#include <cmath>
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

// A real value as a 32-bit integer; out of range (or NaN) is an error.
inline std::int32_t ToInt32(double AValue) {
  if (!(AValue >= -2147483648.0 && AValue < 2147483648.0))
    throw std::overflow_error("game value out of integer range");
  return static_cast<std::int32_t>(AValue);
}

// Round half to even (the default rounding mode of the FPU); a result out of
// the 32-bit range is an error.
inline std::int32_t RoundEvenChecked(double AValue) {
  return ToInt32(std::nearbyint(AValue));
}

}  // namespace kometora
