#include "base/UPngImage.h"

#include <png.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/UFileUtil.h"

namespace kometora {

namespace {

struct TMemoryReader {
  const std::uint8_t* Data;
  std::size_t Size;
  std::size_t Pos;
};

void ReadFromMemory(png_structp APng, png_bytep AOut, png_size_t ALen) {
  auto* R = static_cast<TMemoryReader*>(png_get_io_ptr(APng));
  if (ALen > R->Size - R->Pos) png_error(APng, "truncated");
  std::memcpy(AOut, R->Data + R->Pos, ALen);
  R->Pos += ALen;
}

// libpng reports through these; the caller only needs success or failure.
[[noreturn]] void OnError(png_structp APng, png_const_charp) {
  png_longjmp(APng, 1);
}
void OnWarning(png_structp, png_const_charp) {}

bool SizeAcceptable(png_uint_32 AW, png_uint_32 AH) {
  return AW > 0 && AH > 0 && AW <= png_uint_32(PngMaxSide) &&
         AH <= png_uint_32(PngMaxSide) && std::int64_t(AW) * AH <= PngMaxPixels;
}

// Every colour type and depth to 8-bit B, G, R, A bytes, which read back as
// 0xAARRGGBB through a native little-endian uint32 (A, R, G, B otherwise).
// Returns the number of interlace passes.
int SetTransforms(png_structp APng) {
  png_set_expand(APng);    // palette, low-bit grey and tRNS
  png_set_scale_16(APng);  // rounds to nearest: 16-bit alpha below 128 becomes 0
  png_set_gray_to_rgb(APng);
  if constexpr (std::endian::native == std::endian::little) {
    png_set_bgr(APng);
    png_set_filler(APng, 0xFF, PNG_FILLER_AFTER);
  } else {
    png_set_swap_alpha(APng);
    png_set_filler(APng, 0xFF, PNG_FILLER_BEFORE);
  }
  return png_set_interlace_handling(APng);
}

// The parts that libpng may leave by longjmp. Nothing with a destructor is
// created in their frames after setjmp; what they fill belongs to the caller.
bool ReadHeader(png_structp APng, png_infop AInfo, TPngHeader& AOut) {
  if (setjmp(png_jmpbuf(APng))) return false;
  png_read_info(APng, AInfo);
  const png_uint_32 W = png_get_image_width(APng, AInfo);
  const png_uint_32 H = png_get_image_height(APng, AInfo);
  if (!SizeAcceptable(W, H)) return false;
  AOut.Width = std::int32_t(W);
  AOut.Height = std::int32_t(H);
  AOut.HasAlpha =
      (png_get_color_type(APng, AInfo) & PNG_COLOR_MASK_ALPHA) != 0 ||
      png_get_valid(APng, AInfo, PNG_INFO_tRNS) != 0;
  return true;
}

struct TPixelsTarget {
  std::uint32_t* Dest;
  const TPngRowDone* RowDone;
  std::vector<png_bytep>* Rows;  // for interlaced pictures
};

// A picture without interlacing is final row by row; an interlaced one only
// after its last pass.
bool ReadPixels(png_structp APng, png_infop AInfo, const TPngHeader& AHeader,
                const TPixelsTarget& ATarget) {
  if (setjmp(png_jmpbuf(APng))) return false;
  const int Passes = SetTransforms(APng);
  png_read_update_info(APng, AInfo);
  const std::size_t W = std::size_t(AHeader.Width);
  auto Row = [&](std::int32_t y) { return ATarget.Dest + W * std::size_t(y); };
  if (Passes > 1) {
    ATarget.Rows->resize(std::size_t(AHeader.Height));
    for (std::int32_t y = 0; y < AHeader.Height; ++y)
      (*ATarget.Rows)[std::size_t(y)] = reinterpret_cast<png_bytep>(Row(y));
    png_read_image(APng, ATarget.Rows->data());
  }
  for (std::int32_t y = 0; y < AHeader.Height; ++y) {
    if (Passes == 1)
      png_read_row(APng, reinterpret_cast<png_bytep>(Row(y)), nullptr);
    if (*ATarget.RowDone) (*ATarget.RowDone)(Row(y), y);
  }
  png_read_end(APng, nullptr);
  return true;
}

// libpng's read structures over bytes in memory, freed with this object.
class TPngReader {
 public:
  TPngReader(const std::uint8_t* AData, std::size_t ASize)
      : FReader{AData, ASize, 0} {
    if (!AData || ASize < 8 || png_sig_cmp(AData, 0, 8) != 0) return;
    FPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError,
                                  OnWarning);
    if (FPng) FInfo = png_create_info_struct(FPng);
    if (!FInfo) return;
    png_set_read_fn(FPng, &FReader, ReadFromMemory);
    png_set_user_limits(FPng, PngMaxSide, PngMaxSide);
  }
  ~TPngReader() {
    if (FPng) png_destroy_read_struct(&FPng, FInfo ? &FInfo : nullptr, nullptr);
  }
  TPngReader(const TPngReader&) = delete;
  TPngReader& operator=(const TPngReader&) = delete;

  bool Header(TPngHeader& AOut) {
    return FInfo && ReadHeader(FPng, FInfo, AOut);
  }
  bool Pixels(const TPngHeader& AHeader, const TPixelsTarget& ATarget) {
    TPngHeader Read;
    return Header(Read) && Read.Width == AHeader.Width &&
           Read.Height == AHeader.Height && Read.HasAlpha == AHeader.HasAlpha &&
           ReadPixels(FPng, FInfo, AHeader, ATarget);
  }

 private:
  TMemoryReader FReader;
  png_structp FPng = nullptr;
  png_infop FInfo = nullptr;
};

}  // namespace

bool ReadPngHeader(const std::uint8_t* AData, std::size_t ASize,
                   TPngHeader& AOut) {
  AOut = TPngHeader();
  TPngReader Reader(AData, ASize);
  if (Reader.Header(AOut)) return true;
  AOut = TPngHeader();
  return false;
}

bool DecodePngInto(const std::uint8_t* AData, std::size_t ASize,
                   const TPngHeader& AHeader, std::uint32_t* ADest,
                   const TPngRowDone& ARowDone) {
  if (!ADest) return false;
  std::vector<png_bytep> Rows;
  TPngReader Reader(AData, ASize);
  return Reader.Pixels(AHeader, TPixelsTarget{ADest, &ARowDone, &Rows});
}

bool DecodePng(const std::uint8_t* AData, std::size_t ASize, TPngPixels& AOut) {
  AOut = TPngPixels();
  TPngHeader Header;
  if (!ReadPngHeader(AData, ASize, Header)) return false;
  AOut.Pixels.resize(std::size_t(Header.Width) * std::size_t(Header.Height));
  if (!DecodePngInto(AData, ASize, Header, AOut.Pixels.data())) {
    AOut = TPngPixels();
    return false;
  }
  AOut.Width = Header.Width;
  AOut.Height = Header.Height;
  AOut.HasAlpha = Header.HasAlpha;
  return true;
}

}  // namespace kometora
