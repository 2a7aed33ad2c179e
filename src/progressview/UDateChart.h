// A measure drawn over the date: dots joined by a line, on a scale with
// named ticks, optionally over a band around 0 and with a second measure as
// a faint line behind it on a scale of its own. Everything it draws stays
// inside the box it is given.
#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class QPainter;

namespace kometora {

struct TDatePoint {
  std::int32_t Day = 0;  // day number (UCalendar.h)
  double Value = 0;
  bool Pale = false;     // drawn lighter: an aborted run
};

struct TScaleTick {
  double Value;
  QString Label;
};

struct TDateChart {
  QString Title;
  std::vector<TDatePoint> Points;
  std::vector<TDatePoint> Faint;  // on a scale from 0 to twice FaintMiddle
  double FaintMiddle = 100;       // lies at half the height
  std::vector<TScaleTick> Ticks;  // ascending; the first and last span the scale
  std::optional<double> Band;     // half its width, around 0
  QString Legend;                 // below the chart, wrapped
  std::int32_t FirstDay = 0;
  std::int32_t LastDay = 0;
};

// The text where a chart has nothing to show.
QString NoDataText();

void DrawDateChart(QPainter& APainter, const QRectF& ABox, const TDateChart& AChart,
                   const QFont& AFont);

}  // namespace kometora
