/*
 * Drives a run in real time. AppIdle turns the hooked monotonic clock into FAcc, a store of
 * simulated milliseconds; TakeSteps spends it in fixed steps of StepMs, and FinishRun closes the
 * run once the game reaches its end room. StartRun builds and configures the game, routes its
 * sound and engine callbacks to the sound player, and sets FProtocolPending. ProtocolRun clears
 * that flag before it writes, so a run ended by FinishRun and then by AbortRun is written only
 * once. Pausing, open questions and losing the foreground stop the steps through RunIsLive, and
 * each way back resets FLastTick so the time away is never stepped.
 */
#include "URunController.h"

#include <limits>
#include <utility>

#include "UAssets.h"
#include "UNumberText.h"
#include "UProtocol.h"
#include "USound.h"
#include "UUserManager.h"

namespace kometora {
namespace {

// These bound the catch-up after a stall: one call counts at most 250 ms of real time and runs at
// most 20 steps, however far the clock jumped.
constexpr int StepBudget = 20;         // steps per call at most
constexpr double ElapsedCapMs = 250;   // real time taken per call at most
constexpr double FrameIntervalMs = 8;  // between frames when nothing stepped
constexpr int IdleSleepMs = 1;         // when neither a step nor a frame was due
constexpr std::int32_t FastForwardSec = 60;

}  // namespace

TRunController::TRunController(TRunHooks AHooks, TUserManager& AUsers,
                               const TAssets& AAssets)
    : FHooks(std::move(AHooks)), FUsers(AUsers), FAssets(AAssets) {}

TRunController::~TRunController() = default;

double TRunController::NowMs() const { return FHooks.Clock(); }

TSoundPlayer& TRunController::Audio() const { return FHooks.SoundPlayer(); }

bool TRunController::RunIsLive() const {
  // Steps are due only with no question open, a game present, a screen other than the start
  // screen, no pause on the game screen, and the program in the foreground. The end screen keeps
  // stepping its game.
  return !FHooks.IsAsking() && FGame != nullptr &&
         FScreen != TScreenKind::scStart &&
         !(FScreen == TScreenKind::scGame && FPaused) && FHooks.IsActive();
}

void TRunController::AppIdle(bool& ADone) {
  // True tells the caller to wait for the next event; only a live run reaches the end of this
  // method, where it is set false so the caller calls again at once.
  ADone = true;
  const double now = NowMs();
  if (!RunIsLive()) {
    FLastTick = now;  // time that was not live is never made up
    return;
  }
  double dt = now - FLastTick;
  FLastTick = now;
  // A 400 ms stall adds only 250 ms, and a clock that went backwards adds nothing.
  if (dt > ElapsedCapMs) dt = ElapsedCapMs;
  if (dt < 0) dt = 0;
  FAcc += dt;
  // This is taken before TakeSteps spends FAcc. A frame is drawn whenever at least one step was
  // due, and otherwise only once FrameIntervalMs has passed since the last frame.
  const bool stepped = FAcc >= StepMs;
  TakeSteps();
  if (stepped || now - FLastRender >= FrameIntervalMs) {
    FHooks.OnFrame();
    // The clock is read again after drawing because OnFrame draws before it returns, so the
    // frame's own time counts toward the next interval.
    FLastRender = NowMs();
  } else {
    FHooks.OnIdleSleep(IdleSleepMs);
  }
  ADone = false;
}

void TRunController::TakeSteps() {
  int n = 0;
  // The loop ends when the stored time runs short, the budget of 20 steps is spent, or there is no
  // game. After FinishRun the screen is scEnd, so input sampling and the end check stop while the
  // game goes on stepping.
  while (FAcc >= StepMs && n < StepBudget && FGame) {
    if (FScreen == TScreenKind::scGame) FHooks.OnSampleInput(*FGame);
    FGame->Step();
    FAcc -= StepMs;
    ++n;
    if (FScreen == TScreenKind::scGame && FGame->Room() == TGameRoom::grEnd)
      FinishRun();
  }
  // At most one step's worth is kept, so the next call starts without a backlog. Remainders below
  // StepMs carry over unchanged.
  if (FAcc > StepMs) FAcc = StepMs;  // beyond the budget: dropped for good
}

void TRunController::StartRun(bool AReverse, std::int32_t ARoomW,
                              const TPlayerOptions& AOpt) {
  FGame.reset();
  FOpt = AOpt;
  FGame = std::make_unique<TGame>(ARoomW, AReverse, FOpt.Minutes);
  FGame->Configure(FOpt.Tempo / 100.0, static_cast<TDriftMode>(FOpt.Drift),
                   FOpt.Diagonal, FOpt.Emergency, FOpt.Hunter);
  FAssets.ApplyMasks(*FGame);
  // The second argument is true when exactly one of "left side" (not AReverse) and swapped
  // speakers holds. For example, a right-side run with swapped speakers gives true.
  Audio().SetStereo(FOpt.Stereo, (!AReverse) != SpeakersSwapped(FUsers));
  FPaused = false;
  FGame->SetOnSound([this](TGameSound S) { GameSound(S); });
  FGame->SetOnEngine([this](bool AOn) { GameEngine(AOn); });
  // The wall-clock start is kept for the protocol entry; stepping uses the monotonic clock
  // instead.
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
  // The store is emptied and the tick reset, so the time spent building the run is not stepped.
  FAcc = 0;
  FLastTick = NowMs();
  FHooks.OnFrame();
}

void TRunController::FinishRun() {
  ProtocolRun(true);
  CountRun();
  FScreen = TScreenKind::scEnd;
  FHooks.OnPointer(true);
}

// The player's number of completed runs.
void TRunController::CountRun() {
  try {
    const std::string& player = FUsers.CurrentUser();
    std::int32_t games = StrToIntDef(FUsers.GetUserString(player, GamesKey, "0"), 0);
    // The count stops at the int32 maximum instead of overflowing. A player with no entry yet
    // reads "0" and goes to 1.
    if (games < std::numeric_limits<std::int32_t>::max()) ++games;
    FUsers.SetUserString(GamesKey, std::to_string(games));
  } catch (const EUserStoreError&) {
    // the count is informative; the run itself is in the protocol
  }
}

void TRunController::AbortRun() {
  // Only a run still owed to the protocol is written here, as not completed. A run already written
  // by FinishRun has the flag cleared.
  if (FProtocolPending) ProtocolRun(false);
  ShowStartScreen();
}

void TRunController::ShowStartScreen() {
  FScreen = TScreenKind::scStart;
  // Without a game RunIsLive is false, so the loop stops stepping.
  FGame.reset();
  Audio().StopEngine();
  Audio().StopAll();
  FHooks.OnPointer(true);
  FHooks.OnFrame();
}

void TRunController::ProtocolRun(bool ACompleted) {
  if (!FProtocolPending || !FGame) return;
  // Clearing the flag first means a later AbortRun or FinishRun never writes the same run a second
  // time.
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
  // A run counts as wide only when its room is wider than BaseRoomWidth.
  e.Wide = g.RoomW() > BaseRoomWidth;
  e.Tempo = FOpt.Tempo;
  e.Drift = FOpt.Drift;
  e.Diagonal = FOpt.Diagonal;
  e.Stereo = FOpt.Stereo;
  // On failure the window gets the player's protocol file name; the entry itself is not kept here.
  if (!WriteProtocol(e)) FHooks.OnUnstoredRun(ProtocolFile(e.Player));
}

void TRunController::QuestionOpened() {
  // Only the engine sound is paused here. The steps stop because RunIsLive checks IsAsking.
  if (FScreen == TScreenKind::scGame) Audio().PauseEngine();
}

void TRunController::QuestionDeclined() {
  if (FScreen != TScreenKind::scGame) return;
  FHooks.OnPointer(false);
  // The engine comes back only if the run was not paused before the question.
  if (!FPaused) Audio().ResumeEngine();
  FLastTick = NowMs();
}

void TRunController::TogglePause() {
  if (FScreen != TScreenKind::scGame) return;
  FPaused = !FPaused;
  if (FPaused) {
    Audio().PauseEngine();
  } else {
    Audio().ResumeEngine();
    FLastTick = NowMs();
  }
  FHooks.OnFrame();
}

void TRunController::AppActivate() {
  FLastTick = NowMs();
  // The engine resumes only when nothing else holds it: no question is open and the run is not
  // paused.
  if (FScreen == TScreenKind::scGame && !FHooks.IsAsking() && !FPaused)
    Audio().ResumeEngine();
}

void TRunController::AppDeactivate() {
  if (FScreen == TScreenKind::scGame) Audio().PauseEngine();
}

void TRunController::GameSound(TGameSound ASound) { Audio().Play(ASound); }

void TRunController::GameEngine(bool AOn) {
  if (AOn)
    Audio().StartEngine();
  else
    Audio().StopEngine();
}

void TRunController::FireWeapon() {
  if (FScreen == TScreenKind::scGame && !FPaused && FGame) FGame->FireWeapon();
}

void TRunController::FastForward() {
  if (FScreen != TScreenKind::scGame || FPaused || !FGame) return;
  // This jumps FastForwardSec, 60 seconds of game time, at once. If the jump reaches the end room,
  // the run finishes here, because TakeSteps never sees that step.
  FGame->FastForward(FastForwardSec);
  if (FGame->Room() == TGameRoom::grEnd) FinishRun();
  // The store is emptied and the tick reset, so no catch-up steps follow the jump.
  FAcc = 0;
  FLastTick = NowMs();
  FHooks.OnFrame();
}

}  // namespace kometora
