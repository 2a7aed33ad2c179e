// Painters of the search sheet's symbols, one picture each.
#pragma once

#include <QImage>

#include "searchtestview/USymbolPictures.h"

namespace kometora::art {

QImage PaintSearchSymbol(TSymbolKind AKind);

}  // namespace kometora::art
