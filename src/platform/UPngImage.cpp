#include "UPngImage.h"

#include <png.h>
#include <sys/stat.h>

#include <bit>
#include <cstdio>
#include <memory>

namespace kometora {

namespace {

// Byte order that reads back as 0xAARRGGBB through a native uint32.
constexpr png_uint_32 NativeArgb =
    std::endian::native == std::endian::little ? PNG_FORMAT_BGRA
                                               : PNG_FORMAT_ARGB;

struct TPngImageGuard {
  png_image* Image;
  ~TPngImageGuard() { png_image_free(Image); }
};

bool SizeAcceptable(png_uint_32 AW, png_uint_32 AH) {
  return AW > 0 && AH > 0 && AW <= PngMaxSide && AH <= PngMaxSide &&
         std::int64_t(AW) * AH <= PngMaxPixels;
}

}  // namespace

bool DecodePng(const std::uint8_t* AData, std::size_t ASize, TPngPixels& AOut) {
  AOut = TPngPixels();
  png_image Image{};
  Image.version = PNG_IMAGE_VERSION;
  TPngImageGuard Guard{&Image};
  if (!png_image_begin_read_from_memory(&Image, AData, ASize)) return false;
  if (!SizeAcceptable(Image.width, Image.height)) return false;
  // Includes a tRNS chunk, which the simplified reader turns into alpha.
  const bool HasAlpha = (Image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  Image.format = NativeArgb;
  std::vector<std::uint32_t> Pixels(std::size_t(Image.width) * Image.height);
  if (!png_image_finish_read(&Image, nullptr, Pixels.data(),
                             png_int_32(Image.width * 4), nullptr))
    return false;
  AOut.Width = std::int32_t(Image.width);
  AOut.Height = std::int32_t(Image.height);
  AOut.HasAlpha = HasAlpha;
  AOut.Pixels = std::move(Pixels);
  return true;
}

bool ReadWholeFile(const std::string& APath, std::vector<std::uint8_t>& AData) {
  AData.clear();
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> F(
      std::fopen(APath.c_str(), "rb"), &std::fclose);
  if (!F) return false;
  // Only regular files: a folder opens too, but has no sensible size.
  struct stat St;
  if (fstat(fileno(F.get()), &St) != 0 || !S_ISREG(St.st_mode)) return false;
  AData.reserve(std::size_t(St.st_size));
  std::uint8_t Buf[65536];
  for (;;) {
    const std::size_t N = std::fread(Buf, 1, sizeof Buf, F.get());
    AData.insert(AData.end(), Buf, Buf + N);
    if (N < sizeof Buf) return !std::ferror(F.get());
  }
}

}  // namespace kometora
