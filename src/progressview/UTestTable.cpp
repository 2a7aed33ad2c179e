/*
 * Draws a period's search tests as a table inside a panel. TestTableCells turns the tests into
 * rows of text under a header row; a discarded test has three cells, the last holding its note.
 * FitColumns shrinks the font until each column's widest cell plus one font height fits the width.
 * DrawRows draws the header, as many of the last rows as fit, and a line counting the rows left
 * out. If there are no tests, only the no-data text shows.
 */
#include "progressview/UTestTable.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

#include "searchtest/UMeasureTable.h"
#include "searchtestview/UDiscardQuestion.h"
#include "searchtestview/UChartColours.h"
#include "platform/UTextFit.h"
#include "progressview/UDateChart.h"

namespace kometora {

namespace {

// Each row is 1.4 font heights, the title takes 1.5, and there are five columns.
constexpr double RowHeight = 1.4;  // font heights
constexpr double TitleRows = 1.5;
constexpr int ColumnCount = 5;

// Every kind other than paper is labelled as a screen test.
QString KindText(TTestKind AKind) {
  return AKind == TTestKind::tkPaper ? QStringLiteral("Papier") : QStringLiteral("Bildschirm");
}

// A discarded test's row ends in one cell over the figures' columns.
bool Spans(const std::vector<QString>& ARow, int AColumn) {
  // A row shorter than five cells spans from its last cell onward. Example: a discarded row has 3
  // cells, so columns 2, 3 and 4 span. The full header never spans.
  return int(ARow.size()) < ColumnCount && AColumn >= int(ARow.size()) - 1;
}

// Spanning cells are skipped, so a long discard note does not widen one column. The skip also
// keeps row[AColumn] from reading past a three-cell row.
double WidestIn(const QFont& AFont, const std::vector<std::vector<QString>>& ACells, int AColumn) {
  const QFontMetricsF metrics(AFont);
  double widest = 0;
  for (const std::vector<QString>& row : ACells)
    if (!Spans(row, AColumn)) widest = std::max(widest, metrics.horizontalAdvance(row[AColumn]));
  return widest;
}

// The font at which the widest cells of all columns fit the width side by side.
QFont FitColumns(const QFont& AFont, double AWidth, const std::vector<std::vector<QString>>& ACells) {
  // ShrinkUntil is handed a test: it is true when the five widest cells, each padded by one font
  // height, fit within AWidth.
  return ShrinkUntil(AFont, [&](const QFont& AFit) {
    double total = 0;
    for (int c = 0; c < ColumnCount; ++c) total += WidestIn(AFit, ACells, c) + Pixels(AFit);
    return total <= AWidth;
  });
}

void DrawRow(QPainter& P, const QRectF& ARow, const std::vector<QString>& ACells) {
  // Drawing uses equal column widths. The measured widths only choose the font size.
  const double column = ARow.width() / ColumnCount;
  for (int c = 0; c < int(ACells.size()); ++c) {
    if (Spans(ACells, c)) {
      const QRectF rest(ARow.left() + c * column, ARow.top(), ARow.width() - c * column,
                        ARow.height());
      P.drawText(rest, Qt::AlignLeft | Qt::AlignVCenter, ACells[c]);
      // The spanning cell takes the rest of the row, so nothing after it is drawn.
      return;
    }
    const QRectF cell(ARow.left() + c * column, ARow.top(), column, ARow.height());
    // Date and kind are left-aligned, and the figures are right-aligned.
    P.drawText(cell, (c < 2 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter | Qt::TextDontClip,
               ACells[c]);
  }
}

// The header, then the latest rows that fit, then how many earlier ones
// were left out.
void DrawRows(QPainter& P, const QRectF& ABox, double ARow,
              const std::vector<std::vector<QString>>& ACells) {
  const QRectF first(ABox.left(), ABox.top(), ABox.width(), ARow);
  // Fewer than two rows means only the header exists, that is, there are no tests.
  if (ACells.size() < 2) {
    P.setPen(QColor::fromRgb(ChartColours.Muted));
    P.drawText(first, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, NoDataText());
    return;
  }
  const int tests = int(ACells.size()) - 1;
  // Two row heights are kept for the header and the "earlier" line, with at least one test shown.
  // Example: a box 200 tall with rows 20 tall gives 10 - 2 = 8, so with 12 tests the last 8 are
  // drawn, followed by "… und 4 frühere Tests".
  const int shown = std::min(tests, std::max(1, int(ABox.height() / ARow) - 2));
  DrawRow(P, first, ACells[0]);
  P.setPen(QColor::fromRgb(ChartColours.Grid));
  P.drawLine(first.bottomLeft(), first.bottomRight());
  P.setPen(QColor::fromRgb(ChartColours.Text));
  double top = first.top();
  // Draws the last `shown` rows of cells.
  for (std::size_t k = ACells.size() - shown; k < ACells.size(); ++k)
    DrawRow(P, QRectF(ABox.left(), top += ARow, ABox.width(), ARow), ACells[k]);
  if (shown < tests)
    P.drawText(QRectF(ABox.left(), top + ARow, ABox.width(), ARow),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
               QStringLiteral("… und %1 frühere Tests").arg(tests - shown));
}

}  // namespace

QString TestTableTitle() { return QStringLiteral("Suchtests im Zeitraum"); }

std::vector<std::vector<QString>> TestTableCells(const std::vector<TSummaryRow>& ATests) {
  std::vector<std::vector<QString>> cells{{QStringLiteral("Datum"), QStringLiteral("Art"),
                                           QStringLiteral("CoC horizontal"),
                                           QStringLiteral("links gefunden"),
                                           QStringLiteral("rechts gefunden")}};
  for (const TSummaryRow& test : ATests)
    if (test.Discarded)
      cells.push_back({QString::fromStdString(FormatDate(test.When)), KindText(test.Kind),
                       DiscardedNote(*test.Discarded)});
    else
      cells.push_back({QString::fromStdString(FormatDate(test.When)), KindText(test.Kind),
                       QString::fromStdString(CocText(test.Measures.CocX)),
                     QString::number(test.Measures.FoundLeft),
                     QString::number(test.Measures.FoundRight)});
  return cells;
}

void DrawTestTable(QPainter& APainter, const QRectF& ABox, const QFont& AFont,
                   const std::vector<TSummaryRow>& ATests) {
  const std::vector<std::vector<QString>> cells = TestTableCells(ATests);
  // One font, fitted to all columns, is used for the header and every row. The title is sized
  // separately from AFont.
  const QFont font = FitColumns(AFont, ABox.width(), cells);
  const QRectF title(ABox.left(), ABox.top(), ABox.width(), Pixels(AFont) * TitleRows);
  APainter.save();
  APainter.setPen(QColor::fromRgb(ChartColours.Text));
  APainter.setFont(FitWidth(TextFont(Pixels(AFont), true), ABox.width(), TestTableTitle()));
  APainter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, TestTableTitle());
  APainter.setFont(font);
  // The rows fill the box from the title's bottom down to the box's bottom.
  DrawRows(APainter, QRectF(QPointF(ABox.left(), title.bottom()), ABox.bottomRight()),
           Pixels(font) * RowHeight, cells);
  APainter.restore();
}

}  // namespace kometora
