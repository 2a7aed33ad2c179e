#include "render/UPixelMath.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kometora::pixel {

namespace {

constexpr std::uint32_t RedBlue = 0x00FF00FFu;

std::uint32_t Alpha(TPixel AP) { return AP >> 24; }

// Two channels 16 bits apart, each at most 255 * 255, divided by 255 and
// rounded as Qt rounds; the result in the low byte of each.
std::uint32_t DivideBy255(std::uint32_t AChannels) {
  return ((AChannels + ((AChannels >> 8) & RedBlue) + 0x00800080u) >> 8) &
         RedBlue;
}

// ALeft times ALeftAlpha plus ARight times ARightAlpha, over 255, per
// channel; each channel's sum at most 255 * 255.
TPixel Interpolate(TPixel ALeft, std::uint32_t ALeftAlpha, TPixel ARight,
                   std::uint32_t ARightAlpha) {
  const std::uint32_t rb = DivideBy255((ALeft & RedBlue) * ALeftAlpha +
                                       (ARight & RedBlue) * ARightAlpha);
  const std::uint32_t ag = DivideBy255(((ALeft >> 8) & RedBlue) * ALeftAlpha +
                                       ((ARight >> 8) & RedBlue) * ARightAlpha);
  return rb | ag << 8;
}

#ifdef __SSE2__
// Each 16-bit lane of AV (at most 255 * 255) divided by 255, as DivideBy255.
__m128i DivideBy255(__m128i AV) {
  const __m128i half = _mm_set1_epi16(0x80);
  return _mm_srli_epi16(
      _mm_add_epi16(_mm_add_epi16(AV, _mm_srli_epi16(AV, 8)), half), 8);
}
#endif

}  // namespace

TPixel Blend(TPixel APixel, TPixel AColor) {
  return AColor + Interpolate(APixel, 255 - Alpha(AColor), 0, 0);
}

void BlendRun(TPixel* ALine, int ACount, TPixel AColor) {
  int i = 0;
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128();
  const __m128i color = _mm_set1_epi32(static_cast<int>(AColor));
  const __m128i keeps = _mm_set1_epi16(static_cast<short>(255 - Alpha(AColor)));
  for (; i + 4 <= ACount; i += 4) {
    auto* at = reinterpret_cast<__m128i*>(ALine + i);
    const __m128i p = _mm_loadu_si128(at);
    const __m128i low =
        DivideBy255(_mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), keeps));
    const __m128i high =
        DivideBy255(_mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), keeps));
    // No channel carries: a premultiplied channel is at most the alpha.
    _mm_storeu_si128(at, _mm_add_epi8(_mm_packus_epi16(low, high), color));
  }
#endif
  for (; i < ACount; ++i) ALine[i] = Blend(ALine[i], AColor);
}

TPixel Atop(TPixel APixel, TPixel AColor) {
  return Interpolate(AColor, Alpha(APixel), APixel, 255 - Alpha(AColor));
}

void AtopRun(const TPixel* ASource, TPixel* ATarget, int ACount, TPixel AColor) {
  int i = 0;
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128();
  const __m128i color =
      _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(AColor)), zero);
  const __m128i keeps = _mm_set1_epi16(static_cast<short>(255 - Alpha(AColor)));
  const auto atop = [&](__m128i APixels) {  // two pixels, 16 bits a channel
    __m128i alpha = _mm_shufflelo_epi16(APixels, 0xFF);
    alpha = _mm_shufflehi_epi16(alpha, 0xFF);
    return DivideBy255(_mm_add_epi16(_mm_mullo_epi16(color, alpha),
                                     _mm_mullo_epi16(APixels, keeps)));
  };
  for (; i + 4 <= ACount; i += 4) {
    const __m128i p =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(ASource + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(ATarget + i),
                     _mm_packus_epi16(atop(_mm_unpacklo_epi8(p, zero)),
                                      atop(_mm_unpackhi_epi8(p, zero))));
  }
#endif
  for (; i < ACount; ++i) ATarget[i] = Atop(ASource[i], AColor);
}

}  // namespace kometora::pixel
