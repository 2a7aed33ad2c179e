// What touching pairs do, the bubble, the weapon and the UFO.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "game_probe.h"

namespace kometora {
namespace {

using enum TObjKind;

// A still scene: instances stand where they are put unless a test moves them.
class GameRules : public ::testing::Test {
 protected:
  // Seeds the random source, runs at tempo 1 and attaches the log so sounds and engine events are
  // recorded.
  void SetUp() override {
    RandomSeed(1);
    Configure(1.0);
    Log.Attach(G);
    TGameProbe::Zeit(G) = 3600;  // the clock stays far from the end
  }
  // No drift and all three flags off; tests that need another tempo call this again.
  void Configure(double ATempo) {
    G.Configure(ATempo, TDriftMode::dmNone, false, false, false);
  }
  TInst* Still(TObjKind K, double X, double Y) {
    TInst* I = TGameProbe::Create(G, K, X, Y);
    I->HSpeed = I->VSpeed = 0;
    return I;
  }
  int Count(TObjKind K) const { return static_cast<int>(OfKind(G, K).size()); }

  // A 1024-wide room in the normal layout, with a run of 60 minutes.
  TGame G{1024, false, 60};
  TEventLog Log;
};

TEST_F(GameRules, ShipLostOnAnAsteroid) {
  Configure(1.2);
  // The loss costs 300 points but never goes below zero: 1000 gives 700, while 100 and 0 both give
  // 0.
  struct TCase { int Score, After; } Cases[] = {{1000, 700}, {100, 0}, {0, 0}};
  for (const TCase& C : Cases) {
    TGameProbe::Clear(G);
    Log.Sounds.clear();
    TGameProbe::Score(G) = C.Score;
    // Position 5000 and a ready weapon let the test see the loss pull the timeline back to 2000
    // and take the weapon.
    TGameProbe::TLPos(G) = 5000;
    TGameProbe::Weapon(G) = true;
    const int Before = G.Figures().Exploded;
    TInst* Ship = Still(okShip, 640, 300);
    Still(okAst2, 690, 300);
    G.Step();
    EXPECT_EQ(G.Figures().Exploded, Before + 1);
    EXPECT_EQ(G.Figures().Score, C.After);
    EXPECT_DOUBLE_EQ(G.TimelinePos(), 2000);
    EXPECT_FALSE(G.WeaponReady());
    EXPECT_EQ(Count(okShip), 0);
    EXPECT_EQ(Count(okAst2), 0);
    ASSERT_EQ(Count(okExplosion), 1);
    EXPECT_DOUBLE_EQ(OfKind(G, okExplosion)[0]->X, 640);
    ASSERT_EQ(Count(okDebris), 4);
    // Each of the four debris pieces flies at 3 times the tempo, 3.6 here.
    for (TInst* D : OfKind(G, okDebris))
      EXPECT_NEAR(std::hypot(D->HSpeed, D->VSpeed), 3 * 1.2, 1e-12);
    EXPECT_EQ(Log.Sounds, std::vector<TGameSound>{TGameSound::gsExplosion});
    EXPECT_EQ(G.Figures().ShotHits, 0);
    (void)Ship;
  }
}

TEST_F(GameRules, PillGivesTheBubbleAndNoPillShowsWhileItLives) {
  Still(okShip, 640, 300);
  Still(okPill, 680, 290);
  G.Step();
  EXPECT_EQ(G.Figures().Score, 50);
  EXPECT_EQ(G.Figures().Pills, 1);
  EXPECT_EQ(Count(okPill), 0);
  ASSERT_EQ(Count(okBubble), 1);
  // The bubble lands at the ship's X + 6.
  EXPECT_DOUBLE_EQ(OfKind(G, okBubble)[0]->X, 646);
  EXPECT_EQ(Log.Count(TGameSound::gsPill), 1);
  // While a bubble exists, a new pill is marked dead as it is created.
  TInst* Late = TGameProbe::Create(G, okPill, 1000, 300);
  EXPECT_TRUE(Late->Dead);
}

TEST_F(GameRules, MirroredBubbleSitsFiveUnitsBehind) {
  TGame M(1024, true, 60);
  TInst* Ship = TGameProbe::Create(M, okShip, 400, 300);
  TInst* B = TGameProbe::Create(M, okBubble, Ship->X + 3, Ship->Y);
  // It is created at Ship->X + 3 yet ends at 395, the ship's X minus 5, and mirrored.
  EXPECT_DOUBLE_EQ(B->X, 395);
  EXPECT_EQ(B->XScale, -1);
}

TEST_F(GameRules, BubbleCountdownStartsOnceAndPopsAfterTwentySteps) {
  Still(okShip, 640, 300);
  TInst* Bubble = Still(okBubble, 640, 300);  // box [584,702) x [241,359)
  Still(okAst3, 640, 236);  // above the ship's box [626,700) x [283,318)
  G.Step();
  EXPECT_EQ(G.Figures().Score, 50);
  EXPECT_EQ(G.Figures().AstHit, 1);
  EXPECT_EQ(Log.Count(TGameSound::gsImpact), 1);
  EXPECT_EQ(Bubble->Timer, 20);
  EXPECT_EQ(Count(okDebris), 4);
  // Ten steps take the countdown from 20 to 10. The second hit, in the next step, lowers it to 9
  // instead of starting it over.
  for (int i = 0; i < 10; ++i) G.Step();
  Still(okAst1, 640, 225);
  G.Step();
  EXPECT_EQ(G.Figures().Score, 100);
  EXPECT_EQ(G.Figures().AstHit, 2);
  EXPECT_EQ(Bubble->Timer, 9);  // not restarted
  // Eight more steps leave it at 1. It pops on the step that reaches 0, which is 20 steps after
  // the first hit (10 + 1 + 8 + 1).
  for (int i = 0; i < 8; ++i) G.Step();
  EXPECT_FALSE(Bubble->Dead);
  EXPECT_EQ(Log.Count(TGameSound::gsBubblePop), 0);
  G.Step();  // the 20th step after the hit
  EXPECT_EQ(Count(okBubble), 0);
  EXPECT_EQ(Log.Count(TGameSound::gsBubblePop), 1);
  // Both asteroids broke on the bubble, so the ship was never lost.
  EXPECT_EQ(G.Figures().Exploded, 0);
}

TEST_F(GameRules, EachAsteroidSizeBreaksOnTheBubbleInItsOwnPattern) {
  Configure(0.8);
  using TPiece = std::pair<double, double>;  // speed, direction in degrees
  struct TCase { TObjKind K; std::array<TPiece, 4> Pieces; } Cases[] = {
      {okAst1, {{{4, 135}, {5, 225}, {6, 80}, {7, 280}}}},
      {okAst2, {{{5, 135}, {4, 70}, {3, 350}, {7, 80}}}},
      {okAst3, {{{6, 110}, {5, 190}, {7, 70}, {4, 10}}}},
      {okAst4, {{{4, 135}, {5, 225}, {5, 90}, {5, 300}}}}};
  for (const TCase& C : Cases) {
    TGameProbe::Clear(G);
    Still(okBubble, 640, 300);
    TInst* A = Still(C.K, 640, 300);
    const double X = A->X, Y = A->Y;
    G.Step();
    // Pieces are compared by index, so OfKind must return the debris in the table's order.
    const std::vector<TInst*> Debris = OfKind(G, okDebris);
    ASSERT_EQ(Debris.size(), 4u) << static_cast<int>(C.K);
    for (std::size_t i = 0; i < 4; ++i) {
      // Degrees become radians, and VSpeed takes minus the sine because y grows downward, so 90
      // degrees points up. For okAst1's first piece, 4 at 135 degrees scaled by 0.8 is 3.2, which
      // gives an HSpeed and VSpeed of about -2.263 each.
      const double Rad = C.Pieces[i].second * std::numbers::pi / 180;
      const double S = C.Pieces[i].first * 0.8;
      EXPECT_NEAR(Debris[i]->HSpeed, std::cos(Rad) * S, 1e-9) << i;
      EXPECT_NEAR(Debris[i]->VSpeed, -std::sin(Rad) * S, 1e-9) << i;
      // Every piece starts from the asteroid's position.
      EXPECT_NEAR(Debris[i]->PrevX, X, 1e-9) << i;
      EXPECT_NEAR(Debris[i]->PrevY, Y, 1e-9) << i;
    }
  }
}

TEST_F(GameRules, CreatingAnObjectRaisesItsSounds) {
  using enum TGameSound;
  struct TCase { TObjKind K; std::vector<TGameSound> Sounds; } Cases[] = {
      {okEnemy, {gsEnemy1, gsEnemy2}}, {okHunter, {gsEnemy1}},
      {okOncoming, {gsOncoming}},      {okCrystal, {gsCrystal}},
      {okZap, {gsZap}},                {okEnemyExplosion, {gsExplosion}},
      {okExplosion, {gsExplosion}},    {okShip, {}},
      {okShipBlink, {}},               {okAst1, {}},
      {okPill, {}},                    {okBubble, {}},
      {okShot, {}},                    {okDebris, {}},
      {okStar1, {}}};
  for (const TCase& C : Cases) {
    TGameProbe::Clear(G);
    Log.Sounds.clear();
    Log.Engine.clear();
    TGameProbe::Create(G, C.K, 500, 300);
    EXPECT_EQ(Log.Sounds, C.Sounds) << static_cast<int>(C.K);
    // Only the ship adds an engine entry, a single true; every other kind leaves the list empty.
    EXPECT_EQ(Log.Engine, std::vector<bool>(C.K == okShip ? 1 : 0, true))
        << static_cast<int>(C.K);
  }
}

TEST_F(GameRules, ShotIsAbsorbedByTheIntactBubble) {
  TInst* Bubble = Still(okBubble, 640, 300);
  Still(okShot, 590, 300);
  G.Step();
  EXPECT_EQ(Count(okShot), 0);
  // Absorbing a shot neither starts the bubble's countdown nor destroys the bubble.
  EXPECT_EQ(Bubble->Timer, 0);
  EXPECT_FALSE(Bubble->Dead);
}

TEST_F(GameRules, ShotTouchingShipAndBubbleStillDestroysTheShip) {
  Still(okShip, 640, 300);
  Still(okBubble, 640, 300);
  Still(okShot, 660, 300);
  G.Step();
  EXPECT_EQ(G.Figures().Exploded, 1);
  // The shot counts as a hit on the ship even though the bubble covers the ship too.
  EXPECT_EQ(G.Figures().ShotHits, 1);
  EXPECT_EQ(Count(okShot), 0);
}

TEST_F(GameRules, OncomingShipPassesTheBubbleAndExplodesOnTheShip) {
  Still(okShip, 640, 300);
  TInst* Bubble = Still(okBubble, 640, 300);
  TInst* Onc = Still(okOncoming, 765, 300);  // touches the bubble only
  G.Step();
  // At 765 the oncoming ship touches only the bubble. The countdown starts, yet the oncoming ship
  // survives; the test then moves it onto the ship.
  EXPECT_EQ(Bubble->Timer, 20);
  EXPECT_FALSE(Onc->Dead);
  Onc->X = 740;
  G.Step();
  EXPECT_EQ(Count(okShip), 0);
  EXPECT_EQ(G.Figures().Exploded, 1);
  EXPECT_EQ(Count(okOncoming), 0);
  EXPECT_EQ(Count(okEnemyExplosion), 1);
  // One sound is for the ship's explosion and one for the enemy explosion left by the oncoming
  // ship.
  EXPECT_EQ(Log.Count(TGameSound::gsExplosion), 2);
}

TEST_F(GameRules, EnemyTakesPillsAwayAndSmashesAsteroids) {
  Still(okEnemy, 300, 300);
  Still(okPill, 330, 290);
  Still(okPill, 900, 100);
  Still(okAst4, 250, 300);
  G.Step();
  // Both pills are gone, including the one at (900, 100) far from the enemy. The asteroid breaks
  // into four debris without any points.
  EXPECT_EQ(Count(okPill), 0);
  EXPECT_EQ(Count(okAst4), 0);
  EXPECT_EQ(Count(okEnemy), 1);
  EXPECT_EQ(Count(okDebris), 4);
  EXPECT_EQ(G.Figures().Score, 0);
  EXPECT_EQ(Log.Count(TGameSound::gsImpact), 1);
}

TEST_F(GameRules, BubbleDestroysEnemiesAndUfos) {
  struct TCase { TObjKind K; int Points; } Cases[] = {{okEnemy, 200}, {okHunter, 300}};
  for (const TCase& C : Cases) {
    TGameProbe::Clear(G);
    TGameProbe::Score(G) = 0;
    Log.Sounds.clear();
    Still(okBubble, 640, 300);
    TInst* E = Still(C.K, 600, 300);
    // BaseY matches the placed height, since a hunter's Y follows BaseY plus a wave (see
    // UfoFliesAWaveAndShootsAtTheShip).
    E->BaseY = 300;
    const int Hit = G.Figures().EnemiesHit;
    G.Step();
    EXPECT_EQ(Count(C.K), 0);
    // Score was reset to 0, so this is the value of the kill: 200 for an enemy, 300 for a UFO.
    EXPECT_EQ(G.Figures().Score, C.Points);
    EXPECT_EQ(G.Figures().EnemiesHit, Hit + 1);
    EXPECT_EQ(Count(okEnemyExplosion), 1);
    EXPECT_EQ(Log.Count(TGameSound::gsExplosion), 1);
    EXPECT_EQ(OfKind(G, okBubble)[0]->Timer, 20);
  }
}

TEST_F(GameRules, OncomingShipCrashesIntoAnEnemy) {
  Still(okEnemy, 300, 300);
  Still(okOncoming, 350, 300);
  G.Step();
  EXPECT_EQ(Count(okOncoming), 0);
  EXPECT_EQ(Count(okEnemy), 1);
  EXPECT_EQ(Count(okEnemyExplosion), 1);
  EXPECT_EQ(Log.Count(TGameSound::gsImpact), 1);
}

TEST_F(GameRules, UfoZapsAsteroidsItTouches) {
  TInst* Ufo = Still(okHunter, 500, 300);
  Ufo->BaseY = 300;
  Still(okAst1, 560, 300);
  G.Step();
  EXPECT_EQ(G.UfoZaps(), 1);
  EXPECT_EQ(Count(okAst1), 0);
  EXPECT_EQ(Count(okZap), 1);
  EXPECT_EQ(Count(okDebris), 4);
  EXPECT_EQ(Log.Count(TGameSound::gsZap), 1);
  // Zapping breaks the asteroid without scoring.
  EXPECT_EQ(G.Figures().Score, 0);
}

TEST_F(GameRules, CrystalMakesTheWeaponReady) {
  Still(okShip, 640, 300);
  Still(okCrystal, 640, 300);
  G.Step();
  EXPECT_TRUE(G.WeaponReady());
  EXPECT_EQ(G.Figures().Crystals, 1);
  EXPECT_EQ(G.Figures().Score, 100);
  EXPECT_EQ(Count(okCrystal), 0);
  EXPECT_EQ(Log.Count(TGameSound::gsPill), 1);
}

TEST_F(GameRules, WeaponClearsTheAsteroidsInTheRoom) {
  Still(okShip, 640, 300);
  Still(okAst3, 300, 100);
  Still(okAst4, 400, 600);
  Still(okAst1, 1100, 300);  // beyond the edge
  Still(okShot, 200, 200);
  // Fails while no crystal has made the weapon ready.
  EXPECT_FALSE(G.FireWeapon());
  TGameProbe::Weapon(G) = true;
  EXPECT_TRUE(G.FireWeapon());
  EXPECT_EQ(G.Figures().Blasted, 2);
  EXPECT_EQ(G.Figures().WeaponUsed, 1);
  // 35 is 15 for okAst3 plus 20 for okAst4, the same values they score for leaving the room.
  // okAst1 beyond the edge is untouched, and the shot is removed.
  EXPECT_EQ(G.Figures().Score, 35);
  EXPECT_EQ(G.BlastStep(), 0);
  EXPECT_DOUBLE_EQ(G.BlastX(), 640);
  EXPECT_DOUBLE_EQ(G.BlastY(), 300);
  EXPECT_EQ(Count(okAst1), 1);
  EXPECT_EQ(Count(okShot), 0);
  // Four debris pieces for each of the two blasted asteroids, each at a speed in [3, 6).
  ASSERT_EQ(Count(okDebris), 8);
  for (TInst* D : OfKind(G, okDebris)) {
    const double S = std::hypot(D->HSpeed, D->VSpeed);
    EXPECT_GE(S, 3);
    EXPECT_LT(S, 6);
  }
  EXPECT_EQ(Log.Count(TGameSound::gsBlast), 1);
  // The weapon is spent: a second fire fails and WeaponUsed stays at 1.
  EXPECT_FALSE(G.FireWeapon());
  EXPECT_EQ(G.Figures().WeaponUsed, 1);
  for (int i = 0; i < 60; ++i) G.Step();
  // The blast counts one per step from 0 to 60 and ends (-1) on the step after.
  EXPECT_EQ(G.BlastStep(), 60);
  G.Step();
  EXPECT_EQ(G.BlastStep(), -1);
}

TEST_F(GameRules, WeaponNeedsAShipAndTheGameRoom) {
  TGameProbe::Weapon(G) = true;
  Still(okAst3, 300, 100);
  EXPECT_FALSE(G.FireWeapon());  // no ship
  // A failed fire leaves the weapon ready.
  EXPECT_TRUE(G.WeaponReady());
  EXPECT_EQ(G.Figures().Blasted, 0);
  EXPECT_EQ(G.BlastStep(), -1);
  Still(okShipBlink, 640, 300);  // the blinking ship counts as the ship
  EXPECT_TRUE(G.FireWeapon());
}

TEST_F(GameRules, UfoFliesAWaveAndShootsAtTheShip) {
  for (double Tempo : {0.7, 1.0, 1.2}) {
    TGameProbe::Clear(G);
    Configure(Tempo);
    const int Shots = G.Figures().Shots;
    TInst* Ship = Still(okShip, 300, 600);
    // Starts 55 units beyond the right edge, so it enters only later.
    TInst* Ufo = TGameProbe::Create(G, okHunter, 1024 + 55, 300);
    // The first countdown is 60 / tempo, rounded: 86 at 0.7, 60 at 1.0, 50 at 1.2.
    EXPECT_EQ(Ufo->Timer, std::lround(60 / Tempo));
    int Step = 0, Inside = -1, FirstShot = -1;
    while (FirstShot < 0 && Step < 2000) {
      G.Step();
      ++Step;
      // The height follows a wave of amplitude 140 around 300 with a period of 720 steps.
      EXPECT_NEAR(Ufo->Y, 300 + 140 * std::sin(std::numbers::pi * Ufo->Age / 360), 1e-9);
      double L, T, R, B;
      G.BBox(*Ufo, L, T, R, B);
      // Inside is the first step whose box lies wholly within [0, 1024].
      if (Inside < 0 && L >= 0 && R <= 1024) Inside = Step;
      if (G.Figures().Shots > Shots) FirstShot = Step;
    }
    // The wait never falls below 60: at 1.2 the countdown of 50 is raised to 60, while at 0.7 it
    // stays at 86.
    ASSERT_GT(Inside, 0);
    // Inside is seen after the movement of a step; the UFO notices it in
    // its next step, which is the first of the countdown.
    EXPECT_EQ(FirstShot - Inside,
              std::max<long>(60, std::lround(60 / Tempo)))
        << Tempo;
    ASSERT_EQ(Count(okShot), 1);
    const TInst* Shot = OfKind(G, okShot)[0];
    EXPECT_NEAR(std::hypot(Shot->HSpeed, Shot->VSpeed), 3 * Tempo, 1e-9);
    const double DX = Ship->X - Shot->PrevX, DY = Ship->Y - Shot->PrevY;
    // The cross product of the shot's velocity and the vector from its start to the ship; near
    // zero means the shot flies along that line.
    EXPECT_NEAR(Shot->HSpeed * DY - Shot->VSpeed * DX, 0, 40 * Tempo);
    EXPECT_EQ(Log.Count(TGameSound::gsShot), G.Figures().Shots);
    // Reloads to 200 / tempo, rounded, which is 167 at 1.2.
    EXPECT_EQ(Ufo->Timer, std::lround(200 / Tempo));
  }
}

TEST_F(GameRules, UfoAboveTheShipResetsItsTimerWithoutFiring) {
  Still(okShip, 500, 600);
  TInst* Ufo = Still(okHunter, 550, 300);
  Ufo->BaseY = 300;
  Ufo->Timer = 1;
  G.Step();
  EXPECT_EQ(G.Figures().Shots, 0);
  // Only 50 units to the side, the UFO does not fire, but its countdown restarts at 200 (tempo 1).
  EXPECT_EQ(Ufo->Timer, 200);
  Ufo->X = 700;  // now 200 to the side
  Ufo->Timer = 1;
  G.Step();
  EXPECT_EQ(G.Figures().Shots, 1);
}

TEST_F(GameRules, UfoHoldsFireWithThreeShotsAlive) {
  Still(okShip, 200, 600);
  for (int i = 0; i < 3; ++i) Still(okShot, 900, 100 + 30 * i);
  TInst* Ufo = Still(okHunter, 700, 300);
  Ufo->BaseY = 300;
  Ufo->Timer = 1;
  G.Step();
  // With three shots alive, the shot that is due is held back.
  EXPECT_EQ(G.Figures().Shots, 0);
}

}  // namespace
}  // namespace kometora
