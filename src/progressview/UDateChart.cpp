/*
 * Draws values over a date axis inside a given box. It draws a line with dots for the main points,
 * an optional faint line on its own scale, an optional band around 0, grid lines at the given
 * ticks and up to three dates. PlaceMarks lays out the area once from the frame's plot. X maps a
 * day number into it, and Y maps a value, clamped to the scale. SpreadX groups neighbouring points
 * of the same day, and the lines join points in the order given, so points are expected in day
 * order.
 */
#include "progressview/UDateChart.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "records/UCalendar.h"
#include "searchtestview/UChartColours.h"
#include "progressview/UChartFrame.h"
#include "platform/UTextFit.h"

namespace kometora {

namespace {

// In font heights.
constexpr double LabelRow = 1.4;
constexpr double TopRoom = 0.7;  // half the top tick's label, and a little air
constexpr double Gutter = 0.5;
// Dot radius and line width, in font heights.
constexpr double DotRadius = 0.22;
constexpr double LineWidth = 0.12;
constexpr double DaySpread = 0.8;  // of a day's width: where several values of a day lie
constexpr double DotGap = 1.5;     // dots' widths between neighbours, at the least

// The layout from PlaceMarks; MinValue and MaxValue are the first and the last tick's values.
struct TPlotArea {
  QRectF Marks;  // where the scale's ends and the first and last day lie
  QRectF Dates;  // the row of date labels below
  double MinValue, MaxValue;
  std::int32_t FirstDay, LastDay;

  double X(double ADay) const {
    // The span is at least one day, so a single-day chart does not divide by zero; that day then
    // sits at the left edge.
    const double span = std::max(1, LastDay - FirstDay);
    return Marks.left() + (ADay - FirstDay) / span * Marks.width();
  }
  double Y(double AValue, double AMin, double AMax) const {
    const double span = AMax > AMin ? AMax - AMin : 1;
    // Values beyond the scale are drawn at its edge. E.g. a scale of 0 to 100 on marks 200 px
    // high, ending at y 250: value 25 gives y 200.
    return Marks.bottom() - (std::clamp(AValue, AMin, AMax) - AMin) / span * Marks.height();
  }
  double Y(double AValue) const { return Y(AValue, MinValue, MaxValue); }
};

double WidestTick(const QFont& AFont, const std::vector<TScaleTick>& ATicks) {
  const QFontMetricsF metrics(AFont);
  double widest = 0;
  for (const TScaleTick& tick : ATicks) widest = std::max(widest, metrics.horizontalAdvance(tick.Label));
  return widest;
}

TPlotArea PlaceMarks(const QRectF& APlot, const QFont& AFont, const TDateChart& AChart) {
  const double f = Pixels(AFont);
  const double left = WidestTick(AFont, AChart.Ticks) + f * Gutter;
  const double dot = f * DotRadius * 2;
  // The marks are inset by a dot's width on each side, so dots on the first and last day stay
  // inside. At the top they leave room for half the top tick's label, and at the bottom for the
  // date row and a gutter.
  const QRectF marks(APlot.left() + left + dot, APlot.top() + f * TopRoom,
                     std::max(0.0, APlot.width() - left - 2 * dot),
                     std::max(0.0, APlot.height() - f * (TopRoom + LabelRow) - f * Gutter));
  const QRectF dates(APlot.left() + left, APlot.bottom() - f * LabelRow,
                     APlot.width() - left, f * LabelRow);
  // Ticks is not empty here, because DrawDateChart places marks only with at least two ticks.
  return {marks, dates, AChart.Ticks.front().Value, AChart.Ticks.back().Value, AChart.FirstDay,
          AChart.LastDay};
}

void DrawTicks(QPainter& P, const TPlotArea& A, const TChartFrame& F, const TDateChart& C) {
  const double f = Pixels(F.Font);
  P.setFont(F.Font);
  for (const TScaleTick& tick : C.Ticks) {
    const double y = A.Y(tick.Value);
    P.setPen(QColor::fromRgb(ChartColours.Grid));
    P.drawLine(QPointF(A.Marks.left(), y), QPointF(A.Marks.right(), y));
    P.setPen(QColor::fromRgb(ChartColours.Muted));
    // Each tick label is centred on its line, right-aligned in the column left of the date row.
    P.drawText(QRectF(F.Plot.left(), y - f * TopRoom, A.Dates.left() - F.Plot.left() - f * Gutter / 2,
                      f * TopRoom * 2),
               Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, tick.Label);
  }
}

QString DateLabel(std::int32_t ADay) { return QString::fromStdString(FormatDate(DateOfDay(ADay))); }

// The first and the last day, and the middle one where there is room; each
// with a short tick on the axis.
void DrawDates(QPainter& P, const TPlotArea& A, const TChartFrame& F) {
  P.setFont(F.Font);
  const QFontMetricsF metrics(F.Font);
  // Measured once, on the last day's label with two spaces of padding, and used for every label.
  const double label = metrics.horizontalAdvance(DateLabel(A.LastDay) + "  ");
  // Two labels must fit; otherwise no date is drawn.
  if (label * 2 > A.Dates.width()) return;  // too narrow for the dates: the title still says what it is
  std::vector<std::int32_t> days{A.FirstDay};
  const std::int32_t middle = A.FirstDay + (A.LastDay - A.FirstDay) / 2;
  // The middle day needs room for three labels and must differ from both ends; e.g. days 100 to
  // 101 give a middle of 100, so it is dropped.
  if (label * 3 <= A.Dates.width() && middle != A.FirstDay && middle != A.LastDay)
    days.push_back(middle);
  // A single-day chart shows one date.
  if (A.LastDay != A.FirstDay) days.push_back(A.LastDay);
  const double tick = Pixels(F.Font) * 0.3;
  for (const std::int32_t day : days) {
    const double x = A.X(double(day));
    P.setPen(QColor::fromRgb(ChartColours.Axis));
    P.drawLine(QPointF(x, A.Marks.bottom()), QPointF(x, A.Marks.bottom() + tick));
    const double width = metrics.horizontalAdvance(DateLabel(day));
    // Clamped so the labels at both ends stay inside the date row.
    const double left = std::clamp(x - width / 2, A.Dates.left(), A.Dates.right() - width);
    P.setPen(QColor::fromRgb(ChartColours.Muted));
    P.drawText(QRectF(left, A.Dates.top(), width, A.Dates.height()),
               Qt::AlignLeft | Qt::AlignBottom | Qt::TextDontClip, DateLabel(day));
  }
}

void DrawBand(QPainter& P, const TPlotArea& A, const TDateChart& C) {
  if (!C.Band) return;
  // A band from -Band to +Band across the whole width, drawn first so everything else lies over
  // it.
  const double top = A.Y(*C.Band), bottom = A.Y(-*C.Band);
  P.fillRect(QRectF(A.Marks.left(), top, A.Marks.width(), bottom - top),
             QColor::fromRgb(ChartColours.Band));
}

// Where each point lies across: the values of one day side by side over
// the day, in their order, with a gap between dots, so that none hides another.
std::vector<double> SpreadX(const std::vector<TDatePoint>& APoints, const TPlotArea& A,
                            double ADotPixels) {
  // The pixel width of one day on the axis.
  const double dayWidth = A.X(1.0 + A.FirstDay) - A.X(double(A.FirstDay));
  std::vector<double> xs(APoints.size());
  // Walks runs of consecutive points with the same day; [first, last) is one run.
  for (std::size_t first = 0, last = 0; first < APoints.size(); first = last) {
    while (last < APoints.size() && APoints[last].Day == APoints[first].Day) ++last;
    const double count = double(last - first);
    // The spread covers 80 % of a day, or more where the dots would otherwise come closer than
    // DotGap dot widths.
    const double width = std::max(dayWidth * DaySpread, (count - 1) * ADotPixels * DotGap);
    for (std::size_t k = first; k < last; ++k) {
      // A day's points are spread evenly over that width, centred on the day; e.g. three points
      // over 30 px lie at -15, 0 and +15 px.
      const double offset = count < 2 ? 0 : width * ((k - first) / (count - 1) - 0.5);
      xs[k] = std::clamp(A.X(APoints[k].Day) + offset, A.Marks.left(), A.Marks.right());
    }
  }
  return xs;
}

void DrawFaint(QPainter& P, const TPlotArea& A, const TChartFrame& F,
               const std::vector<TDatePoint>& APoints, double AMiddle) {
  // The faint line needs two points, and its values get no dots.
  if (APoints.size() < 2) return;
  // The faint line has its own scale from 0 to twice AMiddle, so AMiddle lies halfway up; values
  // outside it are drawn at the edge.
  const double min = 0, max = 2 * AMiddle;
  const std::vector<double> xs = SpreadX(APoints, A, Pixels(F.Font) * DotRadius * 2);
  QPainterPath path(QPointF(xs[0], A.Y(APoints[0].Value, min, max)));
  for (std::size_t k = 0; k < APoints.size(); ++k)
    path.lineTo(xs[k], A.Y(APoints[k].Value, min, max));
  P.setPen(QPen(QColor::fromRgb(ChartColours.Faint), std::max(1.0, Pixels(F.Font) * LineWidth)));
  P.setBrush(Qt::NoBrush);
  P.drawPath(path);
}

void DrawPoints(QPainter& P, const TPlotArea& A, const TChartFrame& F,
                const std::vector<TDatePoint>& APoints) {
  const double f = Pixels(F.Font);
  const std::vector<double> xs = SpreadX(APoints, A, f * DotRadius * 2);
  // A line needs two points; a single point is drawn as a dot alone.
  if (APoints.size() >= 2) {
    QPainterPath path(QPointF(xs[0], A.Y(APoints[0].Value)));
    for (std::size_t k = 0; k < APoints.size(); ++k) path.lineTo(xs[k], A.Y(APoints[k].Value));
    P.setPen(QPen(QColor::fromRgb(ChartColours.Line), std::max(1.0, f * LineWidth)));
    P.setBrush(Qt::NoBrush);
    P.drawPath(path);
  }
  // Dots are drawn after the line and without an outline, so they cover its joints; pale points
  // take the colour Pale gives.
  P.setPen(Qt::NoPen);
  for (std::size_t k = 0; k < APoints.size(); ++k) {
    P.setBrush(APoints[k].Pale ? Pale(ChartColours.Line) : QColor::fromRgb(ChartColours.Line));
    P.drawEllipse(QPointF(xs[k], A.Y(APoints[k].Value)), f * DotRadius, f * DotRadius);
  }
}

}  // namespace

QString NoDataText() { return QStringLiteral("Keine Daten in diesem Zeitraum"); }

void DrawDateChart(QPainter& APainter, const QRectF& ABox, const TDateChart& AChart,
                   const QFont& AFont) {
  const TChartFrame frame = FrameChart(ABox, AFont, AChart.Title, AChart.Legend);
  APainter.save();
  // Antialiasing is set inside save(), so restore() returns it to the caller's setting.
  APainter.setRenderHint(QPainter::Antialiasing, true);
  DrawFrame(APainter, frame, AChart.Title, AChart.Legend);
  // With no points or fewer than two ticks there is no scale, so only the no-data text is drawn,
  // and the faint values are not shown either.
  if (AChart.Points.empty() || AChart.Ticks.size() < 2) {
    DrawNoData(APainter, frame);
  } else {
    const TPlotArea area = PlaceMarks(frame.Plot, AFont, AChart);
    // Order matters: band, grid with tick labels, dates, the faint line, then the points, each
    // drawn over the ones before.
    DrawBand(APainter, area, AChart);
    DrawTicks(APainter, area, frame, AChart);
    DrawDates(APainter, area, frame);
    DrawFaint(APainter, area, frame, AChart.Faint, AChart.FaintMiddle);
    DrawPoints(APainter, area, frame, AChart.Points);
  }
  APainter.restore();
}

}  // namespace kometora
