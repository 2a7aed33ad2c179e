// The game world: creating the room and its instances, the draw order and
// the small queries.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>

#include "UGame.h"
#include "UGameMath.h"

namespace kometora {

namespace {

using enum TObjKind;

std::mt19937_64& Generator() {
  static std::mt19937_64 Gen{5489u};
  return Gen;
}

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
  return RandomReal(SpriteDef(I.Sprite).Frames - 1);
}

}  // namespace

double RandomReal(double x) {
  // 53 random bits give every double in [0, 1) on a uniform grid.
  const double R = static_cast<double>(Generator()() >> 11) * 0x1.0p-53;
  return R * x;
}

void RandomSeed(std::uint64_t ASeed) { Generator().seed(ASeed); }

std::string FormatMinSec(std::int32_t ASeconds) {
  if (ASeconds < 0) ASeconds = 0;
  char Buf[32];
  std::snprintf(Buf, sizeof Buf, "%d:%.2d", ASeconds / 60, ASeconds % 60);
  return Buf;
}

int TInst::Frame() const {
  const int N = SpriteDef(Sprite).Frames;
  if (N <= 0 || !std::isfinite(ImageIndex)) return 0;
  double F = std::fmod(std::floor(ImageIndex), N);
  if (F < 0) F += N;
  return static_cast<int>(F);
}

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
  FScore = FExploded = FPills = FEnemiesHit = FAstHit = FPassed = 0;
  FSteps = 0;
  FSecCount = FCrystals = FWeaponUsed = FBlasted = 0;
  FNextCrystal = FNextHunter = FHunters = FShots = FShotHits = FUfoZaps = 0;
  FSkippedSec = 0;
  FFinished = false;
  FWeapon = false;
  FBlastStep = -1;
  FZeit = MulChecked(FMinutes, 60) - 1;
  FTLPos = 0;
  FTLSpeed = 1.5 * FTempo;
  FTLRunning = true;
  CreateInst(okShip, HomeX(), FReverse ? 380 : 288);
  SpawnList(StartStars);
}

void TGame::DestroyAll() {
  FDraw.clear();
  FInst.clear();
}

void TGame::RaiseSound(TGameSound S) {
  if (FOnSound && !FMute) FOnSound(S);
}

void TGame::RaiseEngine(bool AOn) {
  if (FOnEngine) FOnEngine(AOn);
}

TInst* TGame::CreateInst(TObjKind AKind, double AX, double AY) {
  auto Owned = std::make_unique<TInst>();
  TInst& I = *Owned;
  I.Kind = AKind;
  I.Sprite = KindSpriteOf(AKind);
  I.X = AX;
  I.Y = AY;
  I.ImageSpeed = 1.0;
  I.XScale = 1;
  I.Depth = KindDepthOf(AKind);
  I.Alarm = -1;
  AddChecked(FSerial, 1);
  I.Serial = FSerial;
  FInst.push_back(std::move(Owned));
  InitInstance(I);
  ScaleByTempo(I);
  I.PrevX = I.X;
  I.PrevY = I.Y;
  I.Outside = IsOutside(I);
  return &I;
}

TInst* TGame::CreateInstDir(TObjKind AKind, double AX, double AY,
                            double ASpeed, double ADir) {
  TInst* I = CreateInst(AKind, AX, AY);
  if (I->Dead) return I;
  if (AKind == okEnemy && FReverse) ADir = 180;
  const double Rad = ADir * std::numbers::pi / 180.0;
  I->HSpeed = std::cos(Rad) * ASpeed;
  I->VSpeed = -std::sin(Rad) * ASpeed;
  if (std::fabs(I->HSpeed) < 1e-9) I->HSpeed = 0;
  if (std::fabs(I->VSpeed) < 1e-9) I->VSpeed = 0;
  ScaleByTempo(*I);
  return I;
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
  const bool Rev = FReverse;
  switch (I.Kind) {
    case okShip:
      if (Rev) I.XScale = -1;
      I.ImageSpeed = 0.2;
      I.Alarm = 75;
      RaiseEngine(true);
      break;
    case okShipBlink:
      if (Rev) I.XScale = -1;
      I.ImageSpeed = 0.2;
      I.Alarm = 500;
      break;
    case okAst1: InitAsteroid(I, Rev, 2.6, 0.18, FRoomW - 4 - I.X); break;
    case okAst2: InitAsteroid(I, Rev, 2.3, 0.2, 2); break;
    case okAst3: InitAsteroid(I, Rev, 2.2, 0.2, 1); break;
    case okAst4: InitAsteroid(I, Rev, 2.5, 0.1, 1); break;
    case okDebris: break;
    case okPill:
      if (CountAlive(okBubble) > 0) {
        I.Dead = true;
        break;
      }
      InitAsteroid(I, Rev, 3, 0.13, 1);
      break;
    case okBubble:
      if (Rev) {
        I.XScale = -1;
        I.X -= 8;
      } else {
        I.X += 3;
      }
      I.ImageSpeed = 0.1;
      I.Alarm = 75;
      break;
    case okEnemy:
      if (Rev) {
        I.X = FRoomW - 1;
        I.XScale = -1;
      }
      I.ImageSpeed = 0.15;
      RaiseSound(TGameSound::gsEnemy1);
      RaiseSound(TGameSound::gsEnemy2);
      break;
    case okOncoming:
      RaiseSound(TGameSound::gsOncoming);
      InitAsteroid(I, Rev, 5, 0.1, 1);
      I.VSpeed = RandomReal(25) / 100 - 0.125;
      break;
    case okExplosion:
      ShipLossPenalty();
      I.ImageSpeed = 0.4;
      break;
    case okEnemyExplosion:
      RaiseSound(TGameSound::gsExplosion);
      I.ImageSpeed = 0.4;
      break;
    case okStar1: case okStar2: case okStar3: case okStar4:
      if (Rev) I.X = FRoomW - 6 - I.X;
      I.HSpeed = Rev ? 1.5 : -1.5;
      I.ImageSpeed = 0.1;
      break;
    case okCrystal:
      I.HSpeed = Rev ? -1.3 : 1.3;
      I.ImageSpeed = 0.25;
      RaiseSound(TGameSound::gsCrystal);
      break;
    case okHunter:
      I.HSpeed = Rev ? 1 : -1;
      I.ImageSpeed = 0.18;
      I.BaseY = I.Y;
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
  AddChecked(FScore, -300);
  AddChecked(FExploded, 1);
  if (FScore < 0) FScore = 0;
}

void TGame::SpawnList(std::span<const TPlacement> ATable) {
  for (const TPlacement& P : ATable) CreateInst(P.Kind, P.X * FK, P.Y);
}

void TGame::KillAllOfKind(TObjKind AKind) {
  for (auto& I : FInst)
    if (I->Kind == AKind) I->Dead = true;
}

int TGame::CountAlive(TObjKind AKind) const {
  return static_cast<int>(std::count_if(
      FInst.begin(), FInst.end(),
      [AKind](const auto& I) { return I->Kind == AKind && !I->Dead; }));
}

TInst* TGame::FindShip() const {
  for (const auto& I : FInst)
    if ((I->Kind == okShip || I->Kind == okShipBlink) && !I->Dead)
      return I.get();
  return nullptr;
}

double TGame::HomeX() const { return (FReverse ? 400 : 640) * FK; }

double TGame::TableX(double AX) const {
  return AX <= BaseRoomWidth / 2 ? AX : FRoomW - BaseRoomWidth + AX;
}

std::int32_t TGame::PlayedSeconds() const {
  return static_cast<std::int32_t>(std::min<std::int64_t>(FSteps / StepsPerSecond, INT32_MAX));
}

double TGame::HudOffset() const { return FReverse ? 600 * FK : 0; }

const TInstArray& TGame::DrawOrder() {
  FDraw.resize(FInst.size());
  std::size_t Placed = 0;
  for (const auto& Owned : FInst) {
    TInst* I = Owned.get();
    if (I->Dead) continue;
    std::size_t Gap = Placed;
    while (Gap > 0) {
      const TInst* Before = FDraw[Gap - 1];
      const bool Behind = Before->Depth < I->Depth ||
                          (Before->Depth == I->Depth && Before->Serial > I->Serial);
      if (!Behind) break;
      FDraw[Gap] = FDraw[Gap - 1];
      --Gap;
    }
    FDraw[Gap] = I;
    ++Placed;
  }
  FDraw.resize(Placed);
  return FDraw;
}

bool TGame::BBox(const TInst& I, double& L, double& T, double& R,
                 double& B) const {
  const TSpriteDef& S = SpriteDef(I.Sprite);
  if (I.XScale >= 0) {
    L = I.X + (S.BL - S.XO);
    R = I.X + (S.BR + 1 - S.XO);
  } else {
    L = I.X - (S.BR + 1 - S.XO);
    R = I.X - (S.BL - S.XO);
  }
  T = I.Y + (S.BT - S.YO);
  B = I.Y + (S.BB + 1 - S.YO);
  return true;
}

bool TGame::IsOutside(const TInst& I) const {
  double L, T, R, B;
  BBox(I, L, T, R, B);
  return R < 0 || L > FRoomW || B < 0 || T > RoomHeight;
}

}  // namespace kometora
