// Pixel arithmetic on premultiplied ARGB pixels (0xAARRGGBB), rounded as
// Qt's raster engine rounds, so that a pixel worked out here is the pixel
// Qt would give. Free of Qt: plain integers, four pixels at a time where
// SSE2 is there.
//
// Qt does the same, but only through a painter: its source-atop fill has
// no SSE2 path, and a blend of a few pixels at a time costs a call and a
// scratch picture. The tints and the blast ring, which blend many pixels
// in every frame of a blast, do it here instead (see their comments for
// what it saves).
#pragma once

#include <cstdint>

namespace kometora::pixel {

using TPixel = std::uint32_t;

// AColor laid over APixel by source-over.
TPixel Blend(TPixel APixel, TPixel AColor);
// Blend over ACount pixels from ALine, in place.
void BlendRun(TPixel* ALine, int ACount, TPixel AColor);

// AColor laid over APixel by source-atop: AColor in proportion to the
// pixel's alpha, which stays. Over an opaque pixel it is not always Blend:
// Qt rounds the two once and twice, and a channel may differ by one.
TPixel Atop(TPixel APixel, TPixel AColor);
// Atop over ACount pixels from ASource to ATarget (which may be the same).
void AtopRun(const TPixel* ASource, TPixel* ATarget, int ACount, TPixel AColor);

}  // namespace kometora::pixel
