// The rules of play: answers to touching pairs, losing and returning the
// ship, the bubble, the UFO's shots and the emergency weapon.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/UGame.h"
#include "game/UGameMath.h"
#include "base/UNumberText.h"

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
  for (const auto& i : FInst) FHits.push_back(i.get());
  FPairs.clear();
  for (TInst* a : FHits) {
    if (a->Dead || !IsActor(a->Kind)) continue;
    for (TInst* b : FHits)
      if (b != a && !b->Dead && CanCollide(a->Kind, b->Kind) && Collide(*a, *b))
        FPairs.emplace_back(a, b);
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
  AddChecked(FFigures.Crystals, 1);
  AddChecked(FFigures.Score, 100);
  RaiseSound(TGameSound::gsPill);
}

void TGame::ShipTouches(TInst& AShip, TInst& B) {
  if (B.Kind == okPill) {
    AddChecked(FFigures.Score, 50);
    AddChecked(FFigures.Pills, 1);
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
    AddChecked(FFigures.Score, 50);
    AddChecked(FFigures.AstHit, 1);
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
    AddChecked(FFigures.Score, 200);
    AddChecked(FFigures.EnemiesHit, 1);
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
    AddChecked(FFigures.Score, 300);
    AddChecked(FFigures.EnemiesHit, 1);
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
  if (B.Kind == okShot) AddChecked(FFigures.ShotHits, 1);
  CreateInst(okExplosion, AShip.X, AShip.Y);
}

// The ship comes back up to 40 units toward home, never past it.
void TGame::PlaceBlinkingShip(TInst& AExplosion) {
  const double x = AExplosion.X;
  double nx = x;
  if (!FReverse && x < 724 * FK) nx = std::max(x, std::min(x + 40, HomeX()));
  if (FReverse && x > 300 * FK) nx = std::min(x, std::max(x - 40, HomeX()));
  CreateInst(okShipBlink, nx, AExplosion.Y);
  AExplosion.Dead = true;
}

void TGame::ShipReturns(TInst& ABlink) {
  ABlink.Kind = okShip;
  ABlink.Sprite = TSpriteId::spShip;
  ABlink.XScale = 1;
  InitInstance(ABlink);
}

void TGame::SpawnDebris(const TInst& I, const TDebrisSpread& ASpread) {
  const double x = I.X, y = I.Y;
  for (const TDebrisPiece& p : ASpread) CreateInstDir(okDebris, x, y, p.Speed, p.Dir);
}

// Starts the pop countdown of every intact bubble; a running one goes on.
void TGame::BubbleHit() {
  for (auto& i : FInst)
    if (i->Kind == okBubble && !i->Dead && i->Timer == 0) i->Timer = 20;
}

void TGame::HunterThink(TInst& I) {
  I.VSpeed = std::sin(std::numbers::pi * I.Age / 360) * 140 + I.BaseY - I.Y;
  double l, t, r, b;
  BBox(I, l, t, r, b);
  if (l < 0 || r > FRoomW) {  // shoots only when fully inside
    I.Timer = std::max(I.Timer, 60);
    return;
  }
  if (I.Timer > 0 && --I.Timer > 0) return;
  I.Timer = RoundEvenChecked(200 / FTempo);
  const TInst* s = FindShip();
  if (!s) return;
  const double dx = s->X - I.X, dy = s->Y - I.Y;
  if (std::fabs(dx) < 120 || CountAlive(okShot) >= 3) return;
  const double d = std::sqrt(dx * dx + dy * dy);
  if (d < 1) return;
  TInst* shot = CreateInst(okShot, I.X + dx / d * 34, I.Y + dy / d * 14);
  shot->HSpeed = dx / d * 3 * FTempo;
  shot->VSpeed = dy / d * 3 * FTempo;
  AddChecked(FFigures.Shots, 1);
  RaiseSound(TGameSound::gsShot);
}

bool TGame::FireWeapon() {
  const TInst* s = FindShip();
  if (!FWeapon || FRoom != TGameRoom::grGame || !s) return false;
  FWeapon = false;
  AddChecked(FFigures.WeaponUsed, 1);
  FBlastStep = 0;
  FBlastX = s->X;
  FBlastY = s->Y;
  RaiseSound(TGameSound::gsBlast);
  TInstArray copy;
  for (const auto& i : FInst) copy.push_back(i.get());
  for (TInst* i : copy)
    if (i->Kind == okShot && !i->Dead) i->Dead = true;
  for (TInst* i : copy) {
    if (!IsAsteroid(i->Kind) || i->Dead || IsOutside(*i)) continue;
    i->Dead = true;
    AddChecked(FFigures.Blasted, 1);
    AddChecked(FFigures.Score, AsteroidPoints(i->Kind));
    TDebrisSpread spread = Shatter;  // the blast adds to each speed by chance
    for (TDebrisPiece& p : spread) p.Speed += RandomReal(3);
    SpawnDebris(*i, spread);
  }
  return true;
}

}  // namespace kometora
