// The sheet's symbol pictures from the asset folder, and copies scaled to
// the size the screen shows them at, made once per size and not per frame.
// A copy shares the loaded pictures (Qt's images are shared until written),
// so a window loads them once and hands them to each of its pages, which
// scale copies of their own.
#pragma once

#include <QImage>

#include <array>
#include <string>
#include <vector>

#include "searchtest/USheet.h"

namespace kometora {

class TSymbolImages {
 public:
  TSymbolImages() = default;
  // Loads every picture of SymbolPictureDefs from AAssetsFolder (ends in "/").
  explicit TSymbolImages(const std::string& AAssetsFolder);

  // The folder they were loaded from, and the files that were missing or
  // unreadable, relative to it.
  const std::string& Folder() const { return FFolder; }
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
  std::string FFolder;
  std::vector<std::string> FMissing;
};

}  // namespace kometora
