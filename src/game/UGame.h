// The game simulation: a room of instances advanced in fixed steps of 1/80 s.
// Knows nothing of windows, drawing, sound devices or files.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kometora {

enum class TSpriteId {
  spShip, spShipBlink, spAst1, spAst2, spAst3, spAst4, spDebris, spPill,
  spBubble, spEnemy, spOncoming, spExplosion, spStar1, spStar2, spStar3,
  spStar4, spStartButton, spExitButton, spCrystal, spHunter, spShot, spZap
};
constexpr int SpriteCount = 22;

enum class TMaskKind { mkPrecise, mkRect };

enum class TObjKind {
  okShip, okShipBlink, okAst1, okAst2, okAst3, okAst4, okDebris, okPill,
  okBubble, okEnemy, okOncoming, okExplosion, okEnemyExplosion, okStar1,
  okStar2, okStar3, okStar4, okCrystal, okHunter, okShot, okZap
};
constexpr int ObjKindCount = 21;

enum class TGameSound {
  gsExplosion, gsBubblePop, gsPill, gsEnemy1, gsEnemy2, gsImpact, gsOncoming,
  gsCrystal, gsBlast, gsShot, gsZap
};
constexpr int GameSoundCount = 11;

enum class TDriftMode { dmNone, dmHalf, dmNormal, dmFar };
enum class TGameRoom { grGame, grEnd };

using TGameSoundEvent = std::function<void(TGameSound)>;
using TGameEngineEvent = std::function<void(bool AOn)>;
using TByteArr = std::vector<std::uint8_t>;

struct TSpriteDef {
  const char* FileName;  // base name of the frame files
  std::int32_t W, H;     // frame size, pixels
  int XO, YO;            // origin inside the frame
  int Frames;
  TMaskKind Mask;
  bool SepMasks;         // one mask per frame (else one for all frames)
  int BL, BR, BT, BB;    // collision box, inclusive frame pixels
};

extern const std::array<TSpriteDef, SpriteCount> SpriteDefs;

inline const TSpriteDef& SpriteDef(TSpriteId ASprite) {
  return SpriteDefs[static_cast<std::size_t>(ASprite)];
}

}  // namespace kometora
