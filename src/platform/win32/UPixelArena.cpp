// The pixel arena on Windows: one VirtualAlloc. Large pages would need the
// "lock pages in memory" privilege, which a therapy PC's user lacks.
#include "platform/UPixelArena.h"

#include <windows.h>

#include <new>

namespace kometora {

TPixelArena::TPixelArena(std::size_t APixels) : FCapacity(APixels) {
  if (FCapacity == 0) return;
  FMappingBytes = FCapacity * 4;
  FMapping = ::VirtualAlloc(nullptr, FMappingBytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (FMapping == nullptr) throw std::bad_alloc();
  FBase = static_cast<std::uint32_t*>(FMapping);
}

TPixelArena::~TPixelArena() {
  if (FMapping) ::VirtualFree(FMapping, 0, MEM_RELEASE);
}

}  // namespace kometora
