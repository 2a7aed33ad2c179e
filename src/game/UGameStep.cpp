// One step of the game, the spawn timeline, the clock of the run and the
// fast-forward.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/UGame.h"
#include "game/UGameMath.h"

namespace kometora {

namespace {

using enum TObjKind;

// Each fraction is a share of the run's length, compared against played seconds in ScheduleCrystal
// and ScheduleHunter. In a 10-minute run the crystals become due at 150, 330 and 480 seconds, and
// the UFOs at 180, 300 and 420 seconds.
constexpr std::array<double, 3> CrystalAt{0.25, 0.55, 0.8};  // of the run
constexpr std::array<double, 3> HunterAt{0.3, 0.5, 0.7};
// When the timeline position crosses LoopAt, it jumps back to LoopFrom. Entries below 11000
// therefore play only on the first pass, and everything from 11000 to 25000 repeats.
constexpr double LoopFrom = 11000, LoopAt = 25000;  // timeline units

// Stars are kept apart from other kinds because they wrap to the far edge in LeaveAndWrap instead
// of going through LeftRoom.
bool IsStar(TObjKind AKind) {
  return AKind == okStar1 || AKind == okStar2 || AKind == okStar3 ||
         AKind == okStar4;
}

// The bubble counts as controlled, so the keys move it together with the ship and the blinking
// ship. All three shift by the same amount each step.
bool IsControlled(TObjKind AKind) {
  return AKind == okShip || AKind == okShipBlink || AKind == okBubble;
}

// A timeline entry's height: its band's random pick, or the fixed height.
double EntryHeight(int AY) {
  // Band constants are picked out by value, so any other Y is taken as a literal height. The wall
  // entries of the timeline, at heights from 600 down to 50, reach the default case.
  switch (AY) {
    case BandFull: return RandomReal(680) + 50;
    case BandWide: return RandomReal(600) + 100;
    case BandCentre: return RandomReal(300) + 200;
    default: return AY;
  }
}

// Phases marked as walking a copy must not see instances they create, so
// they iterate over the list as it stood when they began.
template <typename F>
void ForEachInCopy(const TInstList& AList, TInstArray& ACopy, F AFunc) {
  // FCopy is a shared buffer, cleared and refilled on each call. Instances appended by AFunc are
  // never visited. Dead is checked at visit time, so an instance killed earlier in the same walk
  // is skipped.
  ACopy.clear();
  for (const auto& i : AList) ACopy.push_back(i.get());
  for (TInst* i : ACopy)
    if (!i->Dead) AFunc(*i);
}

// Phases that walk the list itself see what is appended while they run.
template <typename F>
void ForEachLive(const TInstList& AList, F AFunc) {
  // The size is read again on every pass and elements are reached by position, so an instance
  // appended during the walk is visited in the same walk.
  for (std::size_t i = 0; i < AList.size(); ++i)
    if (!AList[i]->Dead) AFunc(*AList[i]);
}

}  // namespace

void TGame::Step() {
  // The flag is cleared first so AdvanceClock can tell whether this step's SecondTick entered the
  // end room.
  FRoomSwitched = false;
  FDraw.clear();
  // This runs before anything moves, so PrevX and PrevY hold the position from before this step's
  // movement.
  UpdatePrevious();
  AdvanceBlast();
  // EnterEndRoom has destroyed every instance and spawned the end stars. The remaining phases wait
  // until the next step.
  if (AdvanceClock()) return;  // the run has just ended
  RunAlarms();
  // Controls, UFO thinking and collisions run only in the game room. Alarms, movement, wrapping
  // and animation run in every room.
  if (FRoom == TGameRoom::grGame) RunControls();
  if (FRoom == TGameRoom::grGame) RunHunters();
  MoveAll();
  LeaveAndWrap();
  if (FRoom == TGameRoom::grGame) HandleCollisions();
  Animate();
  // Removal comes last. Everything killed during the step stays in the list until here, and the
  // earlier phases skip it through its Dead flag.
  RemoveDead();
}

void TGame::UpdatePrevious() {
  for (std::size_t n = 0; n < FInst.size(); ++n) {
    TInst& i = *FInst[n];
    i.PrevX = i.X;
    i.PrevY = i.Y;
    // AddChecked throws on overflow instead of wrapping the age.
    AddChecked(i.Age, 1);
    // A bubble with Timer 0 is intact. BubbleHit starts the countdown at 20, so the bubble pops on
    // the 20th step after that.
    if (i.Kind == okBubble && !i.Dead && i.Timer > 0) {
      if (--i.Timer == 0) {
        i.Dead = true;
        RaiseSound(TGameSound::gsBubblePop);
      }
    } else if (i.Kind == okCrystal) {
      // The crystal bobs with an amplitude of 0.7 times the tempo. Its vertical speed is zeroed
      // only when it is moving outward past 60 at the top or 708 at the bottom, so it can still
      // turn back.
      i.VSpeed = std::sin(i.Age * 0.03) * 0.7 * FTempo;
      if ((i.Y < 60 && i.VSpeed < 0) || (i.Y > 708 && i.VSpeed > 0))
        i.VSpeed = 0;
    }
  }
}

void TGame::AdvanceBlast() {
  // A value of -1 means no blast is running. FireWeapon sets it to 0, the next 60 calls count it
  // up to 60, and the 61st call sets it back to -1.
  if (FBlastStep < 0) return;
  if (++FBlastStep > 60) FBlastStep = -1;
}

// Returns true when the end room was entered, which ends the step.
bool TGame::AdvanceClock() {
  // The step counter, the timeline and the seconds advance only in the game room.
  if (FRoom != TGameRoom::grGame) return false;
  ++FSteps;
  AdvanceTimeline();
  // SecondTick runs once every StepsPerSecond steps. Only SecondTick can raise FRoomSwitched,
  // through EnterEndRoom.
  if (++FSecCount < StepsPerSecond) return false;
  FSecCount = 0;
  SecondTick();
  return FRoomSwitched;
}

void TGame::RunAlarms() {
  ForEachInCopy(FInst, FCopy, [this](TInst& I) {
    // A positive alarm counts down, and zero or less means idle. For example, Alarm 1 fires in
    // this step. The alarm is set to -1 before AlarmFired, so a handler that arms a new alarm,
    // such as 75 for the ship, keeps it.
    if (I.Alarm <= 0 || --I.Alarm > 0) return;
    I.Alarm = -1;
    AlarmFired(I);
  });
}

void TGame::RunControls() {
  ForEachLive(FInst, [this](TInst& I) {
    if (IsControlled(I.Kind)) MoveControlled(I);
  });
}

// Each held key moves 3 units, and the four checks are independent. Holding KeyUp and KeyUp2
// together moves 6 units. The bound is tested before each move, so Y can end up to 3 units past 20
// or 750.
void TGame::MoveControlled(TInst& I) const {
  if (KeyUp2 && I.Y > 20) I.Y -= 3;
  if (KeyDown && I.Y < 750) I.Y += 3;
  if (KeyUp && I.Y > 20) I.Y -= 3;
  if (KeyDown2 && I.Y < 750) I.Y += 3;
}

void TGame::RunHunters() {
  // The walk runs over a copy, so shots that HunterThink creates are not visited in this phase.
  ForEachInCopy(FInst, FCopy, [this](TInst& I) {
    if (I.Kind == okHunter) HunterThink(I);
  });
}

void TGame::MoveAll() {
  // The walk runs over the live list, so instances that alarms or UFOs created earlier in this
  // step already move now.
  ForEachLive(FInst, [](TInst& I) {
    I.X += I.HSpeed;
    I.Y += I.VSpeed;
  });
}

void TGame::LeaveAndWrap() {
  ForEachInCopy(FInst, FCopy, [this](TInst& I) {
    // The stored Outside value is last step's answer. LeftRoom therefore fires only on the step an
    // instance changes from inside to outside, not on every step it stays out.
    const bool out = IsOutside(I);
    if (IsStar(I.Kind)) {
      // A star that has wrapped gets its Outside value from WrapStar. Stars never reach LeftRoom.
      if (!WrapStar(I)) I.Outside = out;
      return;
    }
    if (out && !I.Outside) LeftRoom(I);
    I.Outside = out;
  });
}

// A star that has scrolled off re-enters at the other edge at a new height.
bool TGame::WrapStar(TInst& I) {
  // The left edge is X - XO, and a star wraps only once it is wholly past the edge it moves
  // toward. For example, Stern3 (W 30, XO 15) at X -16 in a 1024-wide room has left -31 and right
  // -1. It moves to X 1040, left edge 1025, the same distance beyond the far side. A star with
  // HSpeed 0 never wraps.
  const TSpriteDef& s = SpriteDef(I.Sprite);
  const double left = I.X - s.XO;
  const double right = left + s.W;
  if (I.HSpeed < 0 && right <= 0)
    I.X = FRoomW - right + s.XO;
  else if (I.HSpeed > 0 && left >= FRoomW)
    I.X = -(left - FRoomW) - s.W + s.XO;
  else
    return false;
  // The previous position is set to the new one so the PrevX and PrevY pair does not span the jump
  // across the room.
  I.Y = RandomReal(650) + 50;
  I.PrevX = I.X;
  I.PrevY = I.Y;
  I.Outside = IsOutside(I);
  return true;
}

void TGame::Animate() {
  ForEachInCopy(FInst, FCopy, [this](TInst& I) {
    I.ImageIndex += I.ImageSpeed;
    // The guard for n <= 0 keeps fmod from dividing by zero. For example, with 16 frames, an index
    // of 15.6 plus a speed of 0.5 gives 16.1, which wraps to 0.1 and calls AnimationEnd.
    const int n = SpriteDef(I.Sprite).Frames;
    if (n <= 0 || I.ImageIndex < n) return;
    I.ImageIndex = std::fmod(I.ImageIndex, n);
    AnimationEnd(I);
  });
}

void TGame::RemoveDead() {
  // This is the only place in the step where instances leave the list.
  std::erase_if(FInst, [](const auto& I) { return I->Dead; });
}

void TGame::AlarmFired(TInst& I) {
  switch (I.Kind) {
    // The ship and the bubble re-arm 75 steps, so they drift one step toward the target every 75
    // steps for as long as they live.
    case okShip:
    case okBubble:
      I.Alarm = 75;
      DriftStep(I);
      break;
    case okShipBlink: ShipReturns(I); break;
    case okExplosion: PlaceBlinkingShip(I); break;
    default: break;
  }
}

void TGame::AnimationEnd(TInst& I) {
  switch (I.Kind) {
    case okExplosion:
      // 64 is the last frame of the 65-frame Explosion sprite. After 200 more steps, the alarm
      // calls PlaceBlinkingShip.
      I.ImageIndex = 64;  // stays on its last frame
      I.ImageSpeed = 0;
      I.Alarm = 200;
      break;
    case okEnemyExplosion:
    case okZap: I.Dead = true; break;
    default: break;
  }
}

void TGame::LeftRoom(TInst& I) {
  // Only asteroids count as passed. Oncoming traffic and the UFO score 20 and 50 without counting
  // as passed, and the other listed kinds die without points.
  auto passed = [&](std::int32_t APoints) {
    I.Dead = true;
    AddChecked(FFigures.Score, APoints);
    AddChecked(FFigures.Passed, 1);
  };
  switch (I.Kind) {
    case okAst1: case okAst2: case okAst3: case okAst4:
      passed(AsteroidPoints(I.Kind));
      break;
    case okOncoming: I.Dead = true; AddChecked(FFigures.Score, 20); break;
    case okHunter: I.Dead = true; AddChecked(FFigures.Score, 50); break;
    case okDebris: case okPill: case okEnemy: case okCrystal: case okShot:
      I.Dead = true;
      break;
    default: break;
  }
}

double TGame::DriftTargetX() const {
  switch (FDrift) {
    case TDriftMode::dmNone: return HomeX();
    // Targets are positions in a 1024-wide layout scaled by FK, and reverse play uses a target on
    // the right side. For example, with FK 1.25, dmNormal played forward gives 248.75.
    case TDriftMode::dmHalf: return (FReverse ? 600 : 419.5) * FK;
    case TDriftMode::dmNormal: return (FReverse ? 800 : 199) * FK;
    case TDriftMode::dmFar: return (FReverse ? 924 : 100) * FK;
  }
  // Reached only by a value outside the four enumerators.
  return HomeX();
}

// The drift only ever moves toward the neglected side.
void TGame::DriftStep(TInst& I) {
  // Each call moves one FK unit, and only while the instance is still on the home side of the
  // target. Once it is past the target, it stays where it is.
  if (!FReverse && I.X > DriftTargetX()) I.X -= FK;
  if (FReverse && I.X < DriftTargetX()) I.X += FK;
}

void TGame::AdvanceTimeline() {
  if (!FTLRunning) return;
  const double old = FTLPos;
  // The window is half-open, [old, now), so an entry fires once per pass, and every entry sharing
  // a Pos fires in the same step. For example, old 999 and now 1001 spawn both entries at 1000.
  const double now = old + FTLSpeed;
  FTLPos = now;
  for (const TTimelineEntry& e : Timeline)
    if (old <= e.Pos && e.Pos < now) SpawnEntry(e);
  // Crossing 25000 sends the position to exactly 11000, and the rest of that step's advance is
  // dropped. Each loop raises the speed by 0.1 times the tempo.
  if (old <= LoopAt && LoopAt < now) {
    FTLPos = LoopFrom;
    FTLSpeed += 0.1 * FTempo;
  }
}

void TGame::SpawnEntry(const TTimelineEntry& E) {
  // An entry with a minimum needs a score strictly above it. An enemy entry with 3000 needs at
  // least 3001, and 0 means no condition.
  if (E.MinScore > 0 && FFigures.Score <= E.MinScore) return;
  const double x = TableX(E.X);
  const double y = EntryHeight(E.Y);
  if (E.Kind == okEnemy) {
    // Enemies are created with a speed and direction of their own and never turn diagonal.
    CreateInstDir(okEnemy, x, y, 1.0, 0);
    return;
  }
  TInst* i = CreateInst(E.Kind, x, y);
  // Only entries with a negative Y can slant. Entries with a fixed height, such as the wall with a
  // gap, keep their line.
  if (FDiagonal && E.Y < 0 && IsAsteroid(E.Kind) && !i->Dead &&
      RandomReal(1) < DiagonalChance())
    MakeDiagonal(*i);
}

double TGame::DiagonalChance() const {
  // Part a rises from 0 to 0.4 as the position goes from 5000 to 20000. Part b grows once the
  // speed passes 1.5 times the tempo. For example, tempo 1, position 12500 and speed 1.6 give 0.2
  // plus 0.133, about 0.33, and the sum is capped at 0.6.
  const double a = 0.4 * std::clamp((FTLPos - 5000) / 15000, 0.0, 1.0);
  const double b = 2 * std::max(FTLSpeed / (1.5 * FTempo) - 1, 0.0);
  return std::min(0.6, a + b);
}

// The asteroid slants toward the vertical middle of the room.
void TGame::MakeDiagonal(TInst& I) {
  // The angle is 10 degrees plus RandomReal(10). For example, 15 degrees with HSpeed -4 gives a
  // VSpeed of about 1.07, and the sign is flipped to negative when the asteroid starts below the
  // middle.
  const double a = (10 + RandomReal(10)) * std::numbers::pi / 180;
  I.VSpeed = std::tan(a) * std::fabs(I.HSpeed);
  if (I.Y > HalfRoomHeight) I.VSpeed = -I.VSpeed;
}

void TGame::SecondTick() {
  // The scheduling calls run before the checks below. After FZeit reaches 0, the run goes on for 8
  // more seconds before the end room.
  AddChecked(FZeit, -1);
  ScheduleCrystal();
  ScheduleHunter();
  if (FZeit == 0) FTLPos = 0;  // quiet beginning again for the closing seconds
  if (FZeit == -8) {
    FFinished = true;
    EnterEndRoom();
  }
}

void TGame::ScheduleCrystal() {
  // FNextCrystal indexes CrystalAt, and a value above 2 means none are left.
  if (!FEmergency || FNextCrystal > 2) return;
  if (PlayedSeconds() < FMinutes * CrystalAt[FNextCrystal] * 60) return;
  // A living enemy, a timeline position from 14200 to 15600 (the enemy wave starts at 15000), or a
  // missing ship postpones the crystal to a later second. With fewer than 20 seconds left, all
  // remaining crystals are cancelled.
  if (CountAlive(okEnemy) > 0 || (FTLPos >= 14200 && FTLPos < 15600) ||
      !FindShip()) {
    if (FZeit < 20) FNextCrystal = 3;  // too late in the run: give up
    return;
  }
  // The slot is used up even when the crystal is then dropped because the weapon is already held
  // or a crystal is still alive.
  ++FNextCrystal;
  if (FWeapon || CountAlive(okCrystal) > 0) return;  // dropped
  const double x = FReverse ? FRoomW + 20.0 : -20.0;
  CreateInst(okCrystal, x, RandomReal(500) + 130);
}

void TGame::ScheduleHunter() {
  // No UFO appears in the last 25 seconds. A missing ship or a living UFO only postpones one and
  // does not use up its slot.
  if (!FHunter || FNextHunter > 2 || FZeit < 25) return;
  if (PlayedSeconds() < FMinutes * HunterAt[FNextHunter] * 60) return;
  if (!FindShip() || CountAlive(okHunter) > 0) return;
  ++FNextHunter;
  AddChecked(FFigures.Hunters, 1);
  // The UFO enters on the edge opposite the crystal's.
  const double x = FReverse ? -55.0 : FRoomW + 55.0;
  CreateInst(okHunter, x, RandomReal(308) + 230);
}

void TGame::EnterEndRoom() {
  // DestroyAll comes first so the end stars are the only instances in the end room. FRoomSwitched
  // makes Step return before any further phase.
  DestroyAll();
  FRoom = TGameRoom::grEnd;
  FTLRunning = false;
  FRoomSwitched = true;
  FWeapon = false;
  FBlastStep = -1;
  RaiseEngine(false);
  SpawnList(EndStars);
}

void TGame::FastForward(std::int32_t ASeconds) {
  if (FRoom != TGameRoom::grGame) return;
  struct TRestore {
    TGame& G;
    // The destructor clears both flags even when a Step throws, for example an overflow_error from
    // AddChecked. It sets them to false rather than to their earlier values.
    ~TRestore() { G.FMute = G.FInvulnerable = false; }
  };
  {
    FMute = FInvulnerable = true;
    TRestore restore{*this};
    // The product is formed in 64 bits so that large second counts cannot overflow. A negative
    // request gives a negative count and runs no steps.
    const std::int64_t steps = std::int64_t{ASeconds} * StepsPerSecond;
    for (std::int64_t i = 0; i < steps; ++i) {
      Step();
      // Skipping stops as soon as the run ends, but SkippedSec below still adds the full request.
      if (FRoom != TGameRoom::grGame) break;
    }
  }
  // A negative request skips nothing, so it counts as nothing.
  AddChecked(FFigures.SkippedSec, std::max(ASeconds, 0));
  // The previous positions are made to match the current ones so the pair does not span the
  // skipped stretch.
  for (auto& i : FInst) {
    i->PrevX = i->X;
    i->PrevY = i->Y;
  }
}

}  // namespace kometora
