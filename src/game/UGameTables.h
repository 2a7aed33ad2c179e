// The game's fixed facts that the pictures and the drawing read as well:
// the clock's step, the room's size and the sprite table. Free of the
// simulation, so that a reader of sprites never pulls in the whole game.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kometora {

// The clock: game time is counted in whole steps.
constexpr int StepsPerSecond = 80;
constexpr double StepMs = 1000.0 / StepsPerSecond;  // 12.5 ms

// The room, in room units: always this high, and this wide or wider on a
// screen wider than 4:3.
constexpr std::int32_t RoomHeight = 768;
constexpr std::int32_t BaseRoomWidth = 1024;
// The middle of a 4:3 room: across from its left edge, down from the top.
constexpr std::int32_t HalfBaseRoomWidth = BaseRoomWidth / 2;
constexpr std::int32_t HalfRoomHeight = RoomHeight / 2;

enum class TSpriteId {
  spShip, spShipBlink, spAst1, spAst2, spAst3, spAst4, spDebris, spPill,
  spBubble, spEnemy, spOncoming, spExplosion, spStar1, spStar2, spStar3,
  spStar4, spStartButton, spExitButton, spCrystal, spHunter, spShot, spZap
};
constexpr int SpriteCount = 22;

enum class TMaskKind { mkPrecise, mkRect };

// Cells across or down that the collision test compares at most; the sprite
// table is checked to keep every precise sprite's box within them.
constexpr int MaxMaskCells = 128;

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
