// The figures a run ends with: the game counts them, the protocol line
// carries them, the window hands them over and the simulator reports them.
// A figure added here reaches all of them; the protocol's column count and
// the simulator's report stop compiling until it has its place there.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kometora {

struct TRunFigures {
  std::int32_t Score = 0;       // points
  std::int32_t Exploded = 0;    // ship losses
  std::int32_t Pills = 0;       // energy pills taken
  std::int32_t Passed = 0;      // asteroids that left the room unharmed
  std::int32_t AstHit = 0;      // asteroids destroyed by the bubble
  std::int32_t EnemiesHit = 0;  // enemies and UFOs destroyed by the bubble
  std::int32_t Crystals = 0;    // crystals taken
  std::int32_t WeaponUsed = 0;  // weapon uses
  std::int32_t Blasted = 0;     // asteroids destroyed by the weapon
  std::int32_t Hunters = 0;     // UFOs that appeared
  std::int32_t Shots = 0;       // shots fired by UFOs
  std::int32_t ShotHits = 0;    // ship losses caused by shots
  std::int32_t SkippedSec = 0;  // seconds skipped by FastForward
};

constexpr std::size_t RunFigureCount = 13;
static_assert(sizeof(TRunFigures) == RunFigureCount * sizeof(std::int32_t),
              "RunFigureCount counts every figure");

}  // namespace kometora
