// The game simulation: a room of instances advanced in fixed steps of 1/80 s.
// Knows nothing of windows, drawing, sound devices or files.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "game/report/UGameSound.h"
#include "game/UGameTables.h"
#include "game/report/URunFigures.h"

namespace kometora {

enum class TObjKind {
  okShip, okShipBlink, okAst1, okAst2, okAst3, okAst4, okDebris, okPill,
  okBubble, okEnemy, okOncoming, okExplosion, okEnemyExplosion, okStar1,
  okStar2, okStar3, okStar4, okCrystal, okHunter, okShot, okZap
};
constexpr int ObjKindCount = 21;

// The four asteroid sizes, which share their rules.
constexpr bool IsAsteroid(TObjKind AKind) {
  return AKind == TObjKind::okAst1 || AKind == TObjKind::okAst2 ||
         AKind == TObjKind::okAst3 || AKind == TObjKind::okAst4;
}

// Points for an asteroid avoided or blasted, by size.
constexpr std::int32_t AsteroidPoints(TObjKind AKind) {
  return AKind == TObjKind::okAst3 ? 15 : AKind == TObjKind::okAst4 ? 20 : 10;
}

enum class TDriftMode { dmNone, dmHalf, dmNormal, dmFar };
enum class TGameRoom { grGame, grEnd };

using TGameSoundEvent = std::function<void(TGameSound)>;
using TGameEngineEvent = std::function<void(bool AOn)>;

// Per object kind: the sprite it is created with and its draw depth
// (larger is further back).
extern const std::array<TSpriteId, ObjKindCount> KindSprite;
extern const std::array<int, ObjKindCount> KindDepth;

inline TSpriteId KindSpriteOf(TObjKind AKind) {
  return KindSprite[static_cast<std::size_t>(AKind)];
}
inline int KindDepthOf(TObjKind AKind) {
  return KindDepth[static_cast<std::size_t>(AKind)];
}

// One game object. Positions are room units, speeds units per step.
struct TInst {
  TObjKind Kind = TObjKind::okShip;
  TSpriteId Sprite = TSpriteId::spShip;
  double X = 0, Y = 0;
  double PrevX = 0, PrevY = 0;  // position at the start of the latest step
  double HSpeed = 0, VSpeed = 0;
  double ImageIndex = 0;        // frames
  double ImageSpeed = 0;        // frames per step
  std::int32_t XScale = 0;      // 1, or -1 for mirrored
  int Depth = 0;
  int Alarm = 0;                // steps until the alarm action; -1 off
  bool Dead = false;
  bool Outside = false;
  int Serial = 0;
  int Age = 0;                  // steps
  int Timer = 0;                // steps; bubble pop countdown, UFO shot timer
  double BaseY = 0;             // the UFO's centre line

  // The animation frame to draw, always in [0, Frames) (0 without frames).
  int Frame() const;
};

// How a broken asteroid scatters: four pieces of debris.
struct TDebrisPiece {
  double Speed;  // units per step
  double Dir;    // degrees, counter-clockwise from the right
};
using TDebrisSpread = std::array<TDebrisPiece, 4>;

using TInstArray = std::vector<TInst*>;
using TConstInstArray = std::vector<const TInst*>;
using TInstList = std::vector<std::unique_ptr<TInst>>;

struct TPlacement {
  TObjKind Kind;
  int X, Y;  // design coordinates
};

// Timeline heights below 0 name a band in which each spawn picks its height
// at random.
constexpr int BandFull = -1;    // 50 to 730 room units
constexpr int BandWide = -2;    // 100 to 700
constexpr int BandCentre = -3;  // 200 to 500

struct TTimelineEntry {
  std::int32_t Pos;  // timeline units
  TObjKind Kind;
  int X;             // design X, placed with TableX
  int Y;             // design Y, or a band
  int MinScore;      // 0 = always, else only while the score is above it
};

constexpr int TimelineCount = 214;
extern const std::array<TPlacement, 43> StartStars;
extern const std::array<TPlacement, 56> EndStars;
extern const std::array<TTimelineEntry, TimelineCount> Timeline;

class TGame {
 public:
  TGame(std::int32_t ARoomW, bool AReverse, std::int32_t AMinutes);
  ~TGame();
  TGame(const TGame&) = delete;
  TGame& operator=(const TGame&) = delete;

  void Configure(double ATempo, TDriftMode ADrift, bool ADiagonal,
                 bool AEmergency, bool AHunter);
  void SetMask(TSpriteId ASprite, int AFrame, const TByteArr& AAlpha);
  void Start();
  void Step();
  bool FireWeapon();
  void FastForward(std::int32_t ASeconds);

  // Live instances, furthest back first. Valid until the next DrawOrder or Step.
  const TInstArray& DrawOrder();
  // The same into AOrder, for readers that must not change the game (drawing).
  void DrawOrder(TConstInstArray& AOrder) const;
  bool BBox(const TInst& I, double& L, double& T, double& R, double& B) const;
  bool IsOutside(const TInst& I) const;
  bool Collide(const TInst& A, const TInst& B) const;
  std::int32_t PlayedSeconds() const;
  double HudOffset() const;

  // Movement keys held, set by the caller before each step.
  bool KeyUp = false;    // up arrow
  bool KeyUp2 = false;   // A
  bool KeyDown = false;  // down arrow
  bool KeyDown2 = false; // Y

  std::int32_t RoomW() const { return FRoomW; }
  double K() const { return FK; }
  bool Reverse() const { return FReverse; }
  std::int32_t Minutes() const { return FMinutes; }
  TGameRoom Room() const { return FRoom; }
  const TRunFigures& Figures() const { return FFigures; }
  std::int32_t Zeit() const { return FZeit; }
  bool Finished() const { return FFinished; }
  std::int64_t Steps() const { return FSteps; }
  bool WeaponReady() const { return FWeapon; }
  std::int32_t BlastStep() const { return FBlastStep; }
  double BlastX() const { return FBlastX; }
  double BlastY() const { return FBlastY; }
  bool Emergency() const { return FEmergency; }
  std::int32_t UfoZaps() const { return FUfoZaps; }
  double TimelinePos() const { return FTLPos; }
  double TimelineSpeed() const { return FTLSpeed; }
  const TInstList& Instances() const { return FInst; }

  const TGameSoundEvent& OnSound() const { return FOnSound; }
  void SetOnSound(TGameSoundEvent AValue) { FOnSound = std::move(AValue); }
  const TGameEngineEvent& OnEngine() const { return FOnEngine; }
  void SetOnEngine(TGameEngineEvent AValue) { FOnEngine = std::move(AValue); }

 private:
  friend struct TGameProbe;  // white-box access for the unit tests

  // world (UGame.cpp)
  void RaiseSound(TGameSound S);
  void RaiseEngine(bool AOn);
  TInst* CreateInst(TObjKind AKind, double AX, double AY);
  TInst* CreateInstDir(TObjKind AKind, double AX, double AY, double ASpeed,
                       double ADir);
  void ScaleByTempo(TInst& I) const;
  void InitInstance(TInst& I);
  void ShipLossPenalty();
  void SpawnList(std::span<const TPlacement> ATable);
  void KillAllOfKind(TObjKind AKind);
  int CountAlive(TObjKind AKind) const;
  TInst* FindShip() const;
  double HomeX() const;
  double TableX(double AX) const;
  void DestroyAll();

  // step and timeline (UGameStep.cpp)
  void UpdatePrevious();
  void AdvanceBlast();
  bool AdvanceClock();
  void RunAlarms();
  void RunControls();
  void MoveControlled(TInst& I) const;
  void RunHunters();
  void MoveAll();
  void LeaveAndWrap();
  bool WrapStar(TInst& I);
  void Animate();
  void AdvanceTimeline();
  void SpawnEntry(const TTimelineEntry& E);
  double DiagonalChance() const;
  void MakeDiagonal(TInst& I);
  void SecondTick();
  void ScheduleCrystal();
  void ScheduleHunter();
  double DriftTargetX() const;
  void DriftStep(TInst& I);
  void AlarmFired(TInst& I);
  void AnimationEnd(TInst& I);
  void LeftRoom(TInst& I);
  void EnterEndRoom();
  void RemoveDead();

  // collision (UGameCollision.cpp)
  // The coverage mask of the instance's frame; null where its whole box
  // counts (rectangle sprites, masks not set).
  const std::uint8_t* MaskOf(const TInst& I) const;
  static bool CanCollide(TObjKind AKind, TObjKind BKind);

  // rules (UGameRules.cpp)
  void HandleCollisions();
  void HandleHit(TInst& A, TInst& B);
  void TakeCrystal(TInst& ACrystal);
  void ShipTouches(TInst& AShip, TInst& B);
  void AsteroidTouches(TInst& A, TInst& B);
  void EnemyTouches(TInst& A, const TInst& B);
  void OncomingTouches(TInst& A, const TInst& B);
  void HunterTouches(TInst& A, TInst& B);
  void ShipLost(TInst& AShip, const TInst& B);
  void HunterThink(TInst& I);
  void SpawnDebris(const TInst& I, const TDebrisSpread& ASpread);
  void BubbleHit();
  void PlaceBlinkingShip(TInst& AExplosion);
  void ShipReturns(TInst& ABlink);

  TInstList FInst;
  TInstArray FDraw;
  TInstArray FCopy;  // scratch: the list as a phase found it (phases never nest)
  TInstArray FHits;  // scratch: the copy the collision phase gathers from
  std::vector<std::pair<TInst*, TInst*>> FPairs;  // touching pairs of a step
  std::array<std::vector<TByteArr>, SpriteCount> FMasks;
  std::int32_t FRoomW = BaseRoomWidth;
  double FK = 1.0;
  bool FReverse = false;
  std::int32_t FMinutes = 10;
  TGameRoom FRoom = TGameRoom::grGame;
  std::int32_t FSerial = 0;
  std::int64_t FSteps = 0;
  std::int32_t FSecCount = 0;
  double FTLPos = 0;
  double FTLSpeed = 0;
  bool FTLRunning = false;
  bool FRoomSwitched = false;
  TRunFigures FFigures;
  std::int32_t FZeit = 0;
  bool FFinished = false;
  double FTempo = 1.0;
  TDriftMode FDrift = TDriftMode::dmNormal;
  bool FDiagonal = false;
  bool FEmergency = false;
  bool FWeapon = false;
  std::int32_t FNextCrystal = 0;
  bool FHunter = true;
  std::int32_t FNextHunter = 0;
  std::int32_t FUfoZaps = 0;
  bool FMute = false;
  bool FInvulnerable = false;
  std::int32_t FBlastStep = -1;  // steps since the weapon fired, -1 none
  double FBlastX = 0, FBlastY = 0;
  TGameSoundEvent FOnSound;
  TGameEngineEvent FOnEngine;
};

// Uniform in [0, x) from the program's one generator.
double RandomReal(double x);
// Seeds the one generator: the program from the clock, tests with a constant.
void RandomSeed(std::uint64_t ASeed);

}  // namespace kometora
