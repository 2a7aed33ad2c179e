// A run's life: starting it for one side, its game and the screen it shows,
// pausing, the foreground, the questions around it, finishing or aborting
// it, and handing every run to the protocol exactly once (also when the run
// is destroyed while still going on).
//
// Free of Qt: the window hands in what a run needs of it (drawing a frame,
// the mouse pointer, the held keys, the sound player) as hooks, and the main
// loop steps the run through Step.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/UGame.h"
#include "mainwindow/UScreenKind.h"
#include "protocol/UProtocol.h"
#include "settings/USettings.h"

namespace kometora {

class TAssets;
class TMainLoop;
class TSoundPlayer;
class TUserManager;

// What a run takes from the window around it. Every hook must be set.
struct TRunHooks {
  std::function<bool()> IsActive;     // the program is in the foreground
  std::function<bool()> IsAsking;     // a question is open
  std::function<void()> OnFrame;      // draws a frame before it returns
  std::function<void(TGame&)> OnSampleInput;  // held keys into the game
  std::function<void(bool AShown)> OnPointer;
  // A run reached neither the protocol nor its pending file.
  std::function<void(const std::string& AProtocolFile)> OnUnstoredRun;
  // A run waits on this PC for the data folder, which is away.
  std::function<void()> OnKeptRun;
  std::function<TSoundPlayer&()> SoundPlayer;  // made ready first
};

class TRun {
 public:
  // ALoop, AUsers and AAssets must outlive the run.
  TRun(TRunHooks AHooks, TMainLoop& ALoop, TUserManager& AUsers,
       const TAssets& AAssets);
  // A run still going on reaches the protocol as not completed.
  ~TRun();
  TRun(const TRun&) = delete;
  TRun& operator=(const TRun&) = delete;

  // For the main loop: whether steps are due, and one step.
  bool IsLive() const;
  bool Step();

  void AppActivate();
  void AppDeactivate();

  // A run for one side (AReverse: "Neglect rechts") in a room ARoomW wide,
  // with the player's options AOpt.
  void StartRun(bool AReverse, std::int32_t ARoomW, const TPlayerOptions& AOpt);
  void AbortRun();
  void ShowStartScreen();
  void TogglePause();
  void FireWeapon();   // during a run that is not paused
  void FastForward();  // the same

  // Around a question the window asks: the engine holds while it is open.
  // AEndRun: the run is aborted; otherwise it goes on where it stood.
  void QuestionOpened();
  void QuestionAnswered(bool AEndRun);

  TScreenKind Screen() const { return FScreen; }
  bool Paused() const { return FPaused; }
  bool ProtocolPending() const { return FProtocolPending; }
  const TGame* Game() const { return FGame.get(); }

 private:
  void QuestionDeclined();
  void ProtocolRun(bool ACompleted);
  void StoreKeptRuns();
  void FinishRun();
  void CountRun();
  void GameSound(TGameSound ASound);
  void GameEngine(bool AOn);
  TSoundPlayer& Audio() const;

  TRunHooks FHooks;
  TMainLoop& FLoop;
  TUserManager& FUsers;
  const TAssets& FAssets;

  TScreenKind FScreen = TScreenKind::scStart;
  bool FPaused = false;
  std::unique_ptr<TGame> FGame;
  TPlayerOptions FOpt;     // the options the run was started with
  std::chrono::system_clock::time_point FGameStarted;
  bool FProtocolPending = false;
  // Runs stored nowhere (another copy held the folder's lock too long, the
  // disk was full): tried again before the next run is stored and when the
  // window goes, so that a passing failure loses no run.
  std::vector<TProtocolEntry> FUnstored;
};

}  // namespace kometora
