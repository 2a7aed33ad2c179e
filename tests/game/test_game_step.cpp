// The step, the timeline, the clock of the run and the fast-forward.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "game_probe.h"

namespace kometora {
namespace {

using enum TObjKind;

// Builds a game in a 1024-wide room, with drift dmNormal by default and all three flags off.
std::unique_ptr<TGame> MakeGame(bool ARev = false, int AMinutes = 1,
                                double ATempo = 1.0,
                                TDriftMode ADrift = TDriftMode::dmNormal) {
  auto G = std::make_unique<TGame>(1024, ARev, AMinutes);
  G->Configure(ATempo, ADrift, false, false, false);
  return G;
}

int CountKind(const TGame& G, TObjKind K) {
  return static_cast<int>(OfKind(G, K).size());
}

TEST(GameTimeline, FirstPairComesInStep667AtFullTempo) {
  RandomSeed(1);
  TGame G(1024, false, 1);
  G.Configure(1, TDriftMode::dmNormal, false, false, false);
  G.Start();
  for (int i = 0; i < 666; ++i) G.Step();
  EXPECT_EQ(CountKind(G, okAst1) + CountKind(G, okAst3), 0);
  G.Step();
  EXPECT_EQ(CountKind(G, okAst1), 1);
  EXPECT_EQ(CountKind(G, okAst3), 1);
  // Placed beyond the right edge with TableX, then moved once.
  EXPECT_DOUBLE_EQ(OfKind(G, okAst1)[0]->X, 1070 - 2.6);
  EXPECT_DOUBLE_EQ(OfKind(G, okAst3)[0]->X, 1070 - 2.2);
}

TEST(GameTimeline, WideRoomKeepsTheRightHalfAtItsDistanceToTheEdge) {
  RandomSeed(1);
  TGame G(1500, false, 1);
  G.Configure(1, TDriftMode::dmNormal, false, false, false);
  G.Start();
  for (int i = 0; i < 667; ++i) G.Step();
  ASSERT_EQ(CountKind(G, okAst1), 1);
  // Placements keep their distance to the right edge: 1500 - 1024 = 476 is added, which gives
  // 1543.4.
  EXPECT_DOUBLE_EQ(OfKind(G, okAst1)[0]->X, 1500 - 1024 + 1070 - 2.6);
}

TEST(GameTimeline, LoopsFrom25000BackTo11000AndSpeedsUp) {
  auto GP = MakeGame(false, 60, 1.2);
  TGame& G = *GP;
  G.Start();
  // Half a unit short of 25000, so this step crosses the end of the loop.
  TGameProbe::TLPos(G) = 25000 - 0.5;
  G.Step();
  // The wrap lands exactly on 11000 and does not carry the overshoot. The speed becomes 1.6 times
  // the tempo, 1.92, and the next step adds 1.92.
  EXPECT_DOUBLE_EQ(G.TimelinePos(), 11000);
  EXPECT_NEAR(G.TimelineSpeed(), 1.6 * 1.2, 1e-9);
  G.Step();
  EXPECT_NEAR(G.TimelinePos(), 11000 + 1.6 * 1.2, 1e-9);
}

TEST(GameTimeline, DiagonalChanceGrowsWithPositionAndLoops) {
  auto GP = MakeGame();
  TGame& G = *GP;
  G.Start();
  // At factor 1.5 the chance is 0 up to 5000 and rises linearly to 0.4 at 20000, then stays there;
  // 12500, halfway, gives 0.2. A higher factor adds to it: 1.6 at 11000 gives 0.16 + 2/15, and 1.8
  // at 20000 gives 0.6.
  struct TCase { double Pos, SpeedFactor, Chance; } Cases[] = {
      {4000, 1.5, 0}, {5000, 1.5, 0}, {12500, 1.5, 0.2}, {20000, 1.5, 0.4},
      {30000, 1.5, 0.4}, {11000, 1.6, 0.4 * 6000 / 15000 + 2.0 / 15},
      {20000, 1.8, 0.6}};
  for (const TCase& C : Cases) {
    TGameProbe::TLPos(G) = C.Pos;
    TGameProbe::TLSpeed(G) = C.SpeedFactor;
    EXPECT_NEAR(TGameProbe::DiagonalChance(G), C.Chance, 1e-12) << C.Pos;
  }
}

TEST(GameTimeline, WallWithFixedPlacesNeverSlants) {
  RandomSeed(3);
  TGame G(1024, false, 60);
  G.Configure(1, TDriftMode::dmNormal, true, false, false);
  G.Start();
  TGameProbe::TLSpeed(G) = 1.5 * 4;  // three loops: chance 0.6
  // The next step from 21499 must create all eight wall asteroids with VSpeed exactly 0, despite
  // the 0.6 chance.
  TGameProbe::TLPos(G) = 21499;
  G.Step();
  int Wall = 0;
  for (TObjKind K : {okAst1, okAst2, okAst3, okAst4})
    for (TInst* I : OfKind(G, K)) {
      ++Wall;
      EXPECT_EQ(I->VSpeed, 0.0);
    }
  EXPECT_EQ(Wall, 8);
}

TEST(GameTimeline, RandomAsteroidsSlantTowardTheMiddle) {
  RandomSeed(5);
  TGame G(1024, false, 60);
  G.Configure(1, TDriftMode::dmNormal, true, false, false);
  G.Start();
  TGameProbe::TLSpeed(G) = 1.5 * 4;
  int Slanted = 0, Total = 0;
  for (int Round = 0; Round < 40; ++Round) {
    TGameProbe::TLPos(G) = 16699;  // three A3 at random heights
    G.Step();
    for (TInst* I : OfKind(G, okAst3)) {
      if (I->Age != 0) continue;  // created in this step
      ++Total;
      if (I->VSpeed == 0) continue;
      ++Slanted;
      // The slant angle in degrees from the speed components; it must lie in [10, 20).
      const double Angle = std::atan(std::fabs(I->VSpeed / I->HSpeed)) * 180 / std::numbers::pi;
      EXPECT_GE(Angle, 10 - 1e-9);
      EXPECT_LT(Angle, 20);
      // Subtracting the one move's VSpeed recovers the Y at creation. Asteroids created below 384
      // slant upward and those above it slant downward, toward the middle.
      EXPECT_EQ(I->VSpeed < 0, I->Y - I->VSpeed > 384);  // Y before moving
    }
  }
  // 40 rounds, with three new okAst3 in each.
  EXPECT_EQ(Total, 120);
  EXPECT_GT(Slanted, 50);  // chance 0.6
  // A chance of 0.6 expects 72 of 120; the bounds leave room for chance.
  EXPECT_LT(Slanted, 95);
}

TEST(GameTimeline, EnemiesAboveAScoreComeOnlyWhenItIsReached) {
  for (int Score : {0, 3000, 3001, 7001}) {
    auto GP = MakeGame(false, 60);
    TGame& G = *GP;
    G.Start();
    TGameProbe::Score(G) = Score;
    TGameProbe::TLPos(G) = 14999;
    G.Step();
    // One enemy always, plus one for each of 3000, 5000 and 7000 that the score strictly exceeds:
    // 3000 gives 1, 3001 gives 2, 7001 gives 4.
    const int Want = 1 + (Score > 3000) + (Score > 5000) + (Score > 7000);
    EXPECT_EQ(CountKind(G, okEnemy), Want) << Score;
  }
}

TEST(GameRun, OneMinuteEndsInStep5360WithTheEndStars) {
  auto GP = MakeGame(false, 1);
  TGame& G = *GP;
  TEventLog Log;
  Log.Attach(G);
  G.Start();
  TGameProbe::Invulnerable(G) = true;  // no loss, so one engine start only
  for (int i = 0; i < 5359; ++i) {
    G.Step();
    ASSERT_EQ(G.Room(), TGameRoom::grGame) << i;
  }
  // Zeit is -7 on the step before the end. The run is 60 s plus 7 closing seconds, 67 s at 80
  // steps per second, which is 5360 steps.
  EXPECT_EQ(G.Zeit(), -7);
  G.Step();
  EXPECT_EQ(G.Room(), TGameRoom::grEnd);
  EXPECT_TRUE(G.Finished());
  EXPECT_EQ(G.Zeit(), -8);
  EXPECT_EQ(G.Steps(), 5360);
  EXPECT_EQ(G.PlayedSeconds(), 67);
  // The end room holds 56 instances, the first at X 448.
  ASSERT_EQ(G.Instances().size(), 56u);
  // Created in that step and not moved by it.
  EXPECT_DOUBLE_EQ(G.Instances()[0]->X, 448);
  EXPECT_EQ(G.Instances()[0]->Age, 0);
  // The engine goes on once at the start and off once on entering the end room.
  EXPECT_EQ(Log.Engine, (std::vector<bool>{true, false}));
  EXPECT_FALSE(G.WeaponReady());
  // The end room keeps only the stars moving; no clock, no timeline.
  for (int i = 0; i < 1000; ++i) G.Step();
  // Steps stops counting in the end room.
  EXPECT_EQ(G.Steps(), 5360);
  EXPECT_EQ(G.Instances().size(), 56u);
  EXPECT_EQ(Log.Engine.size(), 2u);
}

TEST(GameRun, TheClosingSecondsStartTheTimelineOver) {
  auto GP = MakeGame(false, 1);
  TGame& G = *GP;
  G.Start();
  // 59 * 80 = 4720 steps, 59 seconds, bring Zeit to 0 and restart the timeline from 0.
  for (int i = 0; i < 59 * 80; ++i) G.Step();
  EXPECT_EQ(G.Zeit(), 0);
  EXPECT_EQ(G.TimelinePos(), 0);  // set after this step's advance
}

TEST(GameStep, KeysMoveShipAndBubbleThreeUnitsEach) {
  struct TCase {
    bool Up, Up2, Down, Down2;
    double Y0, Y1;
  } Cases[] = {
      {true, false, false, false, 300, 297}, {false, true, false, false, 300, 297},
      {true, true, false, false, 300, 294},  {false, false, true, true, 300, 306},
      {true, false, true, false, 300, 300},  {true, false, true, false, 750, 747},
      {true, false, false, false, 20, 20},   {false, false, true, false, 750, 750},
      {false, true, false, true, 21, 21}};
  // Up and Up2 each move 3 upward and Down and Down2 each 3 downward, so opposite keys cancel. At
  // Y 20 upward keys do nothing, and at 750 downward keys do nothing, though 750 can still move
  // up.
  for (const TCase& C : Cases) {
    auto GP = MakeGame();
    TGame& G = *GP;
    // With no timeline, no asteroid arrives during the step.
    TGameProbe::StopTimeline(G);
    TInst* Ship = TGameProbe::Create(G, okShip, 640, C.Y0);
    TInst* Bubble = TGameProbe::Create(G, okBubble, 640, C.Y0);
    TInst* Ast = TGameProbe::Create(G, okAst1, 300, C.Y0);
    // With HSpeed 0, only the vertical position is compared, and the keys must leave it alone.
    Ast->HSpeed = 0;
    G.KeyUp = C.Up;
    G.KeyUp2 = C.Up2;
    G.KeyDown = C.Down;
    G.KeyDown2 = C.Down2;
    G.Step();
    EXPECT_DOUBLE_EQ(Ship->Y, C.Y1) << C.Y0 << C.Up << C.Up2 << C.Down << C.Down2;
    EXPECT_DOUBLE_EQ(Bubble->Y, C.Y1);
    EXPECT_DOUBLE_EQ(Ast->Y, C.Y0);
    // PrevY keeps the Y from before the step.
    EXPECT_DOUBLE_EQ(Ship->PrevY, C.Y0);
  }
}

TEST(GameStep, ShipDriftsOneUnitPer75StepsTowardTheNeglectedSide) {
  struct TCase { bool Rev; TDriftMode Drift; double Target; } Cases[] = {
      {false, TDriftMode::dmNormal, 199}, {true, TDriftMode::dmNormal, 800},
      {false, TDriftMode::dmHalf, 419.5}, {true, TDriftMode::dmFar, 924},
      {false, TDriftMode::dmNone, 640},   {true, TDriftMode::dmNone, 400}};
  for (const TCase& C : Cases) {
    auto GP = MakeGame(C.Rev, 60, 1, C.Drift);
    TGame& G = *GP;
    G.Start();
    TGameProbe::StopTimeline(G);
    TInst* Ship = TGameProbe::FindShip(G);
    const double Home = Ship->X;
    // 750 steps at one unit per 75 steps is 10 units: left in the normal layout, right in the
    // reversed one, and none for dmNone.
    for (int i = 0; i < 75 * 10; ++i) G.Step();
    const double Moved = C.Drift == TDriftMode::dmNone ? 0 : 10;
    EXPECT_DOUBLE_EQ(Ship->X, Home + (C.Rev ? Moved : -Moved));
    // At the target it stops.
    Ship->X = C.Target;
    // 150 steps would be two more drift units, yet at the mode's target the ship must not move.
    // For dmNone the target is home: 640, or 400 reversed.
    for (int i = 0; i < 150; ++i) G.Step();
    EXPECT_DOUBLE_EQ(Ship->X, C.Target);
  }
}

TEST(GameStep, StarLeavingOnTheLeftComesBackOnTheRightWithoutAStreak) {
  RandomSeed(9);
  auto GP = MakeGame();
  TGame& G = *GP;
  TGameProbe::StopTimeline(G);
  TInst* Star = TGameProbe::Create(G, okStar2, 0, 200);  // XO 33, W 66
  Star->X = 33 - 66 + 1.0;  // right edge at 1, moves 1.5 left
  G.Step();
  // The box's right edge ends at -0.5, so the 0.5 overshoot carries over. The left edge reappears
  // at 1024.5, which gives X = 1024 + 0.5 + 33.
  EXPECT_DOUBLE_EQ(Star->X, 1024 + 0.5 + 33);
  // Prev is set to the wrapped position, not to the one before the jump.
  EXPECT_DOUBLE_EQ(Star->PrevX, Star->X);
  EXPECT_DOUBLE_EQ(Star->PrevY, Star->Y);
  // The new height is random in [50, 700).
  EXPECT_GE(Star->Y, 50);
  EXPECT_LT(Star->Y, 700);
  EXPECT_FALSE(Star->Dead);

  auto MP = MakeGame(true);
  TGame& M = *MP;
  TGameProbe::StopTimeline(M);
  TInst* S2 = TGameProbe::Create(M, okStar2, 0, 200);
  S2->X = 1024 + 33 - 1.0;  // left edge at 1023, moves 1.5 right
  M.Step();
  // Mirrored: the left edge reaches 1024.5, an overshoot of 0.5, so the right edge reappears at
  // -0.5 and X = -0.5 - 66 + 33 = -33.5.
  EXPECT_DOUBLE_EQ(S2->X, -0.5 - 66 + 33);
  EXPECT_DOUBLE_EQ(S2->PrevX, S2->X);
}

TEST(GameStep, AsteroidCountsAsPassedOnlyAfterEnteringAndLeaving) {
  auto GP = MakeGame();
  TGame& G = *GP;
  G.Start();
  TGameProbe::StopTimeline(G);
  // Moved out of the path of the asteroid at height 100.
  TGameProbe::FindShip(G)->Y = 700;
  TInst* A = TGameProbe::Create(G, okAst3, 1100, 100);  // box starts at 1059
  EXPECT_TRUE(A->Outside);
  TInst* Doomed = TGameProbe::Create(G, okAst4, 1050, 300);  // partly inside
  EXPECT_FALSE(Doomed->Outside);
  double LastX = A->X;
  for (int Steps = 1; CountKind(G, okAst3) == 1; ++Steps) {
    ASSERT_LT(Steps, 1000);
    if (Steps == 100) Doomed->Dead = true;  // destroyed inside: never counts
    LastX = A->X;
    G.Step();
  }
  // Only okAst3 passed, adding 15. Doomed was partly inside from the start and was then destroyed,
  // so it never counts.
  EXPECT_EQ(G.Figures().Passed, 1);
  EXPECT_EQ(G.Figures().Score, 15);
  // It left in the step its box's right edge (X + 42) went below 0.
  EXPECT_GE(LastX + 42, 0);
  // okAst3 moves 2.2 to the left per step.
  EXPECT_LT(LastX - 2.2 + 42, 0);
}

TEST(GameStep, LeavingTheRoomScoresAndRemovesByKind) {
  struct TCase { TObjKind K; int Score, Passed; bool Stays; } Cases[] = {
      {okAst1, 10, 1, false},    {okAst2, 10, 1, false},
      {okAst3, 15, 1, false},    {okAst4, 20, 1, false},
      {okOncoming, 20, 0, false}, {okHunter, 50, 0, false},
      {okDebris, 0, 0, false},   {okPill, 0, 0, false},
      {okEnemy, 0, 0, false},    {okCrystal, 0, 0, false},
      {okShot, 0, 0, false},     {okShip, 0, 0, true},
      {okShipBlink, 0, 0, true}, {okBubble, 0, 0, true},
      {okEnemyExplosion, 0, 0, true}};
  for (const TCase& C : Cases) {
    auto GP = MakeGame();
    TGame& G = *GP;
    TInst* I = TGameProbe::Create(G, C.K, 500, 300);
    ASSERT_FALSE(I->Outside);
    I->X = -500;  // left the room during this step's movement
    G.Step();
    // Asteroids score 10, 10, 15 or 20 by size and count as passed. okOncoming (20) and okHunter
    // (50) score without counting as passed. Ship, blinking ship, bubble and enemy explosion stay.
    EXPECT_EQ(G.Figures().Score, C.Score) << static_cast<int>(C.K);
    EXPECT_EQ(G.Figures().Passed, C.Passed) << static_cast<int>(C.K);
    EXPECT_EQ(CountKind(G, C.K), C.Stays ? 1 : 0) << static_cast<int>(C.K);
  }
}

TEST(GameTimeline, RandomHeightsSpanTheirBands) {
  // -1 for asteroids, -2 for the first enemies, -3 for the later ones.
  struct TCase { double Pos; TObjKind K; double Lo, Hi; } Cases[] = {
      {1000, okAst1, 50, 730}, {15000, okEnemy, 100, 700},
      {15150, okEnemy, 200, 500}};
  RandomSeed(11);
  for (const TCase& C : Cases) {
    auto GP = MakeGame(false, 60);
    TGame& G = *GP;
    G.Start();
    double Min = 1e9, Max = -1e9;
    for (int Round = 0; Round < 300; ++Round) {
      TGameProbe::Clear(G);
      // One below the band's timeline position, so this step creates the instance.
      TGameProbe::TLPos(G) = C.Pos - 1;
      G.Step();
      const std::vector<TInst*> New = OfKind(G, C.K);
      ASSERT_EQ(New.size(), 1u) << C.Pos;
      Min = std::min(Min, New[0]->Y);
      Max = std::max(Max, New[0]->Y);
    }
    EXPECT_GE(Min, C.Lo) << C.Pos;
    EXPECT_LT(Max, C.Hi) << C.Pos;
    // Min and max must come within 5% of the band's ends, so the heights must span the band and
    // not just stay inside it.
    EXPECT_LT(Min, C.Lo + 0.05 * (C.Hi - C.Lo)) << C.Pos;
    EXPECT_GT(Max, C.Hi - 0.05 * (C.Hi - C.Lo)) << C.Pos;
  }
}

TEST(GameStep, CrystalBobsAndStopsAtTheTopAndBottom) {
  const double Tempo = 1.2;
  // At age 60, sin 1.8 is positive and the crystal moves down by about 0.818; at 150, sin 4.5 is
  // negative, giving about -0.821.
  auto Wave = [&](int Age) { return std::sin(Age * 0.03) * 0.7 * Tempo; };
  // Age 60 bobs downward, age 150 upward.
  struct TCase { double Y; int Age; double VSpeed; } Cases[] = {
      {300, 60, Wave(60)}, {300, 150, Wave(150)}, {59, 60, Wave(60)},
      {59, 150, 0},        {709, 150, Wave(150)}, {709, 60, 0},
      {60, 150, Wave(150)}, {708, 60, Wave(60)}};
  // At Y 59 upward motion is stopped and at 709 downward motion, while 60 and 708 still move
  // either way.
  for (const TCase& C : Cases) {
    auto GP = MakeGame(false, 1, Tempo);
    TGame& G = *GP;
    TInst* Cr = TGameProbe::Create(G, okCrystal, 500, C.Y);
    EXPECT_DOUBLE_EQ(Cr->HSpeed, 1.3 * Tempo);
    // The step raises Age to C.Age before the speed is computed.
    Cr->Age = C.Age - 1;
    G.Step();
    EXPECT_DOUBLE_EQ(Cr->VSpeed, C.VSpeed) << C.Y << " " << C.Age;
    EXPECT_DOUBLE_EQ(Cr->Y, C.Y + C.VSpeed) << C.Y << " " << C.Age;
  }
}

TEST(GameStep, ExplosionThenBlinkingShipThenShipAgain) {
  for (bool Rev : {false, true}) {
    auto GP = MakeGame(Rev, 60);
    TGame& G = *GP;
    TEventLog Log;
    Log.Attach(G);
    G.Start();
    TGameProbe::StopTimeline(G);
    TInst* Ship = TGameProbe::FindShip(G);
    const double Home = TGameProbe::HomeX(G);
    Ship->X = Home + (Rev ? 100 : -100);  // drifted away from home
    TGameProbe::Create(G, okExplosion, Ship->X, Ship->Y);
    // Creating an explosion at the ship removes the ship at once.
    EXPECT_TRUE(Ship->Dead);
    int Steps = 0;
    while (OfKind(G, okShipBlink).empty()) {
      ASSERT_TRUE(TGameProbe::FindShip(G) == nullptr);
      G.Step();
      ASSERT_LT(++Steps, 400);
    }
    // 65 frames at 0.4 take 163 steps, then 200 on the last frame.
    EXPECT_EQ(Steps, 363);
    TInst* Blink = OfKind(G, okShipBlink)[0];
    // The blinking ship appears 40 units closer to home than the lost ship, going from 100 away to
    // 60.
    EXPECT_DOUBLE_EQ(Blink->X, Home + (Rev ? 60 : -60));
    EXPECT_EQ(CountKind(G, okExplosion), 0);
    EXPECT_EQ(Log.Engine.size(), 1u);
    const double X = Blink->X;
    // The blinking phase lasts 500 steps. The instance then turns back into the ship, with Alarm
    // 75 and a second engine start.
    for (int i = 0; i < 500; ++i) G.Step();
    EXPECT_EQ(Blink->Kind, okShip);
    EXPECT_EQ(Blink->Sprite, TSpriteId::spShip);
    EXPECT_EQ(Blink->XScale, Rev ? -1 : 1);
    EXPECT_EQ(Blink->Alarm, 75);
    EXPECT_DOUBLE_EQ(Blink->X, X);  // the blinking ship does not drift
    EXPECT_EQ(Log.Engine, (std::vector<bool>{true, true}));
  }
}

TEST(GameStep, ReturnNeverPassesHomeAndNotFromFarAway) {
  // The return moves at most 40 toward home and stops at home, only from behind: 620 goes to 640
  // and 500 to 540. From the other side nothing moves (700, 723 and 724 in the normal layout; 300
  // and 350 reversed).
  struct TCase { bool Rev; double From, To; } Cases[] = {
      {false, 620, 640}, {false, 500, 540}, {false, 700, 700}, {false, 724, 724},
      {false, 723, 723}, {true, 420, 400}, {true, 300, 300}, {true, 350, 350},
      {true, 550, 510}};
  for (const TCase& C : Cases) {
    auto GP = MakeGame(C.Rev, 60);
    TGame& G = *GP;
    TGameProbe::StopTimeline(G);
    TInst* E = TGameProbe::Create(G, okExplosion, C.From, 300);
    // ImageSpeed 0 freezes the animation, and Alarm 1 fires the return in this very step.
    E->ImageSpeed = 0;
    E->Alarm = 1;
    G.Step();
    ASSERT_EQ(CountKind(G, okShipBlink), 1);
    EXPECT_DOUBLE_EQ(OfKind(G, okShipBlink)[0]->X, C.To) << C.From;
    EXPECT_DOUBLE_EQ(OfKind(G, okShipBlink)[0]->Y, 300);
  }
}

TEST(GameStep, CreatedInAPhaseIsSeenOnlyByLaterPhases) {
  // The blinking ship placed by the alarm phase is moved by the keys and
  // animated in the same step, but its own alarm does not run yet.
  auto GP = MakeGame();
  TGame& G = *GP;
  TGameProbe::StopTimeline(G);
  TInst* E = TGameProbe::Create(G, okExplosion, 600, 300);
  E->ImageSpeed = 0;
  E->Alarm = 1;
  G.KeyUp = true;
  G.Step();
  TInst* B = OfKind(G, okShipBlink)[0];
  EXPECT_DOUBLE_EQ(B->Y, 297);
  EXPECT_EQ(B->Alarm, 500);
  // Animated once in the same step: 0 + 0.2.
  EXPECT_DOUBLE_EQ(B->ImageIndex, 0.2);
  EXPECT_EQ(B->Age, 0);
  EXPECT_EQ(G.Instances().size(), 1u);  // the explosion was removed
}

TEST(GameSchedule, CrystalsAndUfosOnlyWhenEnabled) {
  for (bool On : {false, true}) {
    RandomSeed(2);
    TGame G(1024, false, 1);
    G.Configure(1, TDriftMode::dmNone, false, On, On);
    G.Start();
    TGameProbe::StopTimeline(G);
    for (int i = 0; i < 25 * 80; ++i) G.Step();  // due at 15 s and 18 s
    // NextCrystal counts crystal slots used up; by 25 s one has come only when the flags are on.
    EXPECT_EQ(TGameProbe::NextCrystal(G), On ? 1 : 0);
    EXPECT_EQ(G.Figures().Hunters, On ? 1 : 0);
  }
}

TEST(GameSchedule, CrystalComesFromBehindAndWaitsForTheEnemy) {
  for (bool Rev : {false, true}) {
    RandomSeed(2);
    TGame G(1024, Rev, 4);  // first crystal due at 60 s
    G.Configure(1, TDriftMode::dmNone, false, true, false);
    G.Start();
    TGameProbe::StopTimeline(G);
    // The enemy is kept in the room (HSpeed 0), so the crystal that is due has to wait.
    TInst* Enemy = TGameProbe::CreateDir(G, okEnemy, 10, 700, 1, 0);
    Enemy->HSpeed = 0;
    for (int i = 0; i < 61 * 80; ++i) G.Step();
    EXPECT_EQ(TGameProbe::NextCrystal(G), 0);
    Enemy->Dead = true;
    for (int i = 0; i < 80; ++i) G.Step();
    EXPECT_EQ(TGameProbe::NextCrystal(G), 1);
    ASSERT_EQ(CountKind(G, okCrystal), 1);
    TInst* C = OfKind(G, okCrystal)[0];
    // The height lies within 130..630, give or take 30.
    EXPECT_GE(C->Y, 130 - 30);
    EXPECT_LT(C->Y, 630 + 30);
    // Comes from behind the ship: from the left edge in the normal layout.
    EXPECT_EQ(C->HSpeed > 0, !Rev);
    // It starts at the edge -20 or 1044 and in the last second has moved at most 80 steps of 1.3
    // each, 104 units.
    EXPECT_LE(std::fabs(C->X - (Rev ? 1044 : -20)), 80 * 1.3 + 1e-9);
  }
}

TEST(GameSchedule, CrystalDueWhileTheWeaponIsReadyIsDropped) {
  TGame G(1024, false, 4);
  G.Configure(1, TDriftMode::dmNone, false, true, false);
  G.Start();
  TGameProbe::StopTimeline(G);
  TGameProbe::Weapon(G) = true;
  for (int i = 0; i < 61 * 80; ++i) G.Step();
  // The slot is used up at 60 s, yet no crystal appears while the weapon is ready.
  EXPECT_EQ(TGameProbe::NextCrystal(G), 1);
  EXPECT_EQ(CountKind(G, okCrystal), 0);
}

TEST(GameSchedule, CrystalGivesUpWhenTooLittleTimeIsLeft) {
  TGame G(1024, false, 1);
  G.Configure(1, TDriftMode::dmNone, false, true, false);
  G.Start();
  TGameProbe::StopTimeline(G);
  TGameProbe::FindShip(G)->Dead = true;  // no ship: every crystal waits
  for (int i = 0; i < 39 * 80; ++i) G.Step();  // 20 s left
  EXPECT_EQ(TGameProbe::NextCrystal(G), 0);
  for (int i = 0; i < 80; ++i) G.Step();  // fewer than 20 s left
  // Once fewer than 20 s remain, every waiting slot is given up, all three.
  EXPECT_EQ(TGameProbe::NextCrystal(G), 3);
}

TEST(GameFastForward, SkipsSilentlyAndTheShipSurvives) {
  RandomSeed(4);
  TGame G(1024, false, 10);
  G.Configure(1.2, TDriftMode::dmNormal, true, true, true);
  TEventLog Log;
  Log.Attach(G);
  G.Start();
  Log.Sounds.clear();
  // 60 s at 80 steps per second is 4800 steps, taken with no sound and no loss.
  G.FastForward(60);
  EXPECT_TRUE(Log.Sounds.empty());
  EXPECT_EQ(G.Steps(), 4800);
  EXPECT_EQ(G.Figures().Exploded, 0);
  EXPECT_EQ(G.Figures().SkippedSec, 60);
  EXPECT_EQ(G.PlayedSeconds(), 60);
  EXPECT_GT(G.Figures().Passed, 0);
  for (const auto& I : G.Instances()) {
    EXPECT_EQ(I->PrevX, I->X);
    EXPECT_EQ(I->PrevY, I->Y);
  }
  // Sound and danger are back afterwards.
  TGameProbe::Create(G, okExplosion, 300, 300);
  EXPECT_EQ(Log.Count(TGameSound::gsExplosion), 1);
  // With danger back, creating an explosion counts as a loss.
  EXPECT_EQ(G.Figures().Exploded, 1);
}

TEST(GameFastForward, AsteroidBreaksOnTheShipPillAndCrystalAreTaken) {
  auto GP = MakeGame(false, 60);
  TGame& G = *GP;
  G.Start();
  TGameProbe::StopTimeline(G);
  TInst* Ship = TGameProbe::FindShip(G);
  // Placed 30 units to the ship's right: the asteroid breaks there, but the ship is not lost.
  TGameProbe::Create(G, okAst2, Ship->X + 30, Ship->Y);
  G.FastForward(1);
  EXPECT_EQ(G.Figures().Exploded, 0);
  EXPECT_FALSE(Ship->Dead);
  EXPECT_EQ(CountKind(G, okAst2), 0);
  TGameProbe::Create(G, okPill, Ship->X + 40, Ship->Y - 15);
  G.FastForward(1);
  EXPECT_EQ(G.Figures().Pills, 1);
  EXPECT_EQ(CountKind(G, okBubble), 1);
  TGameProbe::Create(G, okCrystal, Ship->X - 10, Ship->Y);
  G.FastForward(1);
  EXPECT_EQ(G.Figures().Crystals, 1);
  EXPECT_TRUE(G.WeaponReady());
}

TEST(GameFastForward, RunEndingInsideItStopsAndCountsTheFullSkip) {
  auto GP = MakeGame(false, 1);
  TGame& G = *GP;
  TEventLog Log;
  Log.Attach(G);
  G.Start();
  TGameProbe::Invulnerable(G) = true;  // no loss, so one engine start only
  // 37 s of 67 leave 30. The skip stops at the end (step 5360), but SkippedSec still gets the full
  // 60.
  for (int i = 0; i < 37 * 80; ++i) G.Step();  // 30 s of the run left
  G.FastForward(60);
  EXPECT_EQ(G.Room(), TGameRoom::grEnd);
  EXPECT_EQ(G.Steps(), 5360);
  EXPECT_EQ(G.Figures().SkippedSec, 60);
  EXPECT_EQ(Log.Engine, (std::vector<bool>{true, false}));
  G.FastForward(60);  // outside the game room: nothing
  EXPECT_EQ(G.Figures().SkippedSec, 60);
  EXPECT_EQ(G.Instances().size(), 56u);
}

TEST(GameFastForward, NothingOrNegativeSkipsNothing) {
  auto GP = MakeGame();
  TGame& G = *GP;
  G.Start();
  G.FastForward(0);
  G.FastForward(-5);
  // Neither 0 nor -5 runs a step or counts seconds.
  EXPECT_EQ(G.Steps(), 0);
  EXPECT_EQ(G.Figures().SkippedSec, 0);
}

TEST(GameFastForward, RestoresSoundAndDangerWhenAStepFails) {
  auto GP = MakeGame();
  TGame& G = *GP;
  G.Start();
  // Five short of the int32 maximum; the passing okAst4 adds 20, and std::overflow_error comes out
  // of FastForward.
  TGameProbe::Score(G) = INT32_MAX - 5;
  TInst* Ship = TGameProbe::FindShip(G);
  Ship->Y = 700;
  TGameProbe::Create(G, okAst4, 1000, 100);  // passes: +20 overflows
  EXPECT_THROW(G.FastForward(60), std::overflow_error);
  // After the throw, danger is back, and the zap below must still be heard.
  EXPECT_FALSE(TGameProbe::Invulnerable(G));
  TEventLog Log;
  Log.Attach(G);
  TGameProbe::Create(G, okZap, 100, 100);
  EXPECT_EQ(Log.Count(TGameSound::gsZap), 1);
}

}  // namespace
}  // namespace kometora
