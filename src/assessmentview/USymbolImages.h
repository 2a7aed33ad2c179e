// The sheet's symbol pictures from the asset folder, and copies scaled to
// the size the screen shows them at, made once per size and not per frame.
#pragma once

#include <QImage>

#include <array>
#include <string>
#include <vector>

#include "assessment/USheet.h"

namespace kometora {

class TSymbolImages {
 public:
  TSymbolImages() = default;
  // Loads every picture of SymbolPictureDefs from AAssetsFolder (ends in "/").
  explicit TSymbolImages(const std::string& AAssetsFolder);

  // The files that were missing or unreadable, relative to the asset folder.
  const std::vector<std::string>& Missing() const { return FMissing; }

  // Makes the copies that Scaled returns: ASize x ASize logical pixels on a
  // screen with ARatio device pixels to each.
  void Prepare(double ASize, double ARatio = 1.0);
  // The picture at its prepared size, else as loaded; null when missing.
  const QImage& Scaled(TSymbolKind AKind) const;
  const QImage& Original(TSymbolKind AKind) const;

 private:
  static constexpr std::size_t KindCount = 3;
  std::array<QImage, KindCount> FOriginal;
  std::array<QImage, KindCount> FScaled;
  int FPixels = 0;  // device pixels of the scaled copies
  double FRatio = 1.0;
  std::vector<std::string> FMissing;
};

}  // namespace kometora
