// The sounds the game asks for, one event each. The sound player reads only
// this, not the simulation.
#pragma once

namespace kometora {

enum class TGameSound {
  gsExplosion, gsBubblePop, gsPill, gsEnemy1, gsEnemy2, gsImpact, gsOncoming,
  gsCrystal, gsBlast, gsShot, gsZap
};
constexpr int GameSoundCount = 11;

}  // namespace kometora
