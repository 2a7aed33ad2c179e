/*
 * Drives one run of the game. StartRun builds a TGame, wires its sound and engine callbacks to the
 * sound player and switches to the game screen. Step then advances the game each tick until its
 * room reaches the end, and then calls FinishRun. FProtocolPending makes sure each run is written
 * to the protocol only once: when it finishes, is aborted, or when the object is destroyed.
 * Records that could be neither stored nor queued stay in FUnstored, and StoreKeptRuns tries them
 * again.
 */
#include "mainwindow/URun.h"

#include <limits>
#include <utility>

#include "assets/UAssets.h"
#include "mainwindow/UMainLoop.h"
#include "base/UNumberText.h"
#include "protocol/UProtocol.h"
#include "records/UQueueMove.h"
#include "sound/USound.h"
#include "players/UUserManager.h"

namespace kometora {
namespace {

constexpr std::int32_t FastForwardSec = 60;

}  // namespace

TRun::TRun(TRunHooks AHooks, TMainLoop& ALoop, TUserManager& AUsers,
           const TAssets& AAssets)
    : FHooks(std::move(AHooks)), FLoop(ALoop), FUsers(AUsers),
      FAssets(AAssets) {}

// A run still pending when the object goes is recorded as not completed; then the records held in
// memory get one last try.
TRun::~TRun() {
  ProtocolRun(false);
  StoreKeptRuns();
}

TSoundPlayer& TRun::Audio() const { return FHooks.SoundPlayer(); }

// The end screen still counts as live while a game exists, so its room keeps stepping; only the
// start screen, a pause during play, an open question or an inactive window stop it.
bool TRun::IsLive() const {
  return !FHooks.IsAsking() && FGame != nullptr &&
         FScreen != TScreenKind::scStart &&
         !(FScreen == TScreenKind::scGame && FPaused) && FHooks.IsActive();
}

// The end room goes on stepping under the end screen, without the keys.
bool TRun::Step() {
  if (!FGame) return false;
  if (FScreen == TScreenKind::scGame) FHooks.OnSampleInput(*FGame);
  FGame->Step();
  // FinishRun moves the screen to scEnd, so this fires once per run even though the end room keeps
  // stepping.
  if (FScreen == TScreenKind::scGame && FGame->Room() == TGameRoom::grEnd)
    FinishRun();
  return true;
}

void TRun::StartRun(bool AReverse, std::int32_t ARoomW,
                    const TPlayerOptions& AOpt) {
  FGame.reset();
  FOpt = AOpt;
  FGame = std::make_unique<TGame>(ARoomW, AReverse, FOpt.Minutes);
  FAssets.ApplyMasks(*FGame);
  // The second argument is true when exactly one of "not reversed" and "speakers swapped" holds.
  // For example, a reversed run on swapped speakers gives false != true, which is true.
  Audio().SetStereo(FOpt.Stereo, (!AReverse) != SpeakersSwapped(FUsers));
  // Tempo is kept in percent, so 100 becomes a factor of 1.0.
  FGame->Configure(FOpt.Tempo / 100.0, static_cast<TDriftMode>(FOpt.Drift),
                   FOpt.Diagonal, FOpt.Emergency, FOpt.Hunter);
  FPaused = false;
  FGame->SetOnSound([this](TGameSound S) { GameSound(S); });
  FGame->SetOnEngine([this](bool AOn) { GameEngine(AOn); });
  FGameStarted = std::chrono::system_clock::now();
  FProtocolPending = true;
  FScreen = TScreenKind::scGame;
  FGame->Start();
  try {
    FUsers.SetUserString(SideKey, AReverse ? SideRightValue : SideLeftValue);
  } catch (const EUserStoreError&) {
    // the side is only a remembered preference
  }
  FHooks.OnPointer(false);
  FLoop.Restart();
  FHooks.OnFrame();
}

void TRun::FinishRun() {
  // The run is recorded while FGame still exists, because ProtocolRun reads its figures.
  ProtocolRun(true);
  CountRun();
  FScreen = TScreenKind::scEnd;
  FHooks.OnPointer(true);
}

// The player's number of completed runs.
void TRun::CountRun() {
  try {
    const std::string& player = FUsers.CurrentUser();
    // A missing or unreadable count reads as 0, and the count stops at the int32 maximum instead
    // of overflowing.
    std::int32_t games = StrToIntDef(FUsers.GetUserString(player, GamesKey, "0"), 0);
    if (games < std::numeric_limits<std::int32_t>::max()) ++games;
    FUsers.SetUserString(GamesKey, std::to_string(games));
  } catch (const EUserStoreError&) {
    // the count is informative; the run itself is in the protocol
  }
}

void TRun::AbortRun() {
  // After FinishRun nothing is pending, so leaving the end screen writes no second record.
  if (FProtocolPending) ProtocolRun(false);
  ShowStartScreen();
}

void TRun::ShowStartScreen() {
  FScreen = TScreenKind::scStart;
  FGame.reset();
  Audio().StopEngine();
  Audio().StopAll();
  FHooks.OnPointer(true);
  FHooks.OnFrame();
}

void TRun::ProtocolRun(bool ACompleted) {
  if (!FProtocolPending || !FGame) return;
  FProtocolPending = false;  // a failing write is never repeated
  const TGame& g = *FGame;
  TProtocolEntry e;
  e.Player = FUsers.CurrentUser();
  e.Started = FGameStarted;
  e.Reverse = g.Reverse();
  e.Minutes = g.Minutes();
  e.PlayedSec = g.PlayedSeconds();
  e.Completed = ACompleted;
  e.Figures = g.Figures();
  e.Wide = g.RoomW() > BaseRoomWidth;
  e.Tempo = FOpt.Tempo;
  e.Drift = FOpt.Drift;
  e.Diagonal = FOpt.Diagonal;
  e.Stereo = FOpt.Stereo;
  // Records that failed earlier are retried before this one is written.
  StoreKeptRuns();
  const TKept kept =
      StoreRunThroughQueue(TRecordQueue(AccountQueueFolder()), GetDataFolder(), e);
  // A run that is neither stored nor queued is kept in memory, and the hook is told which protocol
  // file it belongs to.
  if (kept == TKept::kpStored) return;
  if (kept == TKept::kpQueued) {
    FHooks.OnKeptRun();
    return;
  }
  FUnstored.push_back(e);
  FHooks.OnUnstoredRun(ProtocolFile(e.Player));
}

// A false answer means the run is in neither file: trying again cannot
// store it twice.
void TRun::StoreKeptRuns() {
  // Entries that WriteProtocol reports as written are dropped; the rest wait for the next call.
  std::erase_if(FUnstored, [](const TProtocolEntry& ARun) { return WriteProtocol(ARun); });
}

void TRun::QuestionOpened() {
  if (FScreen == TScreenKind::scGame) Audio().PauseEngine();
}

void TRun::QuestionAnswered(bool AEndRun) {
  if (AEndRun)
    AbortRun();
  else
    QuestionDeclined();
}

void TRun::QuestionDeclined() {
  if (FScreen != TScreenKind::scGame) return;
  FHooks.OnPointer(false);
  // A pause has already paused the engine itself, so it stays silent until the pause ends.
  if (!FPaused) Audio().ResumeEngine();
  FLoop.Resync();
}

void TRun::TogglePause() {
  if (FScreen != TScreenKind::scGame) return;
  FPaused = !FPaused;
  if (FPaused) {
    Audio().PauseEngine();
  } else {
    Audio().ResumeEngine();
    FLoop.Resync();
  }
  FHooks.OnFrame();
}

void TRun::AppActivate() {
  FLoop.Resync();
  // An open question or a pause each keep the engine paused, so activation alone does not resume
  // it.
  if (FScreen == TScreenKind::scGame && !FHooks.IsAsking() && !FPaused)
    Audio().ResumeEngine();
}

void TRun::AppDeactivate() {
  if (FScreen == TScreenKind::scGame) Audio().PauseEngine();
}

void TRun::GameSound(TGameSound ASound) { Audio().Play(ASound); }

void TRun::GameEngine(bool AOn) {
  if (AOn)
    Audio().StartEngine();
  else
    Audio().StopEngine();
}

void TRun::FireWeapon() {
  if (FScreen == TScreenKind::scGame && !FPaused && FGame) FGame->FireWeapon();
}

void TRun::FastForward() {
  if (FScreen != TScreenKind::scGame || FPaused || !FGame) return;
  FGame->FastForward(FastForwardSec);
  // Skipping ahead can reach the end room, which finishes the run just as Step would.
  if (FGame->Room() == TGameRoom::grEnd) FinishRun();
  FLoop.Restart();
  FHooks.OnFrame();
}

}  // namespace kometora
