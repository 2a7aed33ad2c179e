// Two values per group as bars: stacked (minutes by side in a week) or side
// by side (targets found left and right in a test), with a label below each
// group and a short note above every group, made smaller or turned upright
// where the group is narrow. Everything it draws
// stays inside the box it is given.
#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <vector>

class QPainter;

namespace kometora {

struct TBarGroup {
  QString Label;
  double A = 0;
  double B = 0;
  QString Note;
};

enum class TBarMode { bmStacked, bmSideBySide };

struct TBarChart {
  QString Title;
  std::vector<TBarGroup> Groups;
  TBarMode Mode = TBarMode::bmStacked;
  QRgb ColourA = 0;
  QRgb ColourB = 0;
  QString Legend;  // names the colours and the notes
  double Top = 0;     // the scale's top; 0: from the values
  int Divisions = 2;  // labelled steps from 0 to the top
};

void DrawBarChart(QPainter& APainter, const QRectF& ABox, const TBarChart& AChart,
                  const QFont& AFont);

// The top of a scale from 0 that holds AMax: 1, 2 or 5 times a power of ten.
double NiceCeiling(double AMax);
// A tick's label: a whole number as such, else with one decimal ("2,5").
QString ScaleNumber(double AValue);

}  // namespace kometora
