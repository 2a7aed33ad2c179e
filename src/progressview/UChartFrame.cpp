/*
 * Splits a chart's box from top to bottom into a title row, the plot and a wrapped legend. It
 * draws the title, the legend and the empty-chart text into those parts. A chart calls FrameChart
 * first and hands the same frame to DrawFrame and to its own drawing. The legend's height is
 * measured with the same font and width used to draw it, so the plot ends where the legend text
 * begins.
 */
#include "progressview/UChartFrame.h"

#include <QPainter>

#include <algorithm>

#include "searchtestview/UChartColours.h"
#include "platform/UTextFit.h"
#include "progressview/UDateChart.h"

namespace kometora {

namespace {

constexpr double TitleRows = 1.5;  // font heights
constexpr int LegendFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextDontClip;

}  // namespace

TChartFrame FrameChart(const QRectF& ABox, const QFont& AFont, const QString& ATitle,
                       const QString& ALegend) {
  TChartFrame frame;
  frame.Font = AFont;
  // The title is bold and shrunk by FitWidth until it fits the box's width on one line.
  frame.TitleFont = FitWidth(TextFont(Pixels(AFont), true), ABox.width(), ATitle);
  frame.Title = QRectF(ABox.left(), ABox.top(), ABox.width(), Pixels(frame.TitleFont) * TitleRows);
  // An empty legend takes no height; otherwise it takes its wrapped height plus 2 pixels.
  const double legend = ALegend.isEmpty() ? 0 : WrappedHeight(AFont, ABox.width(), ALegend) + 2;
  frame.Legend = QRectF(ABox.left(), ABox.bottom() - legend, ABox.width(), legend);
  // The plot is what is left between title and legend; it is 0 high when they meet in a small box.
  frame.Plot = QRectF(ABox.left(), frame.Title.bottom(), ABox.width(),
                      std::max(0.0, frame.Legend.top() - frame.Title.bottom()));
  return frame;
}

void DrawFrame(QPainter& APainter, const TChartFrame& AFrame, const QString& ATitle,
               const QString& ALegend) {
  APainter.setPen(QColor::fromRgb(ChartColours.Text));
  APainter.setFont(AFrame.TitleFont);
  APainter.drawText(AFrame.Title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, ATitle);
  if (ALegend.isEmpty()) return;
  APainter.setPen(QColor::fromRgb(ChartColours.Muted));
  APainter.setFont(AFrame.Font);
  APainter.drawText(AFrame.Legend, LegendFlags, ALegend);
}

void DrawNoData(QPainter& APainter, const TChartFrame& AFrame) {
  // The no-data text shrinks to the plot's width, in the same way as the title.
  const QFont font = FitWidth(AFrame.Font, AFrame.Plot.width(), NoDataText());
  APainter.setFont(font);
  APainter.setPen(QColor::fromRgb(ChartColours.Muted));
  APainter.drawText(AFrame.Plot, Qt::AlignCenter | Qt::TextDontClip, NoDataText());
}

}  // namespace kometora
