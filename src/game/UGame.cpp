// The game world: creating the room and its instances, the draw order and
// the small queries.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "game/UGame.h"
#include "game/UGameMath.h"
#include "base/UNumberText.h"

namespace kometora {

namespace {

using enum TObjKind;

std::mt19937_64& Generator() {
  // This is one generator for the whole program. It starts from a fixed seed until RandomSeed
  // reseeds it, so unseeded runs repeat.
  static std::mt19937_64 gen{5489u};
  return gen;
}

// These are the kinds whose speeds follow the tempo. Ships, bubbles, stars, both explosions, shots
// and zaps keep their speeds as set.
bool IsTempoBound(TObjKind AKind) {
  switch (AKind) {
    case okAst1: case okAst2: case okAst3: case okAst4: case okDebris:
    case okPill: case okEnemy: case okOncoming: case okCrystal: case okHunter:
      return true;
    default:
      return false;
  }
}

// Random frame of a sprite: somewhere in [0, Frames - 1).
double RandomFrame(const TInst& I) {
  // A sprite with one frame gives RandomReal(0), which is frame 0.
  return RandomReal(SpriteDef(I.Sprite).Frames - 1);
}

}  // namespace

double RandomReal(double x) {
  // 53 random bits give every double in [0, 1) on a uniform grid.
  const double r = static_cast<double>(Generator()() >> 11) * 0x1.0p-53;
  // This scales [0, 1) to [0, x); for example, x = 25 gives values from 0 up to just under 25.
  return r * x;
}

void RandomSeed(std::uint64_t ASeed) { Generator().seed(ASeed); }

int TInst::Frame() const {
  const int n = SpriteDef(Sprite).Frames;
  if (n <= 0 || !std::isfinite(ImageIndex)) return 0;
  // The whole part of ImageIndex is wrapped into range, negative values included. With ImageIndex
  // -1.5 and 4 frames, floor gives -2, fmod keeps -2, and adding 4 gives frame 2.
  double f = std::fmod(std::floor(ImageIndex), n);
  if (f < 0) f += n;
  return static_cast<int>(f);
}

// The room is at least BaseRoomWidth wide, and FK is the widening factor: a room twice
// BaseRoomWidth gives 2. A minute count below 1 becomes 10.
TGame::TGame(std::int32_t ARoomW, bool AReverse, std::int32_t AMinutes)
    : FRoomW(std::max(ARoomW, BaseRoomWidth)),
      FK(static_cast<double>(FRoomW) / BaseRoomWidth),
      FReverse(AReverse),
      FMinutes(AMinutes < 1 ? 10 : AMinutes) {}

TGame::~TGame() = default;

void TGame::Configure(double ATempo, TDriftMode ADrift, bool ADiagonal,
                      bool AEmergency, bool AHunter) {
  FHunter = AHunter;
  // A tempo that is not a finite number counts as invalid like a tiny one.
  FTempo = (ATempo > 0.1 && std::isfinite(ATempo)) ? ATempo : 1.0;
  FDrift = ADrift;
  FDiagonal = ADiagonal;
  FEmergency = AEmergency;
}

void TGame::Start() {
  DestroyAll();
  FRoom = TGameRoom::grGame;
  FFigures = {};
  FSteps = 0;
  FSecCount = 0;
  FNextCrystal = FNextHunter = FUfoZaps = 0;
  FFinished = false;
  FWeapon = false;
  FBlastStep = -1;
  // The clock counts down from one second less than the full length; 10 minutes gives 599.
  FZeit = MulChecked(FMinutes, 60) - 1;
  FTLPos = 0;
  FTLSpeed = 1.5 * FTempo;
  FTLRunning = true;
  // FSerial is not reset here, so serials keep rising across restarts.
  CreateInst(okShip, HomeX(), FReverse ? 380 : 288);
  SpawnList(StartStars);
}

void TGame::DestroyAll() {
  FDraw.clear();
  FInst.clear();
}

void TGame::RaiseSound(TGameSound S) {
  // Sounds are dropped while muted or when no listener is set. RaiseEngine ignores the mute.
  if (FOnSound && !FMute) FOnSound(S);
}

void TGame::RaiseEngine(bool AOn) {
  if (FOnEngine) FOnEngine(AOn);
}

TInst* TGame::CreateInst(TObjKind AKind, double AX, double AY) {
  auto owned = std::make_unique<TInst>();
  TInst& i = *owned;
  i.Kind = AKind;
  i.Sprite = KindSpriteOf(AKind);
  i.X = AX;
  i.Y = AY;
  i.ImageSpeed = 1.0;
  i.XScale = 1;
  i.Depth = KindDepthOf(AKind);
  i.Alarm = -1;
  AddChecked(FSerial, 1);
  i.Serial = FSerial;
  // The instance goes into the list before InitInstance runs. Only the unique_ptr moves when the
  // vector grows, so the returned TInst keeps its address.
  FInst.push_back(std::move(owned));
  // InitInstance may move the instance, set its speeds or mark it Dead. ScaleByTempo then scales
  // the speeds it set. PrevX, PrevY and Outside are taken only after both calls.
  InitInstance(i);
  ScaleByTempo(i);
  i.PrevX = i.X;
  i.PrevY = i.Y;
  i.Outside = IsOutside(i);
  return &i;
}

TInst* TGame::CreateInstDir(TObjKind AKind, double AX, double AY,
                            double ASpeed, double ADir) {
  TInst* i = CreateInst(AKind, AX, AY);
  // A pill refused at creation is returned without speed.
  if (i->Dead) return i;
  // In the mirrored layout the enemy always heads left, whatever direction was asked for.
  if (AKind == okEnemy && FReverse) ADir = 180;
  const double rad = ADir * std::numbers::pi / 180.0;
  i->HSpeed = std::cos(rad) * ASpeed;
  // Directions are counter-clockwise degrees, so 90 gives VSpeed equal to -ASpeed, a move toward
  // smaller Y.
  i->VSpeed = -std::sin(rad) * ASpeed;
  // The cosine of 90 degrees comes out near 6e-17, not 0, so such residues are cleared.
  if (std::fabs(i->HSpeed) < 1e-9) i->HSpeed = 0;
  if (std::fabs(i->VSpeed) < 1e-9) i->VSpeed = 0;
  // These speeds replace the ones InitInstance set and CreateInst already scaled, so each speed is
  // scaled only once.
  ScaleByTempo(*i);
  return i;
}

void TGame::ScaleByTempo(TInst& I) const {
  if (!IsTempoBound(I.Kind)) return;
  I.HSpeed *= FTempo;
  I.VSpeed *= FTempo;
}

// An asteroid's start: the normal layout gives its speed leftward; the
// mirrored one its speed rightward and a fixed place at the left edge.
static void InitAsteroid(TInst& I, bool AReverse, double ASpeed,
                         double AImageSpeed, double AMirroredX) {
  I.HSpeed = AReverse ? ASpeed : -ASpeed;
  if (AReverse) {
    I.X = AMirroredX;
    I.XScale = -1;
  }
  I.ImageSpeed = AImageSpeed;
  I.ImageIndex = RandomFrame(I);
}

void TGame::InitInstance(TInst& I) {
  const bool rev = FReverse;
  switch (I.Kind) {
    case okShip:
      if (rev) I.XScale = -1;
      I.ImageSpeed = 0.2;
      I.Alarm = 75;
      RaiseEngine(true);
      break;
    case okShipBlink:
      if (rev) I.XScale = -1;
      I.ImageSpeed = 0.2;
      I.Alarm = 500;
      break;
    // Only the largest asteroid mirrors its given X about the room; the other sizes start at a
    // fixed X near the left edge.
    case okAst1: InitAsteroid(I, rev, 2.6, 0.18, FRoomW - 4 - I.X); break;
    case okAst2: InitAsteroid(I, rev, 2.3, 0.2, 2); break;
    case okAst3: InitAsteroid(I, rev, 2.2, 0.2, 1); break;
    case okAst4: InitAsteroid(I, rev, 2.5, 0.1, 1); break;
    case okDebris: break;
    case okPill:
      // A pill is refused while any bubble lives. The break skips InitAsteroid, so the refused
      // pill keeps zero speed.
      if (CountAlive(okBubble) > 0) {
        I.Dead = true;
        break;
      }
      InitAsteroid(I, rev, 3, 0.13, 1);
      break;
    case okBubble:
      if (rev) {
        I.XScale = -1;
        I.X -= 8;
      } else {
        I.X += 3;
      }
      I.ImageSpeed = 0.1;
      I.Alarm = 75;
      break;
    case okEnemy:
      if (rev) {
        I.X = FRoomW - 1;
        I.XScale = -1;
      }
      I.ImageSpeed = 0.15;
      RaiseSound(TGameSound::gsEnemy1);
      RaiseSound(TGameSound::gsEnemy2);
      break;
    case okOncoming:
      RaiseSound(TGameSound::gsOncoming);
      InitAsteroid(I, rev, 5, 0.1, 1);
      // This gives a vertical drift in [-0.125, 0.125) units per step, which CreateInst then
      // scales with the tempo.
      I.VSpeed = RandomReal(25) / 100 - 0.125;
      break;
    case okExplosion:
      // Creating a ship explosion is what applies the loss penalty.
      ShipLossPenalty();
      I.ImageSpeed = 0.4;
      break;
    case okEnemyExplosion:
      RaiseSound(TGameSound::gsExplosion);
      I.ImageSpeed = 0.4;
      break;
    case okStar1: case okStar2: case okStar3: case okStar4:
      if (rev) I.X = FRoomW - 6 - I.X;
      I.HSpeed = rev ? 1.5 : -1.5;
      I.ImageSpeed = 0.1;
      break;
    case okCrystal:
      I.HSpeed = rev ? -1.3 : 1.3;
      I.ImageSpeed = 0.25;
      RaiseSound(TGameSound::gsCrystal);
      break;
    case okHunter:
      I.HSpeed = rev ? 1 : -1;
      I.ImageSpeed = 0.18;
      I.BaseY = I.Y;
      // The timer is 60 steps at tempo 1 and fewer at higher tempos; tempo 1.5 gives 40.
      I.Timer = RoundEvenChecked(60 / FTempo);
      RaiseSound(TGameSound::gsEnemy1);
      break;
    case okShot:
      I.ImageSpeed = 0.3;
      break;
    case okZap:
      I.ImageSpeed = 0.4;
      RaiseSound(TGameSound::gsZap);
      break;
  }
}

// The ship's explosion costs points and sets the spawn script back to
// easier parts.
void TGame::ShipLossPenalty() {
  RaiseSound(TGameSound::gsExplosion);
  FTLPos -= 3000;
  KillAllOfKind(okShip);
  FWeapon = false;
  AddChecked(FFigures.Score, -300);
  AddChecked(FFigures.Exploded, 1);
  // The score floors at zero: a score of 250 less 300 ends at 0.
  if (FFigures.Score < 0) FFigures.Score = 0;
}

void TGame::SpawnList(std::span<const TPlacement> ATable) {
  // The design X scales with the room width; Y does not.
  for (const TPlacement& p : ATable) CreateInst(p.Kind, p.X * FK, p.Y);
}

void TGame::KillAllOfKind(TObjKind AKind) {
  // This only marks the instances; they stay in FInst until dead ones are removed.
  for (auto& i : FInst)
    if (i->Kind == AKind) i->Dead = true;
}

int TGame::CountAlive(TObjKind AKind) const {
  return static_cast<int>(std::count_if(
      FInst.begin(), FInst.end(),
      [AKind](const auto& I) { return I->Kind == AKind && !I->Dead; }));
}

TInst* TGame::FindShip() const {
  for (const auto& i : FInst)
    if ((i->Kind == okShip || i->Kind == okShipBlink) && !i->Dead)
      return i.get();
  return nullptr;
}

double TGame::HomeX() const { return (FReverse ? 400 : 640) * FK; }

double TGame::TableX(double AX) const {
  // A design X in the left half stays put. One in the right half keeps its distance to the right
  // edge: in a room 200 units wider than BaseRoomWidth, it moves 200 to the right.
  return AX <= HalfBaseRoomWidth ? AX : FRoomW - BaseRoomWidth + AX;
}

std::int32_t TGame::PlayedSeconds() const {
  // The result is clamped so that a very long run cannot overflow the int32.
  return static_cast<std::int32_t>(std::min<std::int64_t>(FSteps / StepsPerSecond, INT32_MAX));
}

double TGame::HudOffset() const { return FReverse ? 600 * FK : 0; }

namespace {

// The live instances of AInst into AOrder, furthest back first: deeper first,
// and of the same depth the newer first. An insertion sort: the order changes
// little from one call to the next.
template <typename TPtr>
void SortForDrawing(const TInstList& AInst, std::vector<TPtr>& AOrder) {
  // The array is sized for every instance so slots can be written without growing. It is then cut
  // down to the live count.
  AOrder.resize(AInst.size());
  std::size_t placed = 0;
  for (const auto& owned : AInst) {
    TInst* i = owned.get();
    if (i->Dead) continue;
    std::size_t gap = placed;
    while (gap > 0) {
      const TInst* before = AOrder[gap - 1];
      // An already placed instance shifts back while the new one must be drawn before it, for
      // example when depth 10 meets depth 0.
      const bool behind = before->Depth < i->Depth ||
                          (before->Depth == i->Depth && before->Serial > i->Serial);
      if (!behind) break;
      AOrder[gap] = AOrder[gap - 1];
      --gap;
    }
    AOrder[gap] = i;
    ++placed;
  }
  AOrder.resize(placed);
}

}  // namespace

const TInstArray& TGame::DrawOrder() {
  // FDraw's storage is reused on every call, which is why the returned reference lasts only until
  // the next call.
  SortForDrawing(FInst, FDraw);
  return FDraw;
}

void TGame::DrawOrder(TConstInstArray& AOrder) const {
  SortForDrawing(FInst, AOrder);
}

bool TGame::BBox(const TInst& I, double& L, double& T, double& R,
                 double& B) const {
  const TSpriteDef& s = SpriteDef(I.Sprite);
  if (I.XScale >= 0) {
    // BR and BB are inclusive pixels, hence the +1 for the far edge. Mirroring reflects the box
    // about X: with BL 2, BR 9 and XO 0 at X 100, the box spans 102..110 unmirrored and 90..98
    // mirrored.
    L = I.X + (s.BL - s.XO);
    R = I.X + (s.BR + 1 - s.XO);
  } else {
    L = I.X - (s.BR + 1 - s.XO);
    R = I.X - (s.BL - s.XO);
  }
  T = I.Y + (s.BT - s.YO);
  B = I.Y + (s.BB + 1 - s.YO);
  // This always returns true.
  return true;
}

bool TGame::IsOutside(const TInst& I) const {
  double l, t, r, b;
  BBox(I, l, t, r, b);
  // The comparisons are strict, so a box that just touches an edge still counts as inside.
  return r < 0 || l > FRoomW || b < 0 || t > RoomHeight;
}

}  // namespace kometora
