// Asset pictures as Qt images, for drawing them with a QPainter.
#pragma once

#include <QImage>

#include "assets/UAssets.h"

namespace kometora {

// A Qt image over an asset picture, sharing its pixels (no copy). Valid as
// long as AImage lives.
QImage ToQImage(const TImage& AImage);

}  // namespace kometora
