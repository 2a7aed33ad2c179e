// Small PNG files of every colour type, written with libpng.
#pragma once

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace kometora::testing {

// Writes AData (rows of the given format, tightly packed) as a PNG file.
inline bool WritePng(const std::string& AFile, int AW, int AH,
                     png_uint_32 AFormat, const void* AData,
                     const void* AColormap = nullptr, int AEntries = 0) {
  // The value-initialised struct starts with every field zero; the version field must be set
  // before calling the simplified write API.
  png_image Image{};
  Image.version = PNG_IMAGE_VERSION;
  Image.width = png_uint_32(AW);
  Image.height = png_uint_32(AH);
  Image.format = AFormat;
  // Used only by colour-mapped formats; 0 for the others.
  Image.colormap_entries = png_uint_32(AEntries);
  // A row stride of 0 means rows are tightly packed; the second 0 leaves the samples unconverted.
  const int Ok = png_image_write_to_file(&Image, AFile.c_str(), 0, AData, 0,
                                         AColormap);
  // Releases libpng's internal state whether or not the write succeeded.
  png_image_free(&Image);
  return Ok != 0;
}

// Writes 8-bit RGBA rows (tightly packed) as an interlaced (Adam7) PNG.
inline bool WriteInterlacedPng(const std::string& AFile, int AW, int AH,
                               const std::uint8_t* ARgba) {
  std::FILE* F = std::fopen(AFile.c_str(), "wb");
  if (!F) return false;
  png_structp Png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop Info = png_create_info_struct(Png);
  std::vector<png_bytep> Rows(static_cast<std::size_t>(AH));
  // Each row starts AW * 4 bytes after the previous one; const_cast is needed only because
  // png_set_rows takes non-const row pointers.
  for (int y = 0; y < AH; ++y)
    Rows[std::size_t(y)] = const_cast<png_bytep>(ARgba + std::size_t(y) * AW * 4);
  // setjmp returns 0 on the direct call; a libpng error jumps back here with a nonzero value, so
  // Ok becomes false and the write steps are skipped.
  const bool Ok = !setjmp(png_jmpbuf(Png));
  if (Ok) {
    png_init_io(Png, F);
    png_set_IHDR(Png, Info, png_uint_32(AW), png_uint_32(AH), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_ADAM7,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(Png, Info, Rows.data());
    png_write_png(Png, Info, PNG_TRANSFORM_IDENTITY, nullptr);
  }
  // Runs on both the success and the error path, freeing the write and info structs before the
  // file is closed.
  png_destroy_write_struct(&Png, &Info);
  std::fclose(F);
  return Ok;
}

// An 8-bit RGBA picture of one colour, with alpha from AAlpha(x, y).
template <class F>
std::vector<std::uint8_t> RgbaPixels(int AW, int AH, std::uint8_t AR,
                                     std::uint8_t AG, std::uint8_t AB,
                                     F AAlpha) {
  std::vector<std::uint8_t> P;
  // Reserves exactly four bytes per pixel, so the inserts never reallocate.
  P.reserve(std::size_t(AW) * AH * 4);
  for (int y = 0; y < AH; ++y)
    for (int x = 0; x < AW; ++x) {
      // Channels go in R, G, B, A order; AAlpha's result is cut to 8 bits by the cast.
      P.insert(P.end(), {AR, AG, AB, std::uint8_t(AAlpha(x, y))});
    }
  return P;
}

inline void WriteBytes(const std::string& AFile,
                       const std::vector<std::uint8_t>& ABytes) {
  // The stream is a temporary, so it is flushed and closed at the end of this statement.
  std::ofstream(AFile, std::ios::binary)
      .write(reinterpret_cast<const char*>(ABytes.data()),
             std::streamsize(ABytes.size()));
}

inline std::vector<std::uint8_t> ReadBytes(const std::string& AFile) {
  std::ifstream In(AFile, std::ios::binary);
  // Reads the whole file as bytes; a file that cannot be opened gives an empty vector.
  return {std::istreambuf_iterator<char>(In), {}};
}

}  // namespace kometora::testing
