#include "render/UAssetImage.h"

namespace kometora {

QImage ToQImage(const TImage& AImage) {
  // Read-only: a painter drawing into it would work on its own copy.
  return QImage(reinterpret_cast<const uchar*>(AImage.Pixels), AImage.Width,
                AImage.Height, AImage.Stride,
                QImage::Format_ARGB32_Premultiplied);
}

}  // namespace kometora
