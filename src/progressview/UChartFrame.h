// The frame every chart of the course shares: a title on top, a legend
// wrapped at the bottom, the plot between them; each part's box so that the
// charts draw inside their box and nowhere else.
#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace kometora {

struct TChartFrame {
  QRectF Title;
  QFont TitleFont;
  QRectF Plot;       // the area the marks go in, with room for the axis labels around it
  QRectF Legend;
  QFont Font;
};

TChartFrame FrameChart(const QRectF& ABox, const QFont& AFont, const QString& ATitle,
                       const QString& ALegend);
// The title and the legend.
void DrawFrame(QPainter& APainter, const TChartFrame& AFrame, const QString& ATitle,
               const QString& ALegend);
// The text of an empty chart, in the middle of its plot.
void DrawNoData(QPainter& APainter, const TChartFrame& AFrame);

}  // namespace kometora
