// libFuzzer over the PNG decoding layer: any bytes either decode to a
// picture of consistent size or are refused, without touching memory that
// is not theirs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "base/UPngImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  kometora::TPngPixels P;
  if (kometora::DecodePng(AData, ASize, P)) {
    if (P.Width <= 0 || P.Height <= 0 ||
        P.Pixels.size() != std::size_t(P.Width) * std::size_t(P.Height))
      std::abort();
    // Without transparency every pixel is opaque; reads every pixel.
    if (!P.HasAlpha)
      for (std::uint32_t C : P.Pixels)
        if ((C >> 24) != 0xFF) std::abort();
  } else if (!P.Pixels.empty()) {
    std::abort();
  }
  return 0;
}
