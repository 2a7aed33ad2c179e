// One player's course as panels: the charts of the tests, the dose and the
// performance, the sheets, and for the printed report a head and the tests'
// table. The window lays them out in two rows; the report on two A4 pages.
// Each panel draws inside its box and nowhere else.
#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

#include <vector>

#include "progress/UProgressCourse.h"

class QPainter;

namespace kometora {

class TSymbolImages;

enum class TPanelKind { pkHead, pkCoc, pkFound, pkSheets, pkDose, pkAvoid, pkPoints, pkTable };

struct TPanel {
  TPanelKind Kind;
  QRectF Box;
};

struct TProgressLayout {
  std::vector<TPanel> Panels;
  QFont Font;
};

struct TProgressPageData {
  QString Player;
  const TProgressCourse& Course;
  QString Printed;  // the date printed, for the report's head
};

// "Letzte 4 Wochen", "Letzte 3 Monate", "Alles".
QString PeriodName(TPeriod APeriod);
// "Letzte 4 Wochen (20.11.2026 – 17.12.2026)".
QString PeriodText(const TProgressCourse& ACourse);

// The window: tests above, training below, three panels a row.
TProgressLayout LayoutProgressScreen(const QRectF& AArea);
// The report: the tests on the first page, the training on the second.
std::vector<TProgressLayout> LayoutProgressReport(const QRectF& APage);

void DrawPanel(QPainter& APainter, const TPanel& APanel, const QFont& AFont,
               const TProgressPageData& AData, const TSymbolImages& AImages);
void DrawProgress(QPainter& APainter, const TProgressLayout& ALayout,
                  const TProgressPageData& AData, const TSymbolImages& AImages);

}  // namespace kometora
