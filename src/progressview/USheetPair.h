// The first and the latest screen test's sheets side by side, each with its
// date, the targets it found marked and those it missed ringed.
#pragma once

#include <QFont>
#include <QRectF>

#include "progress/UTestSheets.h"
#include "searchtestview/USheetPlacement.h"

class QPainter;

namespace kometora {

class TSymbolImages;

// Where the two sheets lie in ABox below their captions, with a title row
// above and the legend below.
struct TSheetPairLayout {
  QRectF Title;
  QRectF Legend;
  QRectF Captions[2];
  TSheetPlacement Sheets[2];
};

TSheetPairLayout LayoutSheetPair(const QRectF& ABox, const QFont& AFont);
void DrawSheetPair(QPainter& APainter, const QRectF& ABox, const QFont& AFont,
                   const TFirstAndLatest& ASheets, const TSymbolImages& AImages);

}  // namespace kometora
