#include "UPngImage.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>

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
void SetTransforms(png_structp APng) {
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
  png_set_interlace_handling(APng);
}

// The part that libpng may leave by longjmp. Nothing with a destructor is
// created in this frame after setjmp; AOut and ARows belong to the caller.
bool ReadImage(png_structp APng, png_infop AInfo, TPngPixels& AOut,
               std::vector<png_bytep>& ARows) {
  if (setjmp(png_jmpbuf(APng))) return false;
  png_read_info(APng, AInfo);
  const png_uint_32 W = png_get_image_width(APng, AInfo);
  const png_uint_32 H = png_get_image_height(APng, AInfo);
  if (!SizeAcceptable(W, H)) return false;
  AOut.HasAlpha =
      (png_get_color_type(APng, AInfo) & PNG_COLOR_MASK_ALPHA) != 0 ||
      png_get_valid(APng, AInfo, PNG_INFO_tRNS) != 0;
  SetTransforms(APng);
  png_read_update_info(APng, AInfo);
  AOut.Pixels.resize(std::size_t(W) * H);
  ARows.resize(H);
  for (png_uint_32 y = 0; y < H; ++y)
    ARows[y] = reinterpret_cast<png_bytep>(AOut.Pixels.data() + std::size_t(y) * W);
  png_read_image(APng, ARows.data());
  png_read_end(APng, nullptr);
  AOut.Width = std::int32_t(W);
  AOut.Height = std::int32_t(H);
  return true;
}

}  // namespace

bool DecodePng(const std::uint8_t* AData, std::size_t ASize, TPngPixels& AOut) {
  AOut = TPngPixels();
  if (!AData || ASize < 8 || png_sig_cmp(AData, 0, 8) != 0) return false;
  png_structp Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr,
                                           OnError, OnWarning);
  if (!Png) return false;
  png_infop Info = png_create_info_struct(Png);
  TMemoryReader Reader{AData, ASize, 0};
  std::vector<png_bytep> Rows;
  bool Ok = false;
  if (Info) {
    png_set_read_fn(Png, &Reader, ReadFromMemory);
    png_set_user_limits(Png, PngMaxSide, PngMaxSide);
    Ok = ReadImage(Png, Info, AOut, Rows);
  }
  png_destroy_read_struct(&Png, Info ? &Info : nullptr, nullptr);
  if (!Ok) AOut = TPngPixels();
  return Ok;
}

bool ReadWholeFile(const std::string& APath, std::vector<std::uint8_t>& AData,
                   std::size_t AMaxBytes) {
  AData.clear();
  // Opened without waiting: a named pipe would otherwise block until some
  // writer turns up, and loading would never go on.
  const int Fd = ::open(APath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (Fd < 0) return false;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> F(::fdopen(Fd, "rb"),
                                                     &std::fclose);
  if (!F) {
    ::close(Fd);
    return false;
  }
  // Only regular files: a folder or a pipe opens too, but has no sensible
  // size.
  struct stat St;
  if (fstat(Fd, &St) != 0 || !S_ISREG(St.st_mode) ||
      std::size_t(St.st_size) > AMaxBytes)
    return false;
  AData.resize(std::size_t(St.st_size));
  std::size_t Got = std::fread(AData.data(), 1, AData.size(), F.get());
  AData.resize(Got);
  // The file may have grown since fstat: read on to its end.
  std::uint8_t Buf[16384];
  for (;;) {
    Got = std::fread(Buf, 1, sizeof Buf, F.get());
    AData.insert(AData.end(), Buf, Buf + Got);
    if (AData.size() > AMaxBytes) return false;
    if (Got < sizeof Buf) break;
  }
  return !std::ferror(F.get());
}

}  // namespace kometora
