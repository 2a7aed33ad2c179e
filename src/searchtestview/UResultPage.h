// The result of a search test as one page: a title line (player, date,
// kind, sheet code), the sheet with marks, missed targets, misclicks and the
// numbered path, and beside it the key figures, the Center of Cancellation
// on its scale and a legend of the marks; a printed page also says when it
// was printed. The result view and the printed page draw the
// same page, each into its own area.
#pragma once

#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

#include "searchtest/USearchMeasures.h"
#include "searchtest/USearchRecord.h"
#include "searchtest/USheet.h"
#include "searchtestview/USheetPainter.h"
#include "searchtestview/USheetPlacement.h"
#include "platform/UTextFit.h"

class QPainter;

namespace kometora {

class TSymbolImages;

struct TResultPageData {
  const TSheet& Sheet;
  const TSearchRecord& Record;
  const TSearchMeasures& Measures;
  QString Player;
  QString Printed = {};  // "17.12.2026, 10:42" on a printed page; empty on the screen
};

// Where everything of the page goes; every text has its box and its font.
struct TResultLayout {
  QRectF Title;
  QFont TitleFont;
  TSheetPlacement Sheet;
  QFont FigureFont;
  std::vector<QRectF> FigureRows;  // label left, value right in each
  QRectF Scale;                    // the CoC scale with its tick labels
  std::vector<QRectF> LegendRows;  // a mark left, its meaning right of it
  QFont LegendFont;
  QRectF ScaleCaption;             // what the band means
  QFont CaptionFont;
  QRectF Printed;                  // empty on the screen
};

QString ResultTitle(const TResultPageData& AData);
QString ScaleCaptionText();
// The legend's texts, one for each mark, in its order.
QStringList LegendTexts();
QString PrintedText(const QString& AWhen);

TResultLayout LayoutResultPage(const QRectF& AArea, const TResultPageData& AData);
void DrawResultPage(QPainter& APainter, const TResultLayout& ALayout,
                    const TSymbolImages& AImages, const TResultPageData& AData,
                    TSheetMedium AMedium);

}  // namespace kometora
