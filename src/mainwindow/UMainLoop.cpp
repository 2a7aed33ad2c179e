#include "mainwindow/UMainLoop.h"

#include <utility>

#include "game/UGameTables.h"

namespace kometora {
namespace {

constexpr int StepBudget = 20;         // steps per call at most
constexpr double ElapsedCapMs = 250;   // real time taken per call at most
constexpr double FrameIntervalMs = 8;  // between frames when nothing stepped
constexpr int IdleSleepMs = 1;         // when neither a step nor a frame was due

}  // namespace

TMainLoop::TMainLoop(TLoopHooks AHooks) : FHooks(std::move(AHooks)) {}

void TMainLoop::AppIdle(bool& ADone) {
  ADone = true;
  const double now = NowMs();
  if (!FHooks.IsLive()) {
    FLastTick = now;  // time that was not live is never made up
    return;
  }
  double dt = now - FLastTick;
  FLastTick = now;
  if (dt > ElapsedCapMs) dt = ElapsedCapMs;
  if (dt < 0) dt = 0;
  FAcc += dt;
  const bool stepped = FAcc >= StepMs;
  TakeSteps();
  if (stepped || now - FLastRender >= FrameIntervalMs) {
    FHooks.OnFrame();
    FLastRender = NowMs();
  } else {
    FHooks.OnIdleSleep(IdleSleepMs);
  }
  ADone = false;
}

void TMainLoop::TakeSteps() {
  int n = 0;
  while (FAcc >= StepMs && n < StepBudget && FHooks.Step()) {
    FAcc -= StepMs;
    ++n;
  }
  if (FAcc > StepMs) FAcc = StepMs;  // beyond the budget: dropped for good
}

void TMainLoop::Restart() {
  FAcc = 0;
  FLastTick = NowMs();
}

void TMainLoop::Resync() { FLastTick = NowMs(); }

}  // namespace kometora
