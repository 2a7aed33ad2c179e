// The pixel arena on Linux: an anonymous mapping advised to huge pages.
#include "platform/UPixelArena.h"

#include <sys/mman.h>

#include <new>

namespace kometora {

namespace {

constexpr std::size_t HugePage = std::size_t(2) << 20;  // bytes

std::size_t RoundUp(std::size_t AValue, std::size_t AUnit) {
  return (AValue + AUnit - 1) / AUnit * AUnit;
}

}  // namespace

TPixelArena::TPixelArena(std::size_t APixels)
    : FCapacity(APixels) {
  if (FCapacity == 0) return;
  const std::size_t Bytes = RoundUp(FCapacity * 4, HugePage);
  // One huge page more, to start the room on a huge-page boundary.
  FMappingBytes = Bytes + HugePage;
  FMapping = mmap(nullptr, FMappingBytes, PROT_READ | PROT_WRITE,
                  MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (FMapping == MAP_FAILED) {
    FMapping = nullptr;
    throw std::bad_alloc();
  }
  const auto Start = reinterpret_cast<std::uintptr_t>(FMapping);
  FBase = reinterpret_cast<std::uint32_t*>(RoundUp(Start, HugePage));
  // Only a wish: without huge pages the room still works, just slower.
  madvise(FBase, Bytes, MADV_HUGEPAGE);
}

TPixelArena::~TPixelArena() {
  if (FMapping) munmap(FMapping, FMappingBytes);
}

}  // namespace kometora
