// Draws the search sheet: its symbols, the rings of the marked targets, and
// for the result the missed targets, the misclicks and the path numbered in
// the order of the cancellations. The same drawing serves the screen (dark,
// like the game) and the printed page (white); it only reads what it is given.
#pragma once

#include <vector>

#include "UCancelRecord.h"
#include "USheet.h"
#include "USheetPlacement.h"

class QPainter;

namespace kometora {

class TSymbolImages;

enum class TSheetMedium { smScreen, smPaper };

struct TSheetDrawing {
  const TSheet& Sheet;
  const std::vector<TClick>& Clicks;
  TSheetMedium Medium = TSheetMedium::smScreen;
  bool ShowResult = false;
};

void DrawSheet(QPainter& APainter, const TSheetPlacement& APlace,
               const TSymbolImages& AImages, const TSheetDrawing& ADrawing);

}  // namespace kometora
