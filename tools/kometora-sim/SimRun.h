// Plays whole runs of the game without a window: steering, masks and the
// figures a protocol line carries. Used by kometora-sim, the benchmarks and
// the game's property tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "game/UGame.h"

namespace kometora {

enum class TSteering {
  stNone,    // no key is ever held
  stRandom,  // random key holds of random length
  stDodge    // moves away from what comes at the ship, toward pills
};

struct TSimOptions {
  std::int32_t Minutes = 2;
  std::uint64_t Seed = 1;
  bool Reverse = false;  // "Neglect rechts": the mirrored layout
  double Tempo = 1.0;    // 1.0 = 100 %
  TDriftMode Drift = TDriftMode::dmNormal;
  bool Diagonal = false;
  bool Emergency = false;
  bool Hunter = true;
  std::int32_t RoomW = BaseRoomWidth;
  TSteering Steering = TSteering::stDodge;
  bool SolidMasks = true;     // masks from solid shapes, as pictures would give
  int SkipEverySec = 0;       // FastForward(60) every this many played seconds
};

struct TSimResult {
  TRunFigures Figures;
  std::int32_t UfoZaps = 0, PlayedSeconds = 0;
  std::int64_t GameSteps = 0;      // steps in the game room, skipped included
  std::int64_t StepCalls = 0;      // Step calls made by the driver
  int EngineOn = 0, EngineOff = 0;
  bool EngineOffInEndRoom = true;  // every engine-off came with the end room
  std::int64_t SoundEvents = 0;
  std::size_t MaxInstances = 0;
  bool Finished = false;
};

// Fills every precise sprite's masks with an ellipse inside its collision
// box, the shape a round picture would give.
void ApplySolidMasks(TGame& AGame);

// Sets the four keys for the next step (and fires the weapon when useful).
class TSteerer {
 public:
  explicit TSteerer(TSteering AMode) : FMode(AMode) {}
  void BeforeStep(TGame& AGame);

 private:
  void Random(TGame& AGame);
  void Dodge(TGame& AGame);
  TSteering FMode;
  int FHold = 0;  // steps the current random keys are still held
  int FKeys = 0;  // bit set: up, A, down, Y
};

// One whole run from Start to the end room. AAfterStep, if set, is called
// after every Step the driver makes.
TSimResult RunSim(const TSimOptions& AOptions,
                  const std::function<void(const TGame&)>& AAfterStep = {});

std::string FormatResult(const TSimOptions& AOptions, const TSimResult& AResult);

}  // namespace kometora
