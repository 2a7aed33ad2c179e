// The room, its instances and the small queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "game_probe.h"

namespace kometora {
namespace {

using enum TObjKind;

// A room width of 800 is replaced by 1024, so the scale K, the width divided by 1024, is 1.0; zero
// minutes becomes 10. A width of 1366 is kept, giving K = 1366 / 1024 ≈ 1.334, and 5 minutes stay
// 5.
TEST(GameCreate, BadRoomAndMinutesAreReplaced) {
  TGame G(800, false, 0);
  EXPECT_EQ(G.RoomW(), 1024);
  EXPECT_DOUBLE_EQ(G.K(), 1.0);
  EXPECT_EQ(G.Minutes(), 10);
  TGame Wide(1366, false, 5);
  EXPECT_DOUBLE_EQ(Wide.K(), 1366 / 1024.0);
  EXPECT_EQ(Wide.Minutes(), 5);
}

TEST(GameConfigure, TempoAtOrBelowATenthOrNotANumberBecomesOne) {
  // Exactly 0.1 is replaced while 0.1000001 is kept, so the cut-off includes the tenth itself;
  // infinity is replaced too.
  struct TCase { double In, Out; } Cases[] = {
      {0.1, 1.0}, {0.0, 1.0}, {-3, 1.0}, {NAN, 1.0}, {INFINITY, 1.0},
      {0.7, 0.7}, {1.2, 1.2}, {0.1000001, 0.1000001}};
  for (const TCase& C : Cases) {
    TGame G(1024, false, 1);
    G.Configure(C.In, TDriftMode::dmNormal, false, false, false);
    EXPECT_DOUBLE_EQ(TGameProbe::TempoOf(G), C.Out) << "tempo " << C.In;
  }
}

// One layout to check: room width, whether it is mirrored, and where the ship must stand and which
// way it must face.
struct TStartCase {
  int RoomW;
  bool Reverse;
  double ShipX, ShipY;
  int XScale;
};

class GameStart : public ::testing::TestWithParam<TStartCase> {};

// Starting with 5 minutes leaves Zeit at 299 and builds 44 instances: the ship first, then the
// stars. Starting also logs exactly one engine event, with the value true.
TEST_P(GameStart, PlacesShipAndStarsForTheLayout) {
  const TStartCase C = GetParam();
  TGame G(C.RoomW, C.Reverse, 5);
  TEventLog Log;
  Log.Attach(G);
  G.Start();
  EXPECT_EQ(G.Zeit(), 299);
  EXPECT_EQ(G.Room(), TGameRoom::grGame);
  ASSERT_EQ(G.Instances().size(), 44u);
  const TInst& Ship = *G.Instances()[0];
  EXPECT_EQ(Ship.Kind, okShip);
  EXPECT_DOUBLE_EQ(Ship.X, C.ShipX);
  EXPECT_DOUBLE_EQ(Ship.Y, C.ShipY);
  EXPECT_EQ(Ship.XScale, C.XScale);
  EXPECT_EQ(Ship.Alarm, 75);
  EXPECT_EQ(Log.Engine, std::vector<bool>{true});
  // The first star of the layout, at design (448, 96); stars never mirror.
  const TInst& Star = *G.Instances()[1];
  EXPECT_EQ(Star.Kind, okStar1);
  const double K = G.K();
  // Stars keep their design scale but in the mirrored room their X is measured from the right
  // edge: 1024 - 6 - 448 = 570 at width 1024, and their speed changes sign.
  EXPECT_DOUBLE_EQ(Star.X, C.Reverse ? G.RoomW() - 6 - 448 * K : 448 * K);
  EXPECT_DOUBLE_EQ(Star.Y, 96);
  EXPECT_DOUBLE_EQ(Star.HSpeed, C.Reverse ? 1.5 : -1.5);
  EXPECT_EQ(Star.XScale, 1);
  EXPECT_DOUBLE_EQ(Star.PrevX, Star.X);
  // Serials are handed out in creation order, starting at 1 in a fresh game.
  for (std::size_t i = 0; i < G.Instances().size(); ++i)
    EXPECT_EQ(G.Instances()[i]->Serial, static_cast<int>(i) + 1);
}

// The mirrored ship stands at design (400, 380) facing left. Only X is scaled by width: 640 * 1366
// / 1024 = 853.75, while Y stays 288 or 380.
INSTANTIATE_TEST_SUITE_P(
    Layouts, GameStart,
    ::testing::Values(TStartCase{1024, false, 640, 288, 1},
                      TStartCase{1024, true, 400, 380, -1},
                      TStartCase{1366, false, 640 * 1366 / 1024.0, 288, 1},
                      TStartCase{1366, true, 400 * 1366 / 1024.0, 380, -1}));

// After 2000 steps a second Start clears score, step count and timeline position and rebuilds the
// 44 instances. The serial counter is not reset, so the new ship gets the next serial after the
// old run's last one.
TEST(GameStart, AgainBeginsAFreshRunAndKeepsTheSerialCount) {
  TGame G(1024, false, 1);
  G.Configure(1, TDriftMode::dmNormal, false, false, false);
  G.Start();
  for (int i = 0; i < 2000; ++i) G.Step();
  TGameProbe::Score(G) = 999;
  const int SerialBefore = TGameProbe::Serial(G);
  G.Start();
  EXPECT_EQ(G.Figures().Score, 0);
  EXPECT_EQ(G.Steps(), 0);
  EXPECT_EQ(G.Instances().size(), 44u);
  EXPECT_EQ(G.Instances()[0]->Serial, SerialBefore + 1);
  EXPECT_DOUBLE_EQ(G.TimelinePos(), 0);
}

// Speed 1 at direction 0 is multiplied by tempo 1.2. In the mirrored room the enemy is moved to x
// 1023, faces left, and its HSpeed turns negative. VSpeed must be +0.0, not -0.0.
TEST(GameInstances, EnemyDirectionIsForcedBackwardInTheMirroredLayout) {
  for (bool Rev : {false, true}) {
    TGame G(1024, Rev, 1);
    G.Configure(1.2, TDriftMode::dmNormal, false, false, false);
    TInst* E = TGameProbe::CreateDir(G, okEnemy, 10, 300, 1, 0);
    EXPECT_DOUBLE_EQ(E->HSpeed, Rev ? -1.2 : 1.2);
    EXPECT_EQ(E->VSpeed, 0.0);
    EXPECT_FALSE(std::signbit(E->VSpeed));
    EXPECT_DOUBLE_EQ(E->X, Rev ? 1023 : 10);
    EXPECT_EQ(E->XScale, Rev ? -1 : 1);
  }
}

// Speed 3 at tempo 0.8 gives a length of 2.4. Direction 90 points up, so VSpeed is negative; 225
// gives -1.697 across and +1.697 down.
TEST(GameInstances, DirectionAndTempoOfDebris) {
  TGame G(1024, false, 1);
  G.Configure(0.8, TDriftMode::dmNormal, false, false, false);
  TInst* Up = TGameProbe::CreateDir(G, okDebris, 100, 100, 3, 90);
  EXPECT_EQ(Up->HSpeed, 0.0);  // cos 90 below 1e-9 becomes exactly 0
  EXPECT_DOUBLE_EQ(Up->VSpeed, -2.4);
  TInst* Diag = TGameProbe::CreateDir(G, okDebris, 100, 100, 3, 225);
  EXPECT_NEAR(Diag->HSpeed, -3 * 0.8 * std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(Diag->VSpeed, 3 * 0.8 * std::sqrt(0.5), 1e-12);
}

// In the mirrored 1366 room, asteroid 1 asked for at x 1412 lands at 1366 - 4 - 1412 = -50. The
// other kinds ignore the requested X and stand at 1 or 2. Every kind here moves right, faces left
// and starts on a frame below its sprite's last.
TEST(GameInstances, MirroredSpawnsStandAtTheLeftEdge) {
  TGame G(1366, true, 1);
  G.Configure(1, TDriftMode::dmNormal, false, false, false);
  struct TCase { TObjKind K; double X, HSpeed; } Cases[] = {
      {okAst1, 1366 - 4 - 1412.0, 2.6}, {okAst2, 2, 2.3}, {okAst3, 1, 2.2},
      {okAst4, 1, 2.5}, {okPill, 1, 3}, {okOncoming, 1, 5}};
  for (const TCase& C : Cases) {
    TInst* I = TGameProbe::Create(G, C.K, 1412, 300);
    EXPECT_DOUBLE_EQ(I->X, C.X) << static_cast<int>(C.K);
    EXPECT_DOUBLE_EQ(I->HSpeed, C.HSpeed);
    EXPECT_EQ(I->XScale, -1);
    EXPECT_GE(I->ImageIndex, 0);
    EXPECT_LT(I->ImageIndex, SpriteDef(I->Sprite).Frames - 1);
  }
}

// A pill made while a bubble lives is dead at once and has no speed. DrawOrder drops it, leaving
// only the bubble.
TEST(GameInstances, PillWhileABubbleLivesIsDeadAndNeverDrawn) {
  TGame G(1024, false, 1);
  TGameProbe::Create(G, okBubble, 600, 300);
  TInst* Pill = TGameProbe::Create(G, okPill, 900, 300);
  EXPECT_TRUE(Pill->Dead);
  EXPECT_EQ(Pill->HSpeed, 0.0);
  const TInstArray& D = G.DrawOrder();
  EXPECT_EQ(std::count(D.begin(), D.end(), Pill), 0);
  EXPECT_EQ(D.size(), 1u);
}

// Frame floors the index and wraps it into 0..3: -0.5 floors to -1, giving 3; 9.5 gives 9 mod 4 =
// 1; -5 gives 3; NaN gives 0.
TEST(GameInstances, FrameWrapsIntoTheSpritesFrames) {
  TInst I;
  I.Sprite = TSpriteId::spShip;  // 4 frames
  struct TCase { double Index; int Frame; } Cases[] = {
      {-0.5, 3}, {0, 0}, {3.99, 3}, {4, 0}, {9.5, 1}, {-4, 0}, {-5, 3}, {NAN, 0}};
  for (const TCase& C : Cases) {
    I.ImageIndex = C.Index;
    EXPECT_EQ(I.Frame(), C.Frame) << C.Index;
  }
}

TEST(GameDrawOrder, DepthDescendingThenOlderFirstWithoutTheDead) {
  TGame G(1024, false, 1);
  TInst* Ast = TGameProbe::Create(G, okAst1, 1070, 100);
  TInst* Star = TGameProbe::Create(G, okStar2, 100, 100);
  TInst* Shot = TGameProbe::Create(G, okShot, 100, 100);
  TInst* Ship = TGameProbe::Create(G, okShip, 640, 300);
  TInst* Pill = TGameProbe::Create(G, okPill, 1000, 100);
  TInst* Enemy = TGameProbe::Create(G, okEnemy, 10, 100);
  TInst* Gone = TGameProbe::Create(G, okAst2, 1070, 100);
  TInst* Star4 = TGameProbe::Create(G, okStar4, 100, 100);
  Gone->Dead = true;
  // Higher depth comes first, so Star4 comes before Star2. The dead asteroid is left out.
  const TInstArray Want{Star4, Star, Pill, Ast, Ship, Enemy, Shot};
  EXPECT_EQ(G.DrawOrder(), Want);
  EXPECT_EQ(G.DrawOrder(), Want);  // the buffer is reused, not appended to
}

TEST(GameBox, HalfOpenBoxAndTheOutsideTest) {
  TGame G(1024, false, 1);
  TInst I;
  // Mirrored, the box flips around X. Its right column is one past 123, so L = 100 - (124 - 64) =
  // 40, R = 100 + (64 - 50) = 114, T = 100 - (24 - 7) = 83 and B = 100 + (42 - 24) = 118.
  I.Sprite = TSpriteId::spShip;  // XO 64, BL 50, BR 123, YO 24, BT 7, BB 41
  I.XScale = -1;
  I.X = 100;
  I.Y = 100;
  double L, T, R, B;
  EXPECT_TRUE(G.BBox(I, L, T, R, B));
  EXPECT_DOUBLE_EQ(L, 40);
  EXPECT_DOUBLE_EQ(R, 114);
  EXPECT_DOUBLE_EQ(T, 83);
  EXPECT_DOUBLE_EQ(B, 118);
  I.XScale = 1;
  // Facing right, L = 100 + 50 - 64 = 86 and R = 100 + 124 - 64 = 160.
  G.BBox(I, L, T, R, B);
  EXPECT_DOUBLE_EQ(L, 86);
  EXPECT_DOUBLE_EQ(R, 160);
  // Edges: a box ending exactly on the room's edge is still inside.
  I.X = 0 - 60;  // R = X + 60
  EXPECT_FALSE(G.IsOutside(I));
  I.X -= 0.001;
  EXPECT_TRUE(G.IsOutside(I));
  I.X = 1024 + 14;  // L = X - 14
  EXPECT_FALSE(G.IsOutside(I));
  I.X += 0.001;
  EXPECT_TRUE(G.IsOutside(I));
  I.X = 500;
  I.Y = 768 + 17;  // T = Y - 17
  EXPECT_FALSE(G.IsOutside(I));
  I.Y += 0.001;
  EXPECT_TRUE(G.IsOutside(I));
}

// At width 2048, K is 2, so home is 640 * 2 = 1280, or 400 * 2 = 800 when mirrored. Only the
// mirrored room moves the HUD, here by 1200.
TEST(GameQueries, HudOffsetAndHome) {
  TGame N(2048, false, 1), M(2048, true, 1);
  EXPECT_DOUBLE_EQ(N.HudOffset(), 0);
  EXPECT_DOUBLE_EQ(M.HudOffset(), 1200);
  EXPECT_DOUBLE_EQ(TGameProbe::HomeX(N), 1280);
  EXPECT_DOUBLE_EQ(TGameProbe::HomeX(M), 800);
}

// 10000 draws lie in [0, 10) and average within 0.15 of 5. Reseeding with 42 replays the same
// values exactly.
TEST(GameRandom, UniformInRangeAndReplayableFromTheSeed) {
  RandomSeed(42);
  std::vector<double> A;
  double Sum = 0;
  for (int i = 0; i < 10000; ++i) {
    const double V = RandomReal(10);
    ASSERT_GE(V, 0);
    ASSERT_LT(V, 10);
    A.push_back(V);
    Sum += V;
  }
  EXPECT_NEAR(Sum / 10000, 5, 0.15);
  RandomSeed(42);
  for (double V : A) ASSERT_EQ(RandomReal(10), V);
}

// The timeline runs from 1000 to 24250 in non-decreasing order and holds 8 pills, 7 enemies and 26
// oncoming objects. Neither star table places a ship.
TEST(GameTables, TimelineIsCompleteAndSorted) {
  EXPECT_EQ(Timeline.front().Pos, 1000);
  EXPECT_EQ(Timeline.back().Pos, 24250);
  for (std::size_t i = 1; i < Timeline.size(); ++i)
    EXPECT_LE(Timeline[i - 1].Pos, Timeline[i].Pos) << i;
  int Pills = 0, Enemies = 0, Oncoming = 0;
  for (const TTimelineEntry& E : Timeline) {
    Pills += E.Kind == okPill;
    Enemies += E.Kind == okEnemy;
    Oncoming += E.Kind == okOncoming;
  }
  EXPECT_EQ(Pills, 8);
  EXPECT_EQ(Enemies, 7);
  EXPECT_EQ(Oncoming, 26);
  for (const TPlacement& P : EndStars) EXPECT_NE(P.Kind, okShip);
  for (const TPlacement& P : StartStars) EXPECT_NE(P.Kind, okShip);
}

}  // namespace
}  // namespace kometora
