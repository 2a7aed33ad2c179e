// The life of a run in real time: fixed steps of 12.5 ms taken from the
// window's monotonic clock, starting, finishing, pausing and aborting runs,
// the foreground, and handing every run to the protocol exactly once.
//
// Free of Qt: the window hands in its clock and what a run needs of it
// (drawing a frame, the mouse pointer, the held keys, the sound player)
// as hooks, so a test drives the loop step by step without a window.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "UGame.h"
#include "USettings.h"

namespace kometora {

class TAssets;
class TSoundPlayer;
class TUserManager;

enum class TScreenKind { scStart, scGame, scEnd };

// What a run takes from the window around it. Every hook must be set.
struct TRunHooks {
  std::function<double()> Clock;      // ms, monotonic
  std::function<bool()> IsActive;     // the program is in the foreground
  std::function<bool()> IsAsking;     // a question is open
  std::function<void()> OnFrame;      // draws a frame before it returns
  std::function<void(int AMs)> OnIdleSleep;
  std::function<void(TGame&)> OnSampleInput;  // held keys into the game
  std::function<void(bool AShown)> OnPointer;
  // A run reached neither the protocol nor its pending file.
  std::function<void(const std::string& AProtocolFile)> OnUnstoredRun;
  std::function<TSoundPlayer&()> SoundPlayer;  // made ready first
};

class TRunController {
 public:
  // AUsers and AAssets must outlive the controller.
  TRunController(TRunHooks AHooks, TUserManager& AUsers,
                 const TAssets& AAssets);
  ~TRunController();
  TRunController(const TRunController&) = delete;
  TRunController& operator=(const TRunController&) = delete;

  // The frame loop, called whenever the event queue has run empty. ADone
  // false: call again without waiting for an event.
  void AppIdle(bool& ADone);
  void AppActivate();
  void AppDeactivate();

  // A run for one side (AReverse: "Neglect rechts") in a room ARoomW wide,
  // with the player's options AOpt.
  void StartRun(bool AReverse, std::int32_t ARoomW, const TPlayerOptions& AOpt);
  void AbortRun();
  // Hands a run still going on to the protocol as not completed.
  void ProtocolRun(bool ACompleted);
  void ShowStartScreen();
  void TogglePause();
  void FireWeapon();   // during a run that is not paused
  void FastForward();  // the same

  // Around a question the window asks: the engine holds while it is open,
  // and a declined one lets the run go on where it stood.
  void QuestionOpened();
  void QuestionDeclined();

  TScreenKind Screen() const { return FScreen; }
  bool Paused() const { return FPaused; }
  bool ProtocolPending() const { return FProtocolPending; }
  double Acc() const { return FAcc; }
  const TGame* Game() const { return FGame.get(); }

 private:
  double NowMs() const;
  bool RunIsLive() const;
  void TakeSteps();
  void FinishRun();
  void CountRun();
  void GameSound(TGameSound ASound);
  void GameEngine(bool AOn);
  TSoundPlayer& Audio() const;

  TRunHooks FHooks;
  TUserManager& FUsers;
  const TAssets& FAssets;

  TScreenKind FScreen = TScreenKind::scStart;
  bool FPaused = false;
  double FLastTick = 0;    // ms
  double FLastRender = 0;  // ms
  double FAcc = 0;         // ms of simulated time not yet stepped
  std::unique_ptr<TGame> FGame;
  TPlayerOptions FOpt;     // the options the run was started with
  std::chrono::system_clock::time_point FGameStarted;
  bool FProtocolPending = false;
};

}  // namespace kometora
