// Whole runs with random steering under every option set: what must hold
// in every run, whatever the player does.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "SimRun.h"

namespace kometora {
namespace {

std::string Describe(const TSimOptions& O) {
  return std::to_string(O.Minutes) + " min, " + (O.Reverse ? "rechts" : "links") +
         ", tempo " + std::to_string(O.Tempo) + ", diag " + std::to_string(O.Diagonal) +
         ", crystal " + std::to_string(O.Emergency) + ", ufo " + std::to_string(O.Hunter) +
         ", width " + std::to_string(O.RoomW) + ", skip " + std::to_string(O.SkipEverySec) +
         ", seed " + std::to_string(O.Seed);
}

// Every side, tempo and option set; the run length, drift, width, steering
// and skipping vary along with them.
std::vector<TSimOptions> Runs(const std::vector<int>& AMinutes, int ARepeats) {
  std::vector<TSimOptions> Result;
  const double Tempos[] = {0.7, 1.0, 1.2};
  const TDriftMode Drifts[] = {TDriftMode::dmNone, TDriftMode::dmHalf,
                               TDriftMode::dmNormal, TDriftMode::dmFar};
  std::uint64_t Seed = 1;
  for (int Rep = 0; Rep < ARepeats; ++Rep)
    for (bool Rev : {false, true})
      for (double Tempo : Tempos)
        for (int Set = 0; Set < 8; ++Set) {
          TSimOptions O;
          O.Seed = Seed++;
          O.Minutes = AMinutes[O.Seed % AMinutes.size()];
          O.Reverse = Rev;
          O.Tempo = Tempo;
          O.Diagonal = Set & 1;
          O.Emergency = Set & 2;
          O.Hunter = Set & 4;
          O.Drift = Drifts[O.Seed % 4];
          O.RoomW = O.Seed % 3 == 0 ? 1366 : 1024;
          O.Steering = O.Seed % 5 == 0 ? TSteering::stDodge : TSteering::stRandom;
          O.SkipEverySec = O.Seed % 4 == 1 ? 45 : 0;
          Result.push_back(O);
        }
  return Result;
}

void CheckRun(const TSimOptions& O) {
  SCOPED_TRACE(Describe(O));
  bool NegativeScore = false;
  std::int64_t LastSteps = 0;
  bool Monotonic = true;
  // A blinking ship cannot be hit, so each one becomes the ship again
  // unless the run ends first (a returned ship may be lost in the very step
  // it returns, before anyone sees it).
  std::set<int> Blinks;  // serials of blinking ships seen
  bool BlinkingNow = false, BlinkingAtEnd = false;
  TSimResult R;
  try {
    R = RunSim(O, [&](const TGame& G) {
      NegativeScore |= G.Figures().Score < 0;
      Monotonic &= G.Steps() >= LastSteps;
      LastSteps = G.Steps();
      if (G.Room() == TGameRoom::grEnd) {
        BlinkingAtEnd = BlinkingNow;
        return;
      }
      BlinkingNow = false;
      for (const auto& I : G.Instances())
        if (I->Kind == TObjKind::okShipBlink) {
          Blinks.insert(I->Serial);
          BlinkingNow = true;
        }
    });
  } catch (const std::overflow_error& E) {
    FAIL() << "overflow: " << E.what();
  }
  const std::int64_t Want = (std::int64_t{O.Minutes} * 60 + 7) * 80;
  EXPECT_TRUE(R.Finished);
  EXPECT_EQ(R.GameSteps, Want);
  EXPECT_EQ(R.PlayedSeconds, O.Minutes * 60 + 7);
  EXPECT_FALSE(NegativeScore);
  EXPECT_GE(R.Figures.Score, 0);
  EXPECT_TRUE(Monotonic);
  // On at the start and after each return of the ship; a loss near the end
  // may leave the last return undone.
  EXPECT_LE(R.EngineOn, 1 + R.Figures.Exploded);
  EXPECT_GE(R.EngineOn, R.Figures.Exploded);
  EXPECT_GE(R.EngineOn, 1);
  if (O.SkipEverySec == 0) {  // a skip may hide a whole blinking phase
    EXPECT_EQ(R.EngineOn, 1 + static_cast<int>(Blinks.size()) - BlinkingAtEnd);
  }
  EXPECT_EQ(R.EngineOff, 1);
  EXPECT_TRUE(R.EngineOffInEndRoom);
  EXPECT_LT(R.MaxInstances, 200u);  // a leak would grow without end
  EXPECT_GE(R.MaxInstances, 44u);
  if (O.SkipEverySec == 0) {
    EXPECT_EQ(R.Figures.SkippedSec, 0);
  } else {
    EXPECT_GT(R.Figures.SkippedSec, 0);
    EXPECT_EQ(R.Figures.SkippedSec % 60, 0);
  }
  if (!O.Emergency) {
    EXPECT_EQ(R.Figures.Crystals + R.Figures.WeaponUsed + R.Figures.Blasted, 0);
  }
  if (!O.Hunter) {
    EXPECT_EQ(R.Figures.Hunters + R.Figures.Shots + R.Figures.ShotHits + R.UfoZaps, 0);
  }
  EXPECT_LE(R.Figures.Crystals, 3);
  EXPECT_LE(R.Figures.WeaponUsed, R.Figures.Crystals);
  EXPECT_LE(R.Figures.Hunters, 3);
  EXPECT_LE(R.Figures.ShotHits, R.Figures.Exploded);
}

TEST(GameRuns, ShortRunsUnderEveryOptionSet) {
  for (const TSimOptions& O : Runs({1}, 1)) CheckRun(O);
}

TEST(GameRuns, LongRunsUnderEveryOptionSet) {
  for (const TSimOptions& O : Runs({2, 5, 10, 15}, 2)) CheckRun(O);
}

TEST(GameRuns, SameSeedReplaysTheSameRun) {
  TSimOptions O;
  O.Minutes = 3;
  O.Seed = 77;
  O.Diagonal = O.Emergency = O.Hunter = true;
  O.Steering = TSteering::stRandom;
  const TSimResult A = RunSim(O), B = RunSim(O);
  EXPECT_EQ(A.Figures.Score, B.Figures.Score);
  EXPECT_EQ(A.Figures.Exploded, B.Figures.Exploded);
  EXPECT_EQ(A.Figures.Passed, B.Figures.Passed);
  EXPECT_EQ(A.Figures.Shots, B.Figures.Shots);
  EXPECT_EQ(A.SoundEvents, B.SoundEvents);
  O.Seed = 78;
  const TSimResult C = RunSim(O);
  EXPECT_NE(std::tie(A.Figures.Score, A.Figures.Passed, A.SoundEvents),
            std::tie(C.Figures.Score, C.Figures.Passed, C.SoundEvents));
}

}  // namespace
}  // namespace kometora
