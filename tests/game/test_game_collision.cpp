// Collision boxes, coverage masks and the table of tested pairs.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "game_probe.h"

namespace kometora {
namespace {

using enum TObjKind;

// An all-zero alpha array with one byte per cell of the sprite's W x H frame; the cast keeps the
// product in size_t.
TByteArr Blank(TSpriteId S) {
  return TByteArr(static_cast<std::size_t>(SpriteDef(S).W) * SpriteDef(S).H, 0);
}

// Like Blank, but the one cell at row ARow, column ACol (row-major index ARow * W + ACol) is
// nonzero.
TByteArr OnePixel(TSpriteId S, int ACol, int ARow) {
  TByteArr A = Blank(S);
  A[static_cast<std::size_t>(ARow) * SpriteDef(S).W + ACol] = 200;
  return A;
}

TInst Inst(TSpriteId S, double X, double Y, int XScale = 1) {
  TInst I;
  I.Sprite = S;
  I.X = X;
  I.Y = Y;
  I.XScale = XScale;
  return I;
}

// A 2x2-unit box probe: spZap's box is columns and rows 47..48 around 48.
TInst Probe(double ALeft, double ATop) {
  // With X = ALeft + 1 the box spans [ALeft, ALeft + 2) x [ATop, ATop + 2); Probe(39, 100) covers
  // columns 39..40 and rows 100..101.
  return Inst(TSpriteId::spZap, ALeft + 1, ATop + 1);
}

TEST(GameCollide, BoxesOnlyTouchWhenTheyOverlap) {
  TGame G(1024, false, 1);
  const TInst A = Inst(TSpriteId::spShot, 100, 100);  // box [96, 104)
  struct TCase { double X, Y; bool Hit; } Cases[] = {
      {107.7, 100, true},   // overlap of 0.3
      {108, 100, false},    // edges meet
      {100, 107.9, true}, {100, 108, false}, {92.1, 92.1, true}, {92, 100, false}};
  for (const TCase& C : Cases) {
    const TInst B = Inst(TSpriteId::spShot, C.X, C.Y);
    EXPECT_EQ(G.Collide(A, B), C.Hit) << C.X << "," << C.Y;
    EXPECT_EQ(G.Collide(B, A), C.Hit);
  }
}

TEST(GameCollide, MissingOrWrongMaskCoversTheWholeBox) {
  TGame G(1024, false, 1);
  const TInst Ship = Inst(TSpriteId::spShip, 100, 100);  // box [86,160)x[83,118)
  // This probe sits on the ship box's top-left corner. The next one overlaps its bottom-right
  // corner by 1.5 on each axis, and Probe(160, 100) starts where the box ends.
  EXPECT_TRUE(G.Collide(Ship, Probe(86, 83)));
  EXPECT_TRUE(G.Collide(Ship, Probe(158.5, 116.5)));
  EXPECT_FALSE(G.Collide(Ship, Probe(160, 100)));
  // A short alpha array is ignored, as is a mask for a box-only sprite.
  TByteArr Short = Blank(TSpriteId::spShip);
  Short.pop_back();
  G.SetMask(TSpriteId::spShip, 0, Short);
  G.SetMask(TSpriteId::spPill, 0, Blank(TSpriteId::spPill));
  EXPECT_TRUE(G.Collide(Ship, Probe(86, 83)));
  // Frame numbers the sprite does not have are ignored.
  G.SetMask(TSpriteId::spShip, -1, Blank(TSpriteId::spShip));
  // The ship has four frames (ImageIndex 4 below wraps back to frame 0), so 4 is one past the last
  // frame.
  G.SetMask(TSpriteId::spShip, 4, Blank(TSpriteId::spShip));
  G.SetMask(TSpriteId::spShip, 1 << 30, Blank(TSpriteId::spShip));
  EXPECT_TRUE(G.Collide(Ship, Probe(86, 83)));
}

TEST(GameCollide, SeparateMasksFollowTheFrame) {
  TGame G(1024, false, 1);
  G.SetMask(TSpriteId::spShip, 0, Blank(TSpriteId::spShip));
  TByteArr Full(Blank(TSpriteId::spShip).size(), 1);
  G.SetMask(TSpriteId::spShip, 1, Full);
  TInst Ship = Inst(TSpriteId::spShip, 100, 100);
  const TInst P = Probe(100, 100);
  EXPECT_FALSE(G.Collide(Ship, P));
  // The fractional index is cut down to frame 1, whose mask covers every cell.
  Ship.ImageIndex = 1.2;
  EXPECT_TRUE(G.Collide(Ship, P));
  Ship.ImageIndex = 2;  // no mask for frame 2: the whole box
  EXPECT_TRUE(G.Collide(Ship, P));
  Ship.ImageIndex = 4;  // frame 0 again
  EXPECT_FALSE(G.Collide(Ship, P));
}

TEST(GameCollide, MirroredInstanceMapsCellsToMirroredColumns) {
  // XScale -1 at X 100 with XO 64, BL 50, BR 123: box [40, 114).
  for (bool LeftColumn : {true, false}) {
    TGame G(1024, false, 1);
    // Mirrored, mask column c covers room columns [X + XO - c - 1, X + XO - c), so column 123
    // lands on [40, 41) and column 50 on [113, 114); row 24 falls in rows 100..101.
    G.SetMask(TSpriteId::spShip, 0,
              OnePixel(TSpriteId::spShip, LeftColumn ? 123 : 50, 24));
    const TInst Ship = Inst(TSpriteId::spShip, 100, 100, -1);
    EXPECT_EQ(G.Collide(Ship, Probe(39, 100)), LeftColumn);  // cells 39.5, 40.5
    EXPECT_EQ(G.Collide(Ship, Probe(113, 100)), !LeftColumn);  // 113.5, 114.5
    EXPECT_FALSE(G.Collide(Ship, Probe(41, 100)));
    EXPECT_FALSE(G.Collide(Ship, Probe(39, 102)));  // one row below
  }
}

// Frame 0 covers only column 10 (room x 57) and frame 9 only column 90 (room x 137). Every index,
// even 15.5, must hit both, while the probe at 96 between them misses.
TEST(GameCollide, AsteroidMaskIsTheUnionOfItsFrames) {
  TGame G(1024, false, 1);
  G.SetMask(TSpriteId::spAst1, 0, OnePixel(TSpriteId::spAst1, 10, 53));
  G.SetMask(TSpriteId::spAst1, 9, OnePixel(TSpriteId::spAst1, 90, 53));
  for (double Index : {0.0, 9.0, 15.5}) {
    TInst A = Inst(TSpriteId::spAst1, 100, 100);  // pixel c at room x = 47 + c
    A.ImageIndex = Index;
    EXPECT_TRUE(G.Collide(A, Probe(56.5, 99.5)));
    EXPECT_TRUE(G.Collide(Probe(136.5, 99.5), A));
    EXPECT_FALSE(G.Collide(A, Probe(96, 99.5)));
  }
}

// Each sprite has one covered cell. Overlapping boxes are not enough: the two cells must share
// area, and a one-unit shift right or up separates them.
TEST(GameCollide, TwoMaskedInstancesTouchOnlyWhereBothAreCovered) {
  TGame G(1024, false, 1);
  G.SetMask(TSpriteId::spAst2, 0, OnePixel(TSpriteId::spAst2, 44, 44));
  G.SetMask(TSpriteId::spDebris, 0, OnePixel(TSpriteId::spDebris, 12, 12));
  const TInst A = Inst(TSpriteId::spAst2, 200, 200);  // pixel (44,44) at [200,201)
  EXPECT_TRUE(G.Collide(A, Inst(TSpriteId::spDebris, 200.2, 200.3)));
  EXPECT_FALSE(G.Collide(A, Inst(TSpriteId::spDebris, 201, 200)));
  EXPECT_FALSE(G.Collide(A, Inst(TSpriteId::spDebris, 200, 199)));
}

TEST(GameCollide, PositionsThatAreNotNumbersNeverTouch) {
  TGame G(1024, false, 1);
  const TInst A = Inst(TSpriteId::spAst1, NAN, 100);
  EXPECT_FALSE(G.Collide(A, Inst(TSpriteId::spAst1, 100, 100)));
  const TInst B = Inst(TSpriteId::spAst1, INFINITY, 100);
  EXPECT_FALSE(G.Collide(B, Inst(TSpriteId::spAst1, 100, 100)));
}

TEST(GameCanCollide, DirectedPairTable) {
  const std::set<TObjKind> Asteroids{okAst1, okAst2, okAst3, okAst4};
  std::set<std::pair<TObjKind, TObjKind>> Want;
  // Adds the cross product of As and Bs. Pairs are directed, so okShip to okPill is listed but
  // okPill to okShip is not.
  auto Add = [&](std::set<TObjKind> As, std::set<TObjKind> Bs) {
    for (TObjKind A : As)
      for (TObjKind B : Bs) Want.insert({A, B});
  };
  Add({okShip}, {okAst1, okAst2, okAst3, okAst4, okPill, okEnemy, okOncoming,
                 okCrystal, okHunter, okShot});
  Add({okAst1, okAst2, okAst3, okAst4, okOncoming}, {okShip, okBubble, okEnemy});
  Add({okEnemy}, {okPill, okBubble});
  Add({okHunter}, {okAst1, okAst2, okAst3, okAst4, okBubble});
  Add({okShot}, {okShip, okBubble});
  // Every ordered pair is checked, so CanCollide must also reject each pair missing from Want.
  for (int a = 0; a < ObjKindCount; ++a)
    for (int b = 0; b < ObjKindCount; ++b) {
      const auto A = static_cast<TObjKind>(a), B = static_cast<TObjKind>(b);
      EXPECT_EQ(TGameProbe::CanCollide(A, B), Want.count({A, B}) == 1)
          << a << " -> " << b;
    }
}

}  // namespace
}  // namespace kometora
