#include "progressview/UBarChart.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "progressview/UChartColours.h"
#include "progressview/UChartFrame.h"
#include "progressview/UChartText.h"

namespace kometora {

namespace {

// In font heights.
constexpr double LabelRow = 1.4;
constexpr double NoteRow = 1.3;
constexpr double Gutter = 0.5;
constexpr double BarShare = 0.7;  // of a group's width

struct TBarArea {
  QRectF Bars;    // the scale's 0 at the bottom, its top at the top
  QRectF Labels;  // the row below
  double Top = 1;
  double GroupWidth = 0;
  double Y(double AValue) const { return Bars.bottom() - AValue / Top * Bars.height(); }
  double Left(std::size_t AGroup) const { return Bars.left() + AGroup * GroupWidth; }
};

double Largest(const TBarChart& AChart) {
  double largest = 0;
  for (const TBarGroup& g : AChart.Groups)
    largest = std::max(largest, AChart.Mode == TBarMode::bmStacked ? g.A + g.B : std::max(g.A, g.B));
  return largest;
}

QString Number(double AValue) { return QString::number(std::lround(AValue)); }

TBarArea PlaceBars(const QRectF& APlot, const QFont& AFont, const TBarChart& AChart) {
  const double f = Pixels(AFont);
  TBarArea area;
  area.Top = NiceCeiling(Largest(AChart));
  const double left = QFontMetricsF(AFont).horizontalAdvance(Number(area.Top)) + f * Gutter;
  area.Bars = QRectF(APlot.left() + left, APlot.top() + f * NoteRow, APlot.width() - left,
                     std::max(0.0, APlot.height() - f * (NoteRow + LabelRow)));
  area.Labels = QRectF(area.Bars.left(), area.Bars.bottom(), area.Bars.width(), f * LabelRow);
  area.GroupWidth = area.Bars.width() / double(AChart.Groups.size());
  return area;
}

// Every AStep-th label, so that neighbours never run into each other.
std::size_t LabelStep(const QFont& AFont, const TBarArea& AArea, const TBarChart& AChart) {
  const QFontMetricsF metrics(AFont);
  double widest = 0;
  for (const TBarGroup& g : AChart.Groups) widest = std::max(widest, metrics.horizontalAdvance(g.Label));
  const double room = std::max(1.0, AArea.GroupWidth);
  return std::max<std::size_t>(1, std::size_t(std::ceil((widest + Pixels(AFont) * Gutter) / room)));
}

void DrawScale(QPainter& P, const TBarArea& A, const TChartFrame& F) {
  const double f = Pixels(F.Font);
  P.setPen(QColor::fromRgb(ChartColours.Grid));
  P.drawLine(QPointF(A.Bars.left(), A.Bars.top()), QPointF(A.Bars.right(), A.Bars.top()));
  P.setPen(QColor::fromRgb(ChartColours.Axis));
  P.drawLine(QPointF(A.Bars.left(), A.Bars.bottom()), QPointF(A.Bars.right(), A.Bars.bottom()));
  P.setPen(QColor::fromRgb(ChartColours.Muted));
  P.setFont(F.Font);
  const double labelWidth = A.Bars.left() - F.Plot.left() - f * Gutter / 2;
  for (const double value : {0.0, A.Top})
    P.drawText(QRectF(F.Plot.left(), A.Y(value) - f * 0.7, labelWidth, f * 1.4),
               Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, Number(value));
}

void DrawGroupBars(QPainter& P, const TBarArea& A, const TBarChart& C, std::size_t AGroup) {
  const TBarGroup& g = C.Groups[AGroup];
  const double width = A.GroupWidth * BarShare;
  const double left = A.Left(AGroup) + (A.GroupWidth - width) / 2;
  const QColor a = QColor::fromRgb(C.ColourA), b = QColor::fromRgb(C.ColourB);
  if (C.Mode == TBarMode::bmStacked) {
    P.fillRect(QRectF(QPointF(left, A.Y(g.A)), QPointF(left + width, A.Y(0))), a);
    P.fillRect(QRectF(QPointF(left, A.Y(g.A + g.B)), QPointF(left + width, A.Y(g.A))), b);
  } else {
    P.fillRect(QRectF(QPointF(left, A.Y(g.A)), QPointF(left + width / 2, A.Y(0))), a);
    P.fillRect(QRectF(QPointF(left + width / 2, A.Y(g.B)), QPointF(left + width, A.Y(0))), b);
  }
}

void DrawGroupTexts(QPainter& P, const TBarArea& A, const TChartFrame& F, const TBarChart& C,
                    std::size_t AStep) {
  const double f = Pixels(F.Font);
  const QFontMetricsF metrics(F.Font);
  P.setFont(F.Font);
  P.setPen(QColor::fromRgb(ChartColours.Muted));
  for (std::size_t k = 0; k < C.Groups.size(); k += AStep) {
    const TBarGroup& g = C.Groups[k];
    // Under its group, moved inward at the ends of the row.
    const double width = metrics.horizontalAdvance(g.Label);
    const double left = std::clamp(A.Left(k) + (A.GroupWidth - width) / 2, A.Labels.left(),
                                   std::max(A.Labels.left(), A.Labels.right() - width));
    P.drawText(QRectF(left, A.Labels.top(), width, A.Labels.height()),
               Qt::AlignLeft | Qt::AlignBottom | Qt::TextDontClip, g.Label);
    if (g.Note.isEmpty() || metrics.horizontalAdvance(g.Note) > A.GroupWidth) continue;
    const double top = A.Y(C.Mode == TBarMode::bmStacked ? g.A + g.B : std::max(g.A, g.B));
    P.drawText(QRectF(A.Left(k), top - f * NoteRow, A.GroupWidth, f * NoteRow),
               Qt::AlignHCenter | Qt::AlignBottom | Qt::TextDontClip, g.Note);
  }
}

}  // namespace

double NiceCeiling(double AMax) {
  if (AMax <= 0) return 1;
  const double power = std::pow(10.0, std::floor(std::log10(AMax)));
  for (const double step : {1.0, 2.0, 5.0, 10.0})
    if (step * power >= AMax * (1 - 1e-9)) return step * power;
  return 10 * power;
}

void DrawBarChart(QPainter& APainter, const QRectF& ABox, const TBarChart& AChart,
                  const QFont& AFont) {
  const TChartFrame frame = FrameChart(ABox, AFont, AChart.Title, AChart.Legend);
  APainter.save();
  DrawFrame(APainter, frame, AChart.Title, AChart.Legend);
  if (AChart.Groups.empty()) {
    DrawNoData(APainter, frame);
  } else {
    const TBarArea area = PlaceBars(frame.Plot, AFont, AChart);
    DrawScale(APainter, area, frame);
    for (std::size_t k = 0; k < AChart.Groups.size(); ++k) DrawGroupBars(APainter, area, AChart, k);
    DrawGroupTexts(APainter, area, frame, AChart, LabelStep(AFont, area, AChart));
  }
  APainter.restore();
}

}  // namespace kometora
