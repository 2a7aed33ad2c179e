/*
 * Hands out consecutive pieces of the mapping by advancing FUsed with compare-and-swap. A failed
 * swap reloads Used, and the room check runs again.
 */
#include "platform/UPixelArena.h"

namespace kometora {

std::uint32_t* TPixelArena::Take(std::size_t APixels) {
  const std::size_t N = APixels;
  std::size_t Used = FUsed.load(std::memory_order_relaxed);
  do {
    if (N > FCapacity - Used) return nullptr;
  } while (!FUsed.compare_exchange_weak(Used, Used + N,
                                        std::memory_order_relaxed));
  return FBase + Used;
}

}  // namespace kometora
