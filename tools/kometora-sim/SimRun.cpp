/*
 * Plays headless runs of the game. RunSim seeds the random source, builds and configures a TGame
 * and can replace precise sprite masks with ellipses. It then steps the game until it leaves the
 * game room, with a TSteerer setting the keys before each step. Callbacks installed on the game
 * count sounds and engine switches into the TSimResult, while the loop counts steps and the peak
 * number of instances. FormatResult turns the options and the result into a text report. Only the
 * random steering mode keeps state between steps: a hold counter and the key bits.
 */
#include "SimRun.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace kometora {

namespace {

using enum TObjKind;

// Only these kinds make Dodge steer away; crystals and pills are goals instead.
bool IsThreat(TObjKind AKind) {
  return AKind == okAst1 || AKind == okAst2 || AKind == okAst3 ||
         AKind == okAst4 || AKind == okEnemy || AKind == okOncoming ||
         AKind == okHunter || AKind == okShot;
}

// Returns the first living ship, blinking or not, in instance order, or nullptr when there is
// none.
const TInst* FindShipOf(const TGame& AGame) {
  for (const auto& I : AGame.Instances())
    if (!I->Dead && (I->Kind == okShip || I->Kind == okShipBlink)) return I.get();
  return nullptr;
}

// The collision box spans BL..BR and BT..BB inclusive, so its centre and radii are measured on
// pixel edges, and each pixel is tested at its centre. Example: BL=0, BR=9 gives CX=5 and RX=5, so
// column 0 has DX=(0.5-5)/5=-0.9 and lies inside. The mask is row-major W*H, 255 inside and 0
// elsewhere, and pixels outside the box stay 0.
TByteArr EllipseMask(const TSpriteDef& S) {
  TByteArr Mask(static_cast<std::size_t>(S.W) * S.H, 0);
  const double CX = (S.BL + S.BR + 1) / 2.0, CY = (S.BT + S.BB + 1) / 2.0;
  const double RX = (S.BR + 1 - S.BL) / 2.0, RY = (S.BB + 1 - S.BT) / 2.0;
  for (int r = 0; r < S.H; ++r)
    for (int c = 0; c < S.W; ++c) {
      const double DX = (c + 0.5 - CX) / RX, DY = (r + 0.5 - CY) / RY;
      if (DX * DX + DY * DY <= 1) Mask[static_cast<std::size_t>(r) * S.W + c] = 255;
    }
  return Mask;
}

}  // namespace

// Only sprites marked mkPrecise get the ellipse, and every frame of such a sprite shares the same
// mask.
void ApplySolidMasks(TGame& AGame) {
  for (int s = 0; s < SpriteCount; ++s) {
    const TSpriteDef& S = SpriteDefs[static_cast<std::size_t>(s)];
    if (S.Mask != TMaskKind::mkPrecise) continue;
    const TByteArr Mask = EllipseMask(S);
    for (int f = 0; f < S.Frames; ++f)
      AGame.SetMask(static_cast<TSpriteId>(s), f, Mask);
  }
}

void TSteerer::BeforeStep(TGame& AGame) {
  // All four keys are cleared before each step, so stNone holds nothing and Dodge presses only
  // what it decides.
  AGame.KeyUp = AGame.KeyUp2 = AGame.KeyDown = AGame.KeyDown2 = false;
  if (FMode == TSteering::stRandom) Random(AGame);
  if (FMode == TSteering::stDodge) Dodge(AGame);
}

void TSteerer::Random(TGame& AGame) {
  // When the hold runs out, new key bits and a new hold length of at least 10 steps are drawn.
  if (FHold <= 0) {
    FKeys = static_cast<int>(RandomReal(16));
    FHold = 10 + static_cast<int>(RandomReal(110));
  }
  --FHold;
  // Bits 1, 2, 4 and 8 of FKeys drive KeyUp, KeyUp2, KeyDown and KeyDown2.
  AGame.KeyUp = FKeys & 1;
  AGame.KeyUp2 = FKeys & 2;
  AGame.KeyDown = FKeys & 4;
  AGame.KeyDown2 = FKeys & 8;
  if (RandomReal(1) < 0.002) AGame.FireWeapon();
}

// Moves away from the nearest danger in the ship's lane when it is close;
// otherwise heads for a crystal or a pill ahead, else for the middle.
void TSteerer::Dodge(TGame& AGame) {
  const TInst* Ship = FindShipOf(AGame);
  if (!Ship) return;
  // With the mirrored layout Dir is -1, so Ahead below is positive for anything in front of the
  // ship either way.
  const double Dir = AGame.Reverse() ? -1 : 1;  // the ship faces this way
  double Escape = 0, Goal = HalfRoomHeight, BestDist = 1e9;
  bool HasGoal = false;
  int Near = 0;
  for (const auto& Owned : AGame.Instances()) {
    const TInst& I = *Owned;
    if (I.Dead) continue;
    const double Ahead = (I.X - Ship->X) * Dir;
    // A threat counts when it moves against the facing direction (shots always count), lies
    // between 80 behind and 420 ahead, and is within 110 vertically.
    const bool Approaching = (I.HSpeed * Dir < 0) || I.Kind == okShot;
    const double Lane = std::fabs(I.Y - Ship->Y);
    if (IsThreat(I.Kind) && Approaching && Ahead > -80 && Ahead < 420 && Lane < 110) {
      ++Near;
      if (Ahead < BestDist) {
        BestDist = Ahead;
        // The escape point is 140 px to the side away from the nearest threat. It flips to the
        // threat's other side when it would leave 40..728. Example: ship at 700 and threat at 650
        // give 840, which is over 728, so Escape becomes 650-140=510.
        Escape = I.Y < Ship->Y ? Ship->Y + 140 : Ship->Y - 140;
        if (Escape < 40) Escape = I.Y + 140;
        if (Escape > 728) Escape = I.Y - 140;
      }
    } else if (I.Kind == okCrystal || (I.Kind == okPill && Ahead > -100 && !HasGoal)) {
      Goal = I.Y;
      HasGoal = true;
    }
  }
  // With a goal, only a threat nearer than 220 forces the escape. Without one, any counted threat
  // does, and with no threat BestDist stays 1e9, which is not below 1e9, so there is no danger.
  const bool Danger = BestDist < (HasGoal ? 220 : 1e9);
  const double Target = Danger ? Escape : Goal;
  // No key is pressed while the target lies within 3 px of the ship.
  if (Target < Ship->Y - 3) AGame.KeyUp = true;
  if (Target > Ship->Y + 3) AGame.KeyDown = true;
  // The weapon fires only when at least three threats were counted and it is ready.
  if (Near >= 3 && AGame.WeaponReady()) AGame.FireWeapon();
}

TSimResult RunSim(const TSimOptions& O,
                  const std::function<void(const TGame&)>& AAfterStep) {
  // The seed is set before the game is built and configured.
  RandomSeed(O.Seed);
  TGame Game(O.RoomW, O.Reverse, O.Minutes);
  Game.Configure(O.Tempo, O.Drift, O.Diagonal, O.Emergency, O.Hunter);
  if (O.SolidMasks) ApplySolidMasks(Game);
  TSimResult R;
  Game.SetOnSound([&R](TGameSound) { ++R.SoundEvents; });
  Game.SetOnEngine([&R, &Game](bool AOn) {
    if (AOn) {
      ++R.EngineOn;
    } else {
      ++R.EngineOff;
      // A single engine-off outside the end room turns this flag false for good.
      if (Game.Room() != TGameRoom::grEnd) R.EngineOffInEndRoom = false;
    }
  });
  Game.Start();
  TSteerer Steer(O.Steering);
  std::int32_t NextSkip = O.SkipEverySec;
  while (Game.Room() == TGameRoom::grGame) {
    // A due skip replaces the step. The skipped time counts in GameSteps but not in StepCalls, and
    // the next skip is measured from the played seconds after the skip.
    if (O.SkipEverySec > 0 && Game.PlayedSeconds() >= NextSkip) {
      Game.FastForward(60);
      NextSkip = Game.PlayedSeconds() + O.SkipEverySec;
      continue;
    }
    Steer.BeforeStep(Game);
    Game.Step();
    ++R.StepCalls;
    R.MaxInstances = std::max(R.MaxInstances, Game.Instances().size());
    if (AAfterStep) AAfterStep(Game);
  }
  R.Figures = Game.Figures();
  R.UfoZaps = Game.UfoZaps();
  R.PlayedSeconds = Game.PlayedSeconds();
  R.GameSteps = Game.Steps();
  R.Finished = Game.Finished();
  return R;
}

// The binding must name exactly as many members as TRunFigures has, otherwise the build stops.
std::string FormatResult(const TSimOptions& O, const TSimResult& R) {
  // Every figure by name: one added to TRunFigures is missing here until it
  // has its line.
  const auto& [Score, Exploded, Pills, Passed, AstHit, EnemiesHit, Crystals,
               WeaponUsed, Blasted, Hunters, Shots, ShotHits, SkippedSec] = R.Figures;
  std::ostringstream S;
  // Tempo is printed as a rounded percent, so 0.85 prints as 85.
  S << "run: " << O.Minutes << " min, " << (O.Reverse ? "Neglect rechts" : "Neglect links")
    << ", tempo " << std::lround(O.Tempo * 100) << " %, seed " << O.Seed << "\n"
    << "score            " << Score << "\n"
    << "explosions       " << Exploded << "\n"
    << "pills            " << Pills << "\n"
    << "passed           " << Passed << "\n"
    << "bubble asteroids " << AstHit << "\n"
    << "bubble enemies   " << EnemiesHit << "\n"
    << "crystals         " << Crystals << "\n"
    << "weapon uses      " << WeaponUsed << "\n"
    << "blasted          " << Blasted << "\n"
    << "UFOs             " << Hunters << "\n"
    << "UFO shots        " << Shots << "\n"
    << "shot hits        " << ShotHits << "\n"
    << "UFO zaps         " << R.UfoZaps << "\n"
    << "played seconds   " << R.PlayedSeconds << "\n"
    << "skipped seconds  " << SkippedSec << "\n"
    << "finished         " << (R.Finished ? "yes" : "no") << "\n";
  return S.str();
}

}  // namespace kometora
