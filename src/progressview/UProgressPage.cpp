/*
 * Lays out one player's course as panels and draws them. Each layout takes a font size from its
 * area, then cuts the area into boxes: Row puts three boxes side by side, and Stack gives each box
 * a share of the height. The screen gets two rows of three; the report gets two stacked pages that
 * share one font. DrawProgress hands each panel, by kind, to a chart, to the sheet pair or to the
 * test table, always with the layout's font.
 */
#include "progressview/UProgressPage.h"

#include <QPainter>

#include <algorithm>
#include <array>

#include "records/UCalendar.h"
#include "searchtestview/UChartColours.h"
#include "platform/UTextFit.h"
#include "progressview/UProgressCharts.h"
#include "progressview/USheetPair.h"
#include "progressview/UTestTable.h"

namespace kometora {

namespace {

// The font is a share of the area, so the course looks alike on every
// screen and on paper; gaps are in font heights.
constexpr double ScreenFontAcross = 95;
// The screen font is the smaller of width/95 and height/52. For a 1260 by 700 area that is
// min(13.26, 13.46) = 13.26 pixels, so neither direction overflows.
constexpr double ScreenFontDown = 52;
// The report font is the page height / 80, so a page 8000 pixels tall gives a 100 pixel font.
constexpr double PageFontDown = 80;
// The gap between panels is 1.2 font heights. A 13.26 pixel font gives about 15.9 pixels.
constexpr double Gap = 1.2;
constexpr int PanelsPerRow = 3;

// Pairs each period with its label. PeriodName searches this table, and the labels are UTF-8.
struct TPeriodDef {
  TPeriod Period;
  const char* Name;
};
constexpr std::array<TPeriodDef, 3> PeriodDefs{{
    {TPeriod::peFourWeeks, "Letzte 4 Wochen"},
    {TPeriod::peThreeMonths, "Letzte 3 Monate"},
    {TPeriod::peEverything, "Alles"},
}};

// A column of panels over ABox, each taking its share of the height.
struct TShare {
  TPanelKind Kind;
  double Share;
};

// Gaps are taken off the height first, and each box then gets room * Share. The shares must add up
// to 1 to fill ABox, as both report pages do (0.06+0.25+0.2+0.17+0.32 and 0.06+0.31+0.31+0.32).
// Example: a box 1000 tall with a 16 pixel gap and five panels gives room 936, so the head is
// 56.16 tall.
void Stack(TProgressLayout& L, const QRectF& ABox, std::initializer_list<TShare> AShares) {
  const double gap = Pixels(L.Font) * Gap;
  const double room = ABox.height() - gap * (AShares.size() - 1);
  double top = ABox.top();
  for (const TShare& s : AShares) {
    L.Panels.push_back({s.Kind, QRectF(ABox.left(), top, ABox.width(), room * s.Share)});
    top += room * s.Share + gap;
  }
}

// Three equal widths after two gaps. For a width of 1260 and a gap of 16, each box is (1260 - 32)
// / 3 = 409.33 wide, and box k starts at k * 425.33.
void Row(TProgressLayout& L, const QRectF& ABox, std::array<TPanelKind, PanelsPerRow> AKinds) {
  const double gap = Pixels(L.Font) * Gap;
  const double width = (ABox.width() - gap * (PanelsPerRow - 1)) / PanelsPerRow;
  for (int k = 0; k < PanelsPerRow; ++k)
    L.Panels.push_back({AKinds[k], QRectF(ABox.left() + k * (width + gap), ABox.top(), width,
                                          ABox.height())});
}

// The title fills the top 55% of the box, in bold at 1.4 times the font, shrunk to fit the width.
// The period and print date line fills the rest, in the plain font.
void DrawHead(QPainter& P, const QRectF& ABox, const QFont& AFont, const TProgressPageData& D) {
  const QString title = QStringLiteral("Kometora: Therapieverlauf von %1").arg(D.Player);
  const QString line = QStringLiteral("Zeitraum: %1  ·  gedruckt am %2")
                           .arg(PeriodText(D.Course), D.Printed);
  const QRectF top(ABox.left(), ABox.top(), ABox.width(), ABox.height() * 0.55);
  const QRectF bottom(ABox.left(), top.bottom(), ABox.width(), ABox.height() - top.height());
  P.setPen(QColor::fromRgb(ChartColours.Text));
  P.setFont(FitWidth(TextFont(Pixels(AFont) * 1.4, true), ABox.width(), title));
  P.drawText(top, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, title);
  P.setFont(FitWidth(AFont, ABox.width(), line));
  P.drawText(bottom, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, line);
}

}  // namespace

// Returns an empty string for a period that is not in PeriodDefs.
QString PeriodName(TPeriod APeriod) {
  for (const TPeriodDef& def : PeriodDefs)
    if (def.Period == APeriod) return QString::fromUtf8(def.Name);
  return {};
}

// The period's label, followed by the course's first and last day formatted as dates.
QString PeriodText(const TProgressCourse& ACourse) {
  return QStringLiteral("%1 (%2 – %3)")
      .arg(PeriodName(ACourse.Period),
           QString::fromStdString(FormatDate(DateOfDay(ACourse.FirstDay))),
           QString::fromStdString(FormatDate(DateOfDay(ACourse.LastDay))));
}

TProgressLayout LayoutProgressScreen(const QRectF& AArea) {
  TProgressLayout L;
  // The font size is the smaller of the two ratios, so the panels fit both the width and the
  // height.
  L.Font = TextFont(std::min(AArea.width() / ScreenFontAcross, AArea.height() / ScreenFontDown));
  const double gap = Pixels(L.Font) * Gap;
  // The height minus one gap is split into two equal rows.
  const double half = (AArea.height() - gap) / 2;
  using enum TPanelKind;
  Row(L, QRectF(AArea.left(), AArea.top(), AArea.width(), half), {pkCoc, pkFound, pkSheets});
  Row(L, QRectF(AArea.left(), AArea.top() + half + gap, AArea.width(), half),
      {pkDose, pkAvoid, pkPoints});
  return L;
}

std::vector<TProgressLayout> LayoutProgressReport(const QRectF& APage) {
  using enum TPanelKind;
  // Both pages get the same font, which depends only on the page height.
  std::vector<TProgressLayout> pages(2);
  for (TProgressLayout& page : pages) page.Font = TextFont(APage.height() / PageFontDown);
  Stack(pages[0], APage, {{pkHead, 0.06}, {pkCoc, 0.25}, {pkTable, 0.2}, {pkFound, 0.17},
                          {pkSheets, 0.32}});
  Stack(pages[1], APage, {{pkHead, 0.06}, {pkDose, 0.31}, {pkAvoid, 0.31}, {pkPoints, 0.32}});
  return pages;
}

// Each kind maps to exactly one drawer. The charts are built from the course anew on every call,
// so nothing is cached between draws.
void DrawPanel(QPainter& APainter, const TPanel& APanel, const QFont& AFont,
               const TProgressPageData& AData, const TSymbolImages& AImages) {
  const TProgressCourse& C = AData.Course;
  switch (APanel.Kind) {
    case TPanelKind::pkHead: DrawHead(APainter, APanel.Box, AFont, AData); break;
    case TPanelKind::pkCoc: DrawDateChart(APainter, APanel.Box, CocChart(C), AFont); break;
    case TPanelKind::pkFound: DrawBarChart(APainter, APanel.Box, FoundChart(C), AFont); break;
    case TPanelKind::pkSheets: DrawSheetPair(APainter, APanel.Box, AFont, C.Sheets, AImages); break;
    case TPanelKind::pkDose: DrawBarChart(APainter, APanel.Box, DoseChart(C), AFont); break;
    case TPanelKind::pkAvoid: DrawDateChart(APainter, APanel.Box, AvoidChart(C), AFont); break;
    case TPanelKind::pkPoints: DrawDateChart(APainter, APanel.Box, PointsChart(C), AFont); break;
    case TPanelKind::pkTable: DrawTestTable(APainter, APanel.Box, AFont, C.Tests); break;
  }
}

void DrawProgress(QPainter& APainter, const TProgressLayout& ALayout,
                  const TProgressPageData& AData, const TSymbolImages& AImages) {
  // save and restore keep the antialiasing hint and any pen or font changes from leaking into the
  // caller's painter.
  APainter.save();
  APainter.setRenderHint(QPainter::TextAntialiasing, true);
  for (const TPanel& panel : ALayout.Panels) DrawPanel(APainter, panel, ALayout.Font, AData, AImages);
  APainter.restore();
}

}  // namespace kometora
