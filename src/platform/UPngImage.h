// PNG decoding over libpng: one decode per file into 8-bit ARGB pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kometora {

// Pictures larger than this are refused as unreadable rather than allocated.
constexpr std::int64_t PngMaxPixels = 32 * 1024 * 1024;
constexpr std::int32_t PngMaxSide = 16384;

struct TPngPixels {
  std::int32_t Width = 0;   // pixels
  std::int32_t Height = 0;  // pixels
  // The file had transparency (an alpha channel or a tRNS chunk). Without
  // it every alpha byte is 255.
  bool HasAlpha = false;
  // Width * Height pixels, row-major, each 0xAARRGGBB in native byte order,
  // NOT premultiplied. Palette, grey and 16-bit files are converted.
  std::vector<std::uint32_t> Pixels;
};

// Decodes a whole PNG held in memory. False (and AOut left empty) when the
// bytes are not a complete, readable PNG or the picture is too large.
bool DecodePng(const std::uint8_t* AData, std::size_t ASize, TPngPixels& AOut);

// Reads a whole file. False when it cannot be opened or read.
bool ReadWholeFile(const std::string& APath, std::vector<std::uint8_t>& AData);

}  // namespace kometora
