#include "progressview/UTestTable.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

#include "progressview/UChartColours.h"
#include "progressview/UChartText.h"
#include "progressview/UDateChart.h"

namespace kometora {

namespace {

constexpr double RowHeight = 1.4;  // font heights
constexpr double TitleRows = 1.5;
constexpr int ColumnCount = 5;

QString KindText(TTestKind AKind) {
  return AKind == TTestKind::tkPaper ? QStringLiteral("Papier") : QStringLiteral("Bildschirm");
}

double WidestIn(const QFont& AFont, const std::vector<std::vector<QString>>& ACells, int AColumn) {
  const QFontMetricsF metrics(AFont);
  double widest = 0;
  for (const std::vector<QString>& row : ACells)
    widest = std::max(widest, metrics.horizontalAdvance(row[AColumn]));
  return widest;
}

// The font at which the widest cells of all columns fit the width side by side.
QFont FitColumns(const QFont& AFont, double AWidth, const std::vector<std::vector<QString>>& ACells) {
  QFont font = AFont;
  for (;;) {
    double total = 0;
    for (int c = 0; c < ColumnCount; ++c) total += WidestIn(font, ACells, c) + Pixels(font);
    if (total <= AWidth || font.pixelSize() <= MinChartPixels) return font;
    font.setPixelSize(font.pixelSize() - 1);
  }
}

void DrawRow(QPainter& P, const QRectF& ARow, const std::vector<QString>& ACells) {
  const double column = ARow.width() / ColumnCount;
  for (int c = 0; c < ColumnCount; ++c) {
    const QRectF cell(ARow.left() + c * column, ARow.top(), column, ARow.height());
    P.drawText(cell, (c < 2 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter | Qt::TextDontClip,
               ACells[c]);
  }
}

}  // namespace

QString TestTableTitle() { return QStringLiteral("Suchtests im Zeitraum"); }

std::vector<std::vector<QString>> TestTableCells(const std::vector<TSummaryRow>& ATests) {
  std::vector<std::vector<QString>> cells{{QStringLiteral("Datum"), QStringLiteral("Art"),
                                           QStringLiteral("CoC horizontal"),
                                           QStringLiteral("links gefunden"),
                                           QStringLiteral("rechts gefunden")}};
  for (const TSummaryRow& test : ATests)
    cells.push_back({QString::fromStdString(FormatDate(test.When)), KindText(test.Kind),
                     DecimalText(test.Measures.CocX, 2),
                     QString::number(test.Measures.FoundLeft),
                     QString::number(test.Measures.FoundRight)});
  return cells;
}

void DrawTestTable(QPainter& APainter, const QRectF& ABox, const QFont& AFont,
                   const std::vector<TSummaryRow>& ATests) {
  const std::vector<std::vector<QString>> cells = TestTableCells(ATests);
  const QFont font = FitColumns(AFont, ABox.width(), cells);
  const double row = Pixels(font) * RowHeight;
  const QRectF title(ABox.left(), ABox.top(), ABox.width(), Pixels(AFont) * TitleRows);
  APainter.save();
  APainter.setPen(QColor::fromRgb(ChartColours.Text));
  APainter.setFont(FitWidth(ChartFont(Pixels(AFont), true), ABox.width(), TestTableTitle()));
  APainter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, TestTableTitle());
  APainter.setFont(font);
  if (ATests.empty()) {
    APainter.setPen(QColor::fromRgb(ChartColours.Muted));
    APainter.drawText(QRectF(ABox.left(), title.bottom(), ABox.width(), row), Qt::AlignLeft | Qt::TextDontClip,
                      NoDataText());
    APainter.restore();
    return;
  }
  // Room for the header, the rows, and the line about the ones left out.
  const int room = std::max(1, int((ABox.bottom() - title.bottom()) / row) - 2);
  const int shown = std::min<int>(room, int(ATests.size()));
  const int skipped = int(ATests.size()) - shown;
  double top = title.bottom();
  DrawRow(APainter, QRectF(ABox.left(), top, ABox.width(), row), cells[0]);
  APainter.setPen(QColor::fromRgb(ChartColours.Grid));
  APainter.drawLine(QPointF(ABox.left(), top + row), QPointF(ABox.right(), top + row));
  APainter.setPen(QColor::fromRgb(ChartColours.Text));
  for (std::size_t k = cells.size() - shown; k < cells.size(); ++k)
    DrawRow(APainter, QRectF(ABox.left(), top += row, ABox.width(), row), cells[k]);
  if (skipped > 0)
    APainter.drawText(QRectF(ABox.left(), top + row, ABox.width(), row), Qt::AlignLeft | Qt::TextDontClip,
                      QStringLiteral("… und %1 frühere Tests").arg(skipped));
  APainter.restore();
}

}  // namespace kometora
