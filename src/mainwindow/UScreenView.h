// What a frame shows, as the screen painter reads it: the screen, the game
// of the run and the window's state it depends on. Drawing reads it only.
#pragma once

#include <cstdint>
#include <string>

#include "game/UGameTables.h"
#include "mainwindow/UScreenKind.h"
#include "settings/USettings.h"

namespace kometora {

class TAssets;
class TGame;

struct TScreenView {
  TScreenKind Screen = TScreenKind::scStart;
  const TAssets* Assets = nullptr;  // none: the frame stays black
  const TGame* Game = nullptr;      // the run's; none on the start screen
  double Acc = 0;                   // ms the picture is ahead of the last step
  bool Paused = false;
  std::int32_t RoomW = BaseRoomWidth;  // room width in use, room units
  TPlayerOptions Opt;               // the current player's
  std::string Player;               // the current player's name
};

}  // namespace kometora
