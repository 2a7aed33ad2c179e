/*
 * Draws a two-value bar chart inside a given box. FrameChart splits the box into title, plot and
 * legend. PlaceBars divides the plot into a scale column on the left, the bar area and a label row
 * below. The draw steps then paint scale, bars, labels and notes from the TBarArea it computed.
 * The scale's top is taken from the chart, or rounded up from the tallest bar. The notes are
 * fitted before the bar area is placed, because their height decides how much room is left above
 * the bars.
 */
#include "progressview/UBarChart.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "searchtestview/UChartColours.h"
#include "progressview/UChartFrame.h"
#include "platform/UTextFit.h"
#include "base/UNumberText.h"

namespace kometora {

namespace {

// In font heights.
constexpr double LabelRow = 1.4;
// Room above the bars for level notes, in font heights.
constexpr double NoteRow = 1.3;
constexpr double Gutter = 0.5;
// The rest of a group's width is split evenly as space on both sides of its bar.
constexpr double BarShare = 0.7;  // of a group's width

// The layout of the plot, computed once by PlaceBars and read by every draw step.
struct TBarArea {
  QRectF Bars;    // the scale's 0 at the bottom, its top at the top
  QRectF Labels;  // the row below
  double Top = 1;
  double GroupWidth = 0;
  QFont NoteFont;          // fitted to the groups' width
  bool NotesUpright = false;  // too wide even so: turned to read upwards
  double NoteRoom = 0;     // above a bar, in pixels
  // Maps a value to a y pixel: 0 at the bottom of Bars, Top at its top. Top is always above 0
  // here. E.g. Top 10 with Bars from y 100 to 300: value 5 gives 200.
  double Y(double AValue) const { return Bars.bottom() - AValue / Top * Bars.height(); }
  // Left edge of group AGroup's slot; the slots share the bar area's width equally.
  double Left(std::size_t AGroup) const { return Bars.left() + AGroup * GroupWidth; }
};

// The tallest bar: the sum for stacked groups, the larger value side by side; 0 for no groups or
// only non-positive values.
double Largest(const TBarChart& AChart) {
  double largest = 0;
  for (const TBarGroup& g : AChart.Groups)
    largest = std::max(largest, AChart.Mode == TBarMode::bmStacked ? g.A + g.B : std::max(g.A, g.B));
  return largest;
}

double WidestNote(const QFont& AFont, const TBarChart& AChart) {
  const QFontMetricsF metrics(AFont);
  double widest = 0;
  for (const TBarGroup& g : AChart.Groups) widest = std::max(widest, metrics.horizontalAdvance(g.Note));
  return widest;
}

// Every note stands over its bar: smaller where the groups are narrow, and
// upright where even the smallest font is too wide.
void FitNotes(TBarArea& A, const QFont& AFont, const TBarChart& AChart) {
  A.NoteFont = ShrinkUntil(AFont, [&](const QFont& AFit) {
    return WidestNote(AFit, AChart) <= A.GroupWidth;
  });
  // The fitted font is measured again; if the widest note still exceeds the group's width, the
  // notes are drawn rotated.
  A.NotesUpright = WidestNote(A.NoteFont, AChart) > A.GroupWidth;
  // Upright notes need as much height as the widest note is long, plus a gutter; level notes need
  // one note row.
  A.NoteRoom = A.NotesUpright ? WidestNote(A.NoteFont, AChart) + Pixels(AFont) * Gutter
                              : Pixels(AFont) * NoteRow;
}

TBarArea PlaceBars(const QRectF& APlot, const QFont& AFont, const TBarChart& AChart) {
  const double f = Pixels(AFont);
  TBarArea area;
  // The chart's own top wins when set; otherwise, e.g., a tallest bar of 37 gives a scale up to
  // 50.
  area.Top = AChart.Top > 0 ? AChart.Top : NiceCeiling(Largest(AChart));
  // The scale column is sized to the label of the top value, plus a gutter.
  const double left = QFontMetricsF(AFont).horizontalAdvance(ScaleNumber(area.Top)) + f * Gutter;
  // Groups is not empty here, because DrawBarChart places bars only when there are groups.
  area.GroupWidth = (APlot.width() - left) / double(AChart.Groups.size());
  FitNotes(area, AFont, AChart);
  // Notes take at most a third of the plot's height, so long upright notes cannot crowd out the
  // bars.
  const double noteRoom = std::min(area.NoteRoom, APlot.height() / 3);
  area.Bars = QRectF(APlot.left() + left, APlot.top() + noteRoom, APlot.width() - left,
                     std::max(0.0, APlot.height() - noteRoom - f * LabelRow));
  area.Labels = QRectF(area.Bars.left(), area.Bars.bottom(), area.Bars.width(), f * LabelRow);
  return area;
}

// Every AStep-th label, so that neighbours never run into each other.
std::size_t LabelStep(const QFont& AFont, const TBarArea& AArea, const TBarChart& AChart) {
  const QFontMetricsF metrics(AFont);
  double widest = 0;
  for (const TBarGroup& g : AChart.Groups) widest = std::max(widest, metrics.horizontalAdvance(g.Label));
  const double room = std::max(1.0, AArea.GroupWidth);
  // Rounds up how many group widths the widest label plus a gutter needs. E.g. a 90 px label with
  // an 8 px gutter in 40 px groups gives 3, so every third group is labelled. The room of at least
  // 1 px keeps the division finite.
  return std::max<std::size_t>(1, std::size_t(std::ceil((widest + Pixels(AFont) * Gutter) / room)));
}

// A grid line and a label at each step of the scale.
void DrawScale(QPainter& P, const TBarArea& A, const TChartFrame& F, int ADivisions) {
  const double f = Pixels(F.Font);
  // Labels sit right-aligned in the column left of the bars, half a gutter clear of them.
  const double labelWidth = A.Bars.left() - F.Plot.left() - f * Gutter / 2;
  P.setFont(F.Font);
  // At least one step, so 0 or negative divisions still draw the 0 line and the top.
  const int steps = std::max(1, ADivisions);
  for (int k = 0; k <= steps; ++k) {
    // E.g. top 50 with 2 divisions: lines at 0, 25 and 50.
    const double value = A.Top * k / steps;
    P.setPen(QColor::fromRgb(k == 0 ? ChartColours.Axis : ChartColours.Grid));
    P.drawLine(QPointF(A.Bars.left(), A.Y(value)), QPointF(A.Bars.right(), A.Y(value)));
    P.setPen(QColor::fromRgb(ChartColours.Muted));
    P.drawText(QRectF(F.Plot.left(), A.Y(value) - f * 0.7, labelWidth, f * 1.4),
               Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, ScaleNumber(value));
  }
}

void DrawGroupBars(QPainter& P, const TBarArea& A, const TBarChart& C, std::size_t AGroup) {
  const TBarGroup& g = C.Groups[AGroup];
  const double width = A.GroupWidth * BarShare;
  // Centres the bar in its slot: with 40 px groups and BarShare 0.7 the bar is 28 px wide, with 6
  // px on each side.
  const double left = A.Left(AGroup) + (A.GroupWidth - width) / 2;
  const QColor a = QColor::fromRgb(C.ColourA), b = QColor::fromRgb(C.ColourB);
  if (C.Mode == TBarMode::bmStacked) {
    P.fillRect(QRectF(QPointF(left, A.Y(g.A)), QPointF(left + width, A.Y(0))), a);
    // B stacks on top of A, from A's top to A + B.
    P.fillRect(QRectF(QPointF(left, A.Y(g.A + g.B)), QPointF(left + width, A.Y(g.A))), b);
  } else {
    // A fills the left half of the bar width and B the right half, both rising from 0.
    P.fillRect(QRectF(QPointF(left, A.Y(g.A)), QPointF(left + width / 2, A.Y(0))), a);
    P.fillRect(QRectF(QPointF(left + width / 2, A.Y(g.B)), QPointF(left + width, A.Y(0))), b);
  }
}

void DrawGroupTexts(QPainter& P, const TBarArea& A, const TChartFrame& F, const TBarChart& C,
                    std::size_t AStep) {
  const QFontMetricsF metrics(F.Font);
  P.setFont(F.Font);
  P.setPen(QColor::fromRgb(ChartColours.Muted));
  for (std::size_t k = 0; k < C.Groups.size(); k += AStep) {
    const TBarGroup& g = C.Groups[k];
    // Under its group, moved inward at the ends of the row.
    const double width = metrics.horizontalAdvance(g.Label);
    // Clamped so the label neither starts left of the row nor ends past its right edge. A label
    // wider than the row starts at the row's left edge.
    const double left = std::clamp(A.Left(k) + (A.GroupWidth - width) / 2, A.Labels.left(),
                                   std::max(A.Labels.left(), A.Labels.right() - width));
    P.drawText(QRectF(left, A.Labels.top(), width, A.Labels.height()),
               Qt::AlignLeft | Qt::AlignBottom | Qt::TextDontClip, g.Label);
  }
}

// Every group's note over its bar.
void DrawNotes(QPainter& P, const TBarArea& A, const TBarChart& C) {
  P.setFont(A.NoteFont);
  P.setPen(QColor::fromRgb(ChartColours.Muted));
  // The gap between the top of a bar and the start of an upright note.
  const double gap = Pixels(A.NoteFont) * 0.2;
  for (std::size_t k = 0; k < C.Groups.size(); ++k) {
    const TBarGroup& g = C.Groups[k];
    if (g.Note.isEmpty()) continue;
    const double height = C.Mode == TBarMode::bmStacked ? g.A + g.B : std::max(g.A, g.B);
    // A bar above the scale's top gets its note at the top of the bar area.
    const double top = A.Y(std::min(A.Top, height));
    if (!A.NotesUpright) {
      // Level notes sit bottom-aligned in the room directly above the bar, across the group's
      // width.
      P.drawText(QRectF(A.Left(k), top - A.NoteRoom, A.GroupWidth, A.NoteRoom),
                 Qt::AlignHCenter | Qt::AlignBottom | Qt::TextDontClip, g.Note);
      continue;
    }
    P.save();
    // Rotates about a point just above the middle of the bar top, so the note reads upwards from
    // it. In the turned frame x runs up the page and y runs across the group.
    P.translate(A.Left(k) + A.GroupWidth / 2, top - gap);
    P.rotate(-90);
    P.drawText(QRectF(0, -A.GroupWidth / 2, A.NoteRoom, A.GroupWidth),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, g.Note);
    P.restore();
  }
}

}  // namespace

QString ScaleNumber(double AValue) {
  // Values within 1e-9 of a whole number print without decimals, e.g. 25 for 24.9999999999.
  if (std::abs(AValue - std::round(AValue)) < 1e-9) return QString::number(std::llround(AValue));
  return QString::fromStdString(FigureText(AValue, 1));
}

double NiceCeiling(double AMax) {
  // No positive maximum, e.g. all groups at zero, gives a scale up to 1.
  if (AMax <= 0) return 1;
  // The power of ten at or below AMax: 37 gives 10, and 0.37 gives 0.1.
  const double power = std::pow(10.0, std::floor(std::log10(AMax)));
  // The smallest of 1, 2, 5 or 10 times that power that reaches AMax. The tolerance keeps a
  // maximum of 20 at 20 despite floating error.
  for (const double step : {1.0, 2.0, 5.0, 10.0})
    if (step * power >= AMax * (1 - 1e-9)) return step * power;
  return 10 * power;
}

void DrawBarChart(QPainter& APainter, const QRectF& ABox, const TBarChart& AChart,
                  const QFont& AFont) {
  const TChartFrame frame = FrameChart(ABox, AFont, AChart.Title, AChart.Legend);
  // save and restore hand the painter's pen, font and brush back to the caller unchanged.
  APainter.save();
  DrawFrame(APainter, frame, AChart.Title, AChart.Legend);
  // With no groups there is no slot width to divide by, so only the no-data text is drawn.
  if (AChart.Groups.empty()) {
    DrawNoData(APainter, frame);
  } else {
    const TBarArea area = PlaceBars(frame.Plot, AFont, AChart);
    DrawScale(APainter, area, frame, AChart.Divisions);
    for (std::size_t k = 0; k < AChart.Groups.size(); ++k) DrawGroupBars(APainter, area, AChart, k);
    DrawGroupTexts(APainter, area, frame, AChart, LabelStep(AFont, area, AChart));
    // Notes are drawn last so they lie over the bars.
    DrawNotes(APainter, area, AChart);
  }
  APainter.restore();
}

}  // namespace kometora
