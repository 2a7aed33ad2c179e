// The main loop: turns real time into whole game steps and frames. Fixed
// steps of 12.5 ms are taken from the window's monotonic clock; a frame
// follows every batch of steps, or a few milliseconds without one.
//
// Free of Qt and of what it steps: the window hands in the clock, whether
// anything is live, one step, a frame and a short sleep as hooks, so a test
// drives the loop step by step without a window.
#pragma once

#include <functional>

namespace kometora {

// What the loop takes from its surroundings. Every hook must be set.
struct TLoopHooks {
  std::function<double()> Clock;   // ms, monotonic
  std::function<bool()> IsLive;    // steps are due: a run moves on screen
  std::function<bool()> Step;      // one step; false when there is none
  std::function<void()> OnFrame;   // draws a frame before it returns
  std::function<void(int AMs)> OnIdleSleep;
};

class TMainLoop {
 public:
  explicit TMainLoop(TLoopHooks AHooks);

  // Called whenever the event queue has run empty. ADone false: call again
  // without waiting for an event.
  void AppIdle(bool& ADone);
  // Steps start afresh from now: nothing carried over, no time owed.
  void Restart();
  // The time up to now was not live and is not made up.
  void Resync();

  double Acc() const { return FAcc; }

 private:
  double NowMs() const { return FHooks.Clock(); }
  void TakeSteps();

  TLoopHooks FHooks;
  double FLastTick = 0;    // ms
  double FLastRender = 0;  // ms
  double FAcc = 0;         // ms of simulated time not yet stepped
};

}  // namespace kometora
