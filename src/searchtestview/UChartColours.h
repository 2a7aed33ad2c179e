// The colours of charts on white: the course's charts, the same on the
// screen and on paper, so that a printed report reads like the window, and
// the scale of a printed result page, which shows the same CoC and band.
#pragma once

#include <QColor>

namespace kometora {

struct TChartColours {
  QRgb Text = 0x000000;
  QRgb Muted = 0x505050;
  QRgb Grid = 0xD8D8D8;
  QRgb Axis = 0x404040;
  QRgb Band = 0xBFE0C8;     // the reference band of the paper tests
  QRgb Line = 0x1030B0;     // the measure drawn over the date
  QRgb Faint = 0xB8B8B8;    // the tempo behind it
  QRgb Left = 0x3080C0;     // "Neglect links", found on the left
  QRgb Right = 0xE08030;
};

inline constexpr TChartColours ChartColours{};

// A lighter shade of AColour: aborted runs and the like.
inline QColor Pale(QRgb AColour) { return QColor::fromRgb(AColour).lighter(160); }

}  // namespace kometora
