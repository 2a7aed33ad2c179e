// PNG decoding over libpng: one decode per file into 8-bit ARGB pixels,
// either into a buffer of its own or, header first, into memory the caller
// provides, row by row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kometora {

// Pictures larger than this are refused as unreadable rather than allocated.
constexpr std::int64_t PngMaxPixels = 32 * 1024 * 1024;
constexpr std::int32_t PngMaxSide = 16384;
// Files larger than this are not read at all (bytes).
constexpr std::size_t PngMaxFileBytes = std::size_t(256) << 20;

// An allocator that leaves new elements uninitialised: the decoder writes
// every pixel anyway, and zeroing megabytes first costs real start-up time.
template <class T>
struct TNoInitAllocator : std::allocator<T> {
  TNoInitAllocator() noexcept = default;
  template <class U>
  TNoInitAllocator(const TNoInitAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* AAt) noexcept {
    ::new (static_cast<void*>(AAt)) U;
  }
  template <class U, class... A>
  void construct(U* AAt, A&&... AArgs) {
    ::new (static_cast<void*>(AAt)) U(std::forward<A>(AArgs)...);
  }
};

// Pixels 0xAARRGGBB; a std::vector that skips zeroing on resize.
using TPixelBuffer =
    std::vector<std::uint32_t, TNoInitAllocator<std::uint32_t>>;

struct TPngPixels {
  std::int32_t Width = 0;   // pixels
  std::int32_t Height = 0;  // pixels
  // The file had transparency (an alpha channel or a tRNS chunk). Without
  // it every alpha byte is 255.
  bool HasAlpha = false;
  // Width * Height pixels, row-major, each 0xAARRGGBB in native byte order,
  // NOT premultiplied. Palette, grey and 16-bit files are converted.
  TPixelBuffer Pixels;
};

// Decodes a whole PNG held in memory. False (and AOut left empty) when the
// bytes are not a complete, readable PNG or the picture is too large.
bool DecodePng(const std::uint8_t* AData, std::size_t ASize, TPngPixels& AOut);

// What a PNG's header tells before its pixels are decoded.
struct TPngHeader {
  std::int32_t Width = 0;   // pixels
  std::int32_t Height = 0;  // pixels
  bool HasAlpha = false;    // as TPngPixels::HasAlpha
};

// Reads the header of a PNG held in memory. False when the bytes do not
// begin a readable PNG or the picture is too large.
bool ReadPngHeader(const std::uint8_t* AData, std::size_t ASize,
                   TPngHeader& AOut);

// Called with each row of pixels (Width of them, at row AY) once it is
// final, so that it can be finished while it is still in the cache.
using TPngRowDone = std::function<void(std::uint32_t* ARow, std::int32_t AY)>;

// Decodes the PNG whose header ReadPngHeader gave as AHeader into ADest,
// Width * Height pixels laid out as TPngPixels::Pixels. ARowDone may be
// empty. False when the bytes are not a complete, readable PNG of that
// header; ADest then holds an unfinished picture.
bool DecodePngInto(const std::uint8_t* AData, std::size_t ASize,
                   const TPngHeader& AHeader, std::uint32_t* ADest,
                   const TPngRowDone& ARowDone = {});

}  // namespace kometora
