// The rules of play: answers to touching pairs, losing and returning the
// ship, the bubble, the UFO's shots and the emergency weapon.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "UGame.h"
#include "UGameMath.h"

namespace kometora {

namespace {

using enum TObjKind;

bool IsActor(TObjKind AKind) {
  return AKind == okShip || IsAsteroid(AKind) || AKind == okEnemy ||
         AKind == okOncoming || AKind == okHunter || AKind == okShot;
}

// An asteroid broken by the ship, the enemy, the UFO or the weapon.
constexpr TDebrisSpread Shatter{{{3, 135}, {3, 225}, {3, 80}, {3, 280}}};

// An asteroid broken by the bubble, by size.
constexpr std::array<TDebrisSpread, 4> BubbleShatter{{
    {{{4, 135}, {5, 225}, {6, 80}, {7, 280}}},  // okAst1
    {{{5, 135}, {4, 70}, {3, 350}, {7, 80}}},   // okAst2
    {{{6, 110}, {5, 190}, {7, 70}, {4, 10}}},   // okAst3
    {{{4, 135}, {5, 225}, {5, 90}, {5, 300}}},  // okAst4
}};
static_assert(static_cast<int>(okAst4) - static_cast<int>(okAst1) == 3,
              "the asteroid sizes are consecutive kinds");

const TDebrisSpread& BubbleShatterOf(TObjKind AKind) {
  return BubbleShatter[static_cast<std::size_t>(AKind) -
                       static_cast<std::size_t>(okAst1)];
}

}  // namespace

void TGame::HandleCollisions() {
  // Every pair is judged on the state at the start of the phase; only then
  // are the responses applied, in the order found.
  FHits.clear();
  for (const auto& I : FInst) FHits.push_back(I.get());
  FPairs.clear();
  for (TInst* A : FHits) {
    if (A->Dead || !IsActor(A->Kind)) continue;
    for (TInst* B : FHits)
      if (B != A && !B->Dead && CanCollide(A->Kind, B->Kind) && Collide(*A, *B))
        FPairs.emplace_back(A, B);
  }
  for (auto [A, B] : FPairs) {
    if (A->Dead) continue;
    if (B->Kind == okCrystal && B->Dead) continue;  // taken only once
    HandleHit(*A, *B);
  }
}

void TGame::HandleHit(TInst& A, TInst& B) {
  if (B.Kind == okCrystal) {
    TakeCrystal(B);
    return;
  }
  switch (A.Kind) {
    case okShip: ShipTouches(A, B); break;
    case okAst1: case okAst2: case okAst3: case okAst4: AsteroidTouches(A, B); break;
    case okEnemy: EnemyTouches(A, B); break;
    case okOncoming: OncomingTouches(A, B); break;
    case okHunter: HunterTouches(A, B); break;
    case okShot:
      if (B.Kind == okShip || B.Kind == okBubble) A.Dead = true;
      break;
    default: break;
  }
}

void TGame::TakeCrystal(TInst& ACrystal) {
  ACrystal.Dead = true;
  FWeapon = true;
  AddChecked(FCrystals, 1);
  AddChecked(FScore, 100);
  RaiseSound(TGameSound::gsPill);
}

void TGame::ShipTouches(TInst& AShip, TInst& B) {
  if (B.Kind == okPill) {
    AddChecked(FScore, 50);
    AddChecked(FPills, 1);
    RaiseSound(TGameSound::gsPill);
    KillAllOfKind(okPill);
    CreateInst(okBubble, AShip.X + 3, AShip.Y);
  } else if (!FInvulnerable) {
    ShipLost(AShip, B);
  }
}

void TGame::AsteroidTouches(TInst& A, TInst& B) {
  if (B.Kind == okShip) {
    A.Dead = true;
    SpawnDebris(A, Shatter);
  } else if (B.Kind == okBubble) {
    RaiseSound(TGameSound::gsImpact);
    A.Dead = true;
    BubbleHit();
    SpawnDebris(A, BubbleShatterOf(A.Kind));
    AddChecked(FScore, 50);
    AddChecked(FAstHit, 1);
  } else if (B.Kind == okEnemy) {  // the enemy is unharmed
    A.Dead = true;
    SpawnDebris(A, Shatter);
    RaiseSound(TGameSound::gsImpact);
  }
}

void TGame::EnemyTouches(TInst& A, const TInst& B) {
  if (B.Kind == okBubble) {
    A.Dead = true;
    CreateInst(okEnemyExplosion, A.X, A.Y);
    BubbleHit();
    AddChecked(FScore, 200);
    AddChecked(FEnemiesHit, 1);
  } else if (B.Kind == okPill) {
    KillAllOfKind(okPill);  // the enemy takes the pill away
  }
}

void TGame::OncomingTouches(TInst& A, const TInst& B) {
  if (B.Kind == okShip) {
    CreateInst(okEnemyExplosion, A.X, A.Y);
    A.Dead = true;
  } else if (B.Kind == okBubble) {
    BubbleHit();  // the bubble does not stop it
  } else if (B.Kind == okEnemy) {
    A.Dead = true;
    CreateInst(okEnemyExplosion, A.X, A.Y);
    RaiseSound(TGameSound::gsImpact);
  }
}

void TGame::HunterTouches(TInst& A, TInst& B) {
  if (B.Kind == okBubble) {
    A.Dead = true;
    CreateInst(okEnemyExplosion, A.X, A.Y);
    BubbleHit();
    AddChecked(FScore, 300);
    AddChecked(FEnemiesHit, 1);
  } else if (IsAsteroid(B.Kind) && !B.Dead) {  // the UFO is unharmed
    B.Dead = true;
    AddChecked(FUfoZaps, 1);
    CreateInst(okZap, B.X, B.Y);
    SpawnDebris(B, Shatter);
  }
}

// The explosion's creation applies the penalty (see InitInstance).
void TGame::ShipLost(TInst& AShip, const TInst& B) {
  AShip.Dead = true;
  if (B.Kind == okShot) AddChecked(FShotHits, 1);
  CreateInst(okExplosion, AShip.X, AShip.Y);
}

// The ship comes back up to 40 units toward home, never past it.
void TGame::PlaceBlinkingShip(TInst& AExplosion) {
  const double X = AExplosion.X;
  double NX = X;
  if (!FReverse && X < 724 * FK) NX = std::max(X, std::min(X + 40, HomeX()));
  if (FReverse && X > 300 * FK) NX = std::min(X, std::max(X - 40, HomeX()));
  CreateInst(okShipBlink, NX, AExplosion.Y);
  AExplosion.Dead = true;
}

void TGame::ShipReturns(TInst& ABlink) {
  ABlink.Kind = okShip;
  ABlink.Sprite = TSpriteId::spShip;
  ABlink.XScale = 1;
  InitInstance(ABlink);
}

void TGame::SpawnDebris(const TInst& I, const TDebrisSpread& ASpread) {
  const double X = I.X, Y = I.Y;
  for (const TDebrisPiece& P : ASpread) CreateInstDir(okDebris, X, Y, P.Speed, P.Dir);
}

// Starts the pop countdown of every intact bubble; a running one goes on.
void TGame::BubbleHit() {
  for (auto& I : FInst)
    if (I->Kind == okBubble && !I->Dead && I->Timer == 0) I->Timer = 20;
}

void TGame::HunterThink(TInst& I) {
  I.VSpeed = std::sin(std::numbers::pi * I.Age / 360) * 140 + I.BaseY - I.Y;
  double L, T, R, B;
  BBox(I, L, T, R, B);
  if (L < 0 || R > FRoomW) {  // shoots only when fully inside
    I.Timer = std::max(I.Timer, 60);
    return;
  }
  if (I.Timer > 0 && --I.Timer > 0) return;
  I.Timer = RoundEvenChecked(200 / FTempo);
  const TInst* S = FindShip();
  if (!S) return;
  const double DX = S->X - I.X, DY = S->Y - I.Y;
  if (std::fabs(DX) < 120 || CountAlive(okShot) >= 3) return;
  const double D = std::sqrt(DX * DX + DY * DY);
  if (D < 1) return;
  TInst* Shot = CreateInst(okShot, I.X + DX / D * 34, I.Y + DY / D * 14);
  Shot->HSpeed = DX / D * 3 * FTempo;
  Shot->VSpeed = DY / D * 3 * FTempo;
  AddChecked(FShots, 1);
  RaiseSound(TGameSound::gsShot);
}

bool TGame::FireWeapon() {
  const TInst* S = FindShip();
  if (!FWeapon || FRoom != TGameRoom::grGame || !S) return false;
  FWeapon = false;
  AddChecked(FWeaponUsed, 1);
  FBlastStep = 0;
  FBlastX = S->X;
  FBlastY = S->Y;
  RaiseSound(TGameSound::gsBlast);
  TInstArray Copy;
  for (const auto& I : FInst) Copy.push_back(I.get());
  for (TInst* I : Copy)
    if (I->Kind == okShot && !I->Dead) I->Dead = true;
  for (TInst* I : Copy) {
    if (!IsAsteroid(I->Kind) || I->Dead || IsOutside(*I)) continue;
    I->Dead = true;
    AddChecked(FBlasted, 1);
    AddChecked(FScore, AsteroidPoints(I->Kind));
    TDebrisSpread Spread = Shatter;  // the blast adds to each speed by chance
    for (TDebrisPiece& P : Spread) P.Speed += RandomReal(3);
    SpawnDebris(*I, Spread);
  }
  return true;
}

}  // namespace kometora
