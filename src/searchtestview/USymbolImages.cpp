/*
 * Loads one picture per symbol kind and notes each file that fails to load, then keeps a scaled
 * copy of each kind. Until Prepare runs, Scaled returns the pictures as loaded.
 */
#include "searchtestview/USymbolImages.h"

#include <QString>

#include <cmath>

#include "searchtestview/USymbolPictures.h"

namespace kometora {

namespace {

std::size_t Slot(TSymbolKind AKind) { return static_cast<std::size_t>(AKind); }

}  // namespace

TSymbolImages::TSymbolImages(const std::string& AAssetsFolder) : FFolder(AAssetsFolder) {
  // Slot uses the kind's enum value as the index, so the table needs one entry per slot.
  static_assert(SymbolPictureDefs.size() == KindCount);
  for (const TSymbolPictureDef& def : SymbolPictureDefs) {
    const std::string file = SymbolPictureFile(def.Kind);
    QImage image(QString::fromStdString(AAssetsFolder + file));
    if (image.isNull()) FMissing.push_back(file);
    FOriginal[Slot(def.Kind)] =
        image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }
  FScaled = FOriginal;
}

void TSymbolImages::Prepare(double ASize, double ARatio) {
  // Counts device pixels: a 30-pixel symbol at ratio 2 gives 60 x 60, and setDevicePixelRatio
  // below makes it paint 30 logical pixels wide.
  const int pixels = int(std::lround(ASize * ARatio));
  if (pixels <= 0 || (pixels == FPixels && FRatio == ARatio)) return;
  FPixels = pixels;
  FRatio = ARatio;
  for (std::size_t k = 0; k < KindCount; ++k) {
    if (FOriginal[k].isNull()) continue;
    FScaled[k] = FOriginal[k].scaled(pixels, pixels, Qt::IgnoreAspectRatio,
                                     Qt::SmoothTransformation);
    FScaled[k].setDevicePixelRatio(ARatio);
  }
}

const QImage& TSymbolImages::Scaled(TSymbolKind AKind) const { return FScaled[Slot(AKind)]; }

const QImage& TSymbolImages::Original(TSymbolKind AKind) const {
  return FOriginal[Slot(AKind)];
}

}  // namespace kometora
