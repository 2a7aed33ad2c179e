// What the main window's drawing keeps between frames: the pictures
// prepared at device size and the fonts set up for exact pixel sizes.
#pragma once

#include <QFont>
#include <QLinearGradient>
#include <QString>

#include <cstdint>
#include <deque>

#include "UMain.h"
#include "URenderCache.h"

namespace kometora {

// A window font made ready for drawing. Qt resolves font sizes to whole
// pixels, which would turn 20 pt (26.67 px) into 27 px; so the text is
// set at three times its size (a whole number for every size at 96/72
// pixels per point) and drawn scaled down by Scale.
struct TTextFont {
  QFont Source;  // the window's font this one stands for
  QFont Font;    // at Px / Scale pixels
  float Px = 0;  // the size the text is drawn at, room units
  float Scale = 1;
};

struct TFormMain::TRenderState {
  TRenderCache Cache;
  std::deque<TTextFont> Fonts;  // a deque: references stay valid as it grows

  // AFont made ready for drawing at APx pixels (room units).
  const TTextFont& TextFont(const QFont& AFont, float APx);
};

// The sky: dark at the top of the room, ABottom (ARGB) from 800 units down.
QLinearGradient SkyGradient(std::uint32_t ABottom);

}  // namespace kometora
