// Memory for many pictures that are made together and freed together.
//
// One mapping that asks the system for huge pages: decoding into fresh
// ordinary pages costs a page fault every 4 KiB, which at start-up costs
// about as much as the decoding itself. One side per system:
// posix/UPixelArena.cpp (mmap), win32/UPixelArena.cpp (VirtualAlloc).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace kometora {

class TPixelArena {
 public:
  // Room for APixels pixels in all. Throws std::bad_alloc when the system
  // refuses the mapping.
  explicit TPixelArena(std::size_t APixels);
  ~TPixelArena();
  TPixelArena(const TPixelArena&) = delete;
  TPixelArena& operator=(const TPixelArena&) = delete;

  // APixels pixels not handed out before, uninitialised;
  // nullptr when the room is used up. Safe from several threads at once.
  std::uint32_t* Take(std::size_t APixels);

 private:
  void* FMapping = nullptr;
  std::size_t FMappingBytes = 0;
  std::uint32_t* FBase = nullptr;  // FMapping aligned to a huge page
  std::size_t FCapacity = 0;       // pixels
  std::atomic<std::size_t> FUsed{0};  // pixels
};

}  // namespace kometora
