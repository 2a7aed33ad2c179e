/*
 * Builds one player's charts from a TProgressCourse as plain descriptions, with no drawing. The
 * date charts span the course's first to last day through OverPeriod, and the charts per run take
 * their points through RunPoints with the tempo as a faint line behind them. The bar charts give
 * one group per test or per week. Each chart carries its ticks and a legend that explains its
 * colours and any runs left out.
 */
#include "progressview/UProgressCharts.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "searchtest/USheet.h"
#include "searchtestview/UResultFigures.h"
#include "searchtestview/UResultPage.h"
#include "searchtestview/UChartColours.h"

namespace kometora {

namespace {

constexpr double SecondsPerMinute = 60.0;
// A run this short gives a rate per minute that says little and would set
// the axis for all the others: the points chart leaves it out and says so.
constexpr std::int32_t ShortestRateSec = 60;
// Targets are split between the two sides, so a side's axis tops out at half of TargetCount.
constexpr double FoundAxisTop = TargetCount / 2;  // targets on each side
constexpr int FoundAxisDivisions = 4;

QString Text(const std::string& AText) { return QString::fromStdString(AText); }

// Sets only the title and the span of days; callers fill in the points, ticks and legend.
TDateChart OverPeriod(const TProgressCourse& ACourse, const QString& ATitle) {
  TDateChart chart;
  chart.Title = ATitle;
  chart.FirstDay = ACourse.FirstDay;
  chart.LastDay = ACourse.LastDay;
  return chart;
}

// Each run's value where it has one; pale where the run was aborted.
template <typename TValueOf>
std::vector<TDatePoint> RunPoints(const TProgressCourse& ACourse, TValueOf AValueOf) {
  // Runs without a value are skipped rather than drawn at zero; aborted runs are marked pale.
  std::vector<TDatePoint> points;
  for (const TRunPerformance& run : ACourse.Performance)
    if (const std::optional<double> value = AValueOf(run))
      points.push_back({DayNumber(run.When), *value, !run.Completed});
  return points;
}

std::vector<TDatePoint> TempoPoints(const TProgressCourse& ACourse) {
  // With TDateChart's default FaintMiddle of 100, a tempo of 100 % lies at half height, as
  // RunsLegend says.
  return RunPoints(ACourse, [](const TRunPerformance& R) -> std::optional<double> {
    if (!R.TempoPercent) return std::nullopt;
    return double(*R.TempoPercent);
  });
}

QString RunsLegend() {
  return QStringLiteral(
      "Hell: abgebrochene Durchgänge. Graue Linie: Tempo, halbe Höhe = 100 % (höher ist schwerer).");
}

// Summed over the weekly dose, so the totals in the legend match the labels above the bars.
std::pair<int, int> RunCounts(const TProgressCourse& ACourse) {
  int completed = 0, aborted = 0;
  for (const TWeekDose& week : ACourse.Dose) {
    completed += week.Completed;
    aborted += week.Aborted;
  }
  return {completed, aborted};
}

}  // namespace

// Tests without a horizontal CoC are left out; test points are never pale. The ticks at −1 and +1
// span the scale.
TDateChart CocChart(const TProgressCourse& ACourse) {
  TDateChart chart = OverPeriod(ACourse, QStringLiteral("Suchtests: CoC horizontal"));
  for (const TTestPoint& test : ACourse.TestPoints)
    if (test.CocX) chart.Points.push_back({DayNumber(test.When), *test.CocX, false});
  chart.Ticks = {{-1, QStringLiteral("−1 links")}, {0, QStringLiteral("0")},
                 {1, QStringLiteral("+1 rechts")}};
  chart.Band = CocReferenceBand;
  chart.Legend = ScaleCaptionText();
  return chart;
}

TBarChart FoundChart(const TProgressCourse& ACourse) {
  // Side by side, one group per test, labelled by day and month.
  TBarChart chart{QStringLiteral("Suchtests: gefundene Kometen"), {}, TBarMode::bmSideBySide,
                  ChartColours.Left, ChartColours.Right,
                  QStringLiteral("Blau: links gefunden, orange: rechts gefunden.")};
  chart.Top = FoundAxisTop;  // all found on a side fills the axis
  chart.Divisions = FoundAxisDivisions;
  for (const TTestPoint& test : ACourse.TestPoints)
    chart.Groups.push_back({Text(FormatDayMonth(test.When)), double(test.FoundLeft),
                            double(test.FoundRight), {}});
  return chart;
}

TBarChart DoseChart(const TProgressCourse& ACourse) {
  // The whole course's totals of completed and aborted runs go into the legend's text.
  const auto [completed, aborted] = RunCounts(ACourse);
  TBarChart chart{QStringLiteral("Trainingsminuten je Kalenderwoche"), {}, TBarMode::bmStacked,
                  ChartColours.Left, ChartColours.Right,
                  QStringLiteral("Blau: Neglect links, orange: Neglect rechts. Über den Balken: "
                                 "vollständige/abgebrochene Durchgänge (zusammen %1/%2).")
                      .arg(completed)
                      .arg(aborted)};
  // Seconds become minutes, so 450 s on the left gives a bar of 7.5. The label reads
  // completed/aborted, for example "3/1".
  for (const TWeekDose& week : ACourse.Dose)
    chart.Groups.push_back({QStringLiteral("KW %1").arg(week.Week.Week),
                            week.LeftSec / SecondsPerMinute, week.RightSec / SecondsPerMinute,
                            QStringLiteral("%1/%2").arg(week.Completed).arg(week.Aborted)});
  return chart;
}

TDateChart AvoidChart(const TProgressCourse& ACourse) {
  TDateChart chart = OverPeriod(ACourse, QStringLiteral("Asteroiden ausgewichen je Durchgang"));
  // The rate is a fraction, so the ticks from 0 to 1 span the scale and are labelled 0 % to 100 %.
  chart.Points = RunPoints(ACourse, [](const TRunPerformance& R) { return R.AvoidRate; });
  chart.Faint = TempoPoints(ACourse);
  chart.Ticks = {{0, QStringLiteral("0 %")}, {0.5, QStringLiteral("50 %")},
                 {1, QStringLiteral("100 %")}};
  chart.Legend = QStringLiteral("Ausgewichen ÷ (ausgewichen + explodiert). ") + RunsLegend();
  return chart;
}

TDateChart PointsChart(const TProgressCourse& ACourse) {
  TDateChart chart = OverPeriod(ACourse, QStringLiteral("Punkte pro Spielminute"));
  int shortRuns = 0;
  // A run under 60 s is dropped and counted only if it had a rate: 45 s with a rate adds one to
  // shortRuns, and 45 s without a rate adds nothing.
  chart.Points = RunPoints(ACourse, [&shortRuns](const TRunPerformance& R) -> std::optional<double> {
    if (R.PlayedSec >= ShortestRateSec) return R.PointsPerMinute;
    shortRuns += R.PointsPerMinute.has_value();
    return std::nullopt;
  });
  chart.Faint = TempoPoints(ACourse);
  // The top tick is the largest shown point rounded up by NiceCeiling, with a middle tick at half
  // of it.
  double largest = 0;
  for (const TDatePoint& point : chart.Points) largest = std::max(largest, point.Value);
  const double top = NiceCeiling(largest);
  chart.Ticks = {{0, QStringLiteral("0")}, {top / 2, ScaleNumber(top / 2)}, {top, ScaleNumber(top)}};
  chart.Legend = RunsLegend();
  // Singular and plural wording; with no short runs, nothing is added.
  if (shortRuns == 1) chart.Legend += QStringLiteral(" Nicht gezeigt: 1 Durchgang unter einer Minute.");
  if (shortRuns > 1)
    chart.Legend += QStringLiteral(" Nicht gezeigt: %1 Durchgänge unter einer Minute.").arg(shortRuns);
  return chart;
}

}  // namespace kometora
