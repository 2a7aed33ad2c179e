// Draws the search sheet: its symbols, the rings of the marked targets, and
// for the result the missed targets, the misclicks and the path numbered in
// the order of the cancellations. The same drawing serves the screen (dark,
// like the game) and the printed page (white); it only reads what it is given.
#pragma once

#include <QPointF>

#include <vector>

#include "searchtest/USearchRecord.h"
#include "searchtest/USheet.h"
#include "searchtestview/USheetPlacement.h"

class QPainter;

namespace kometora {

class TSymbolImages;

enum class TSheetMedium { smScreen, smPaper };

struct TSheetDrawing {
  const TSheet& Sheet;
  const std::vector<TClick>& Clicks;
  TSheetMedium Medium = TSheetMedium::smScreen;
  bool ShowResult = false;
  // With the result: the numbered path; a small copy of the sheet shows
  // only what was found and what was missed, the numbers would hide it.
  bool ShowPath = true;
};

// The marks of a result, as a legend names them.
enum class TSheetMark { smFound, smMissed, smMisclick, smNumber, smRevisit };

// One mark as the sheet draws it, centred on ACentre, for a symbol of
// ASymbolPixels: the legend shows what the sheet shows.
void DrawLegendMark(QPainter& APainter, TSheetMark AMark, QPointF ACentre, double ASymbolPixels,
                    TSheetMedium AMedium);

// Everything: the ground, then the marks.
void DrawSheet(QPainter& APainter, const TSheetPlacement& APlace,
               const TSymbolImages& AImages, const TSheetDrawing& ADrawing);
// The sheet with its symbols, which stays the same through a test: the
// screen draws it once per size and keeps it.
void DrawSheetGround(QPainter& APainter, const TSheetPlacement& APlace,
                     const TSymbolImages& AImages, const TSheet& ASheet, TSheetMedium AMedium);
// The rings around the found targets ATargets (indices into the sheet's
// symbols), as the marks show them.
void DrawFoundRings(QPainter& APainter, const TSheetPlacement& APlace, const TSheet& ASheet,
                    const std::vector<std::size_t>& ATargets, TSheetMedium AMedium);
// What the clicks put over the ground.
void DrawSheetMarks(QPainter& APainter, const TSheetPlacement& APlace,
                    const TSheetDrawing& ADrawing);

}  // namespace kometora
