// Speed of the game simulation: single steps over whole runs, the
// fast-forward through the busiest minute, and the costliest collision pair.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

#include "SimRun.h"

namespace kometora {
namespace {

using Clock = std::chrono::steady_clock;

// CPU time of this thread, microseconds: unlike the wall clock it does not
// count the time other processes on the shared machine take from us.
double ThreadCpuUs() {
  timespec T;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &T);
  return static_cast<double>(T.tv_sec) * 1e6 + static_cast<double>(T.tv_nsec) / 1e3;
}

TSimOptions HeavyRun(std::uint64_t ASeed) {
  TSimOptions O;
  O.Minutes = 10;
  O.Seed = ASeed;
  O.Tempo = 1.2;
  O.Diagonal = O.Emergency = O.Hunter = true;
  O.Steering = TSteering::stDodge;
  O.SolidMasks = true;
  return O;
}

std::unique_ptr<TGame> StartedGame(const TSimOptions& O) {
  RandomSeed(O.Seed);
  auto G = std::make_unique<TGame>(O.RoomW, O.Reverse, O.Minutes);
  G->Configure(O.Tempo, O.Drift, O.Diagonal, O.Emergency, O.Hunter);
  ApplySolidMasks(*G);
  G->Start();
  return G;
}

// Every Step of whole 10-minute runs at tempo 120 with everything on, each
// timed on its own (thread CPU time and wall time); the benchmark's time is
// the mean step in CPU time.
void BM_StepWholeRun(benchmark::State& State) {
  double WorstCpu = 0, WorstWall = 0, TotalCpu = 0, TotalWall = 0;
  std::int64_t Steps = 0;
  std::uint64_t Seed = 1;
  std::size_t MaxInst = 0;
  std::vector<double> All;
  for (auto _ : State) {
    const TSimOptions O = HeavyRun(Seed++);
    auto G = StartedGame(O);
    TSteerer Steer(O.Steering);
    double RunCpu = 0;
    std::int64_t RunSteps = 0;
    while (G->Room() == TGameRoom::grGame) {
      Steer.BeforeStep(*G);
      const auto W0 = Clock::now();
      const double C0 = ThreadCpuUs();
      G->Step();
      const double Cpu = ThreadCpuUs() - C0;
      const double Wall = std::chrono::duration<double, std::micro>(Clock::now() - W0).count();
      WorstCpu = std::max(WorstCpu, Cpu);
      WorstWall = std::max(WorstWall, Wall);
      RunCpu += Cpu;
      TotalWall += Wall;
      All.push_back(Cpu);
      ++RunSteps;
      MaxInst = std::max(MaxInst, G->Instances().size());
    }
    TotalCpu += RunCpu;
    Steps += RunSteps;
    State.SetIterationTime(RunCpu / 1e6 / static_cast<double>(RunSteps));
  }
  std::sort(All.begin(), All.end());
  State.counters["mean_step_cpu_us"] = TotalCpu / static_cast<double>(Steps);
  State.counters["p999_step_cpu_us"] = All[All.size() * 999 / 1000];
  State.counters["worst_step_cpu_us"] = WorstCpu;
  State.counters["mean_step_wall_us"] = TotalWall / static_cast<double>(Steps);
  State.counters["worst_step_wall_us"] = WorstWall;
  State.counters["steps"] = static_cast<double>(Steps);
  State.counters["max_instances"] = static_cast<double>(MaxInst);
}
BENCHMARK(BM_StepWholeRun)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);

// CPU time of every step of one whole run, in order.
std::vector<double> StepTimes(const TSimOptions& O) {
  auto G = StartedGame(O);
  TSteerer Steer(O.Steering);
  std::vector<double> Times;
  Times.reserve(60000);
  while (G->Room() == TGameRoom::grGame) {
    Steer.BeforeStep(*G);
    const double C0 = ThreadCpuUs();
    G->Step();
    Times.push_back(ThreadCpuUs() - C0);
  }
  return Times;
}

// The worst single step, free of the noise of a shared machine: every run is
// played three times (the same seed gives the same run), each step keeps
// its fastest of the three timings, and the slowest of those is reported.
void BM_WorstStepReplayed(benchmark::State& State) {
  double Worst = 0;
  std::int64_t WorstAt = 0;
  std::uint64_t Seed = 1;
  for (auto _ : State) {
    const TSimOptions O = HeavyRun(Seed++);
    std::vector<double> Best = StepTimes(O);
    for (int Replay = 0; Replay < 2; ++Replay) {
      const std::vector<double> Again = StepTimes(O);
      for (std::size_t i = 0; i < Best.size() && i < Again.size(); ++i)
        Best[i] = std::min(Best[i], Again[i]);
    }
    const auto It = std::max_element(Best.begin(), Best.end());
    if (*It > Worst) {
      Worst = *It;
      WorstAt = It - Best.begin();
    }
  }
  State.counters["worst_step_cpu_us"] = Worst;
  State.counters["worst_step_index"] = static_cast<double>(WorstAt);
}
BENCHMARK(BM_WorstStepReplayed)->Iterations(5)->Unit(benchmark::kMillisecond);

// The start of the 60 played seconds with the most instances alive.
int BusiestMinuteStart(const TSimOptions& O) {
  std::vector<std::size_t> PerSecond;
  RunSim(O, [&](const TGame& G) {
    const auto S = static_cast<std::size_t>(G.PlayedSeconds());
    if (PerSecond.size() <= S) PerSecond.resize(S + 1, 0);
    PerSecond[S] += G.Instances().size();
  });
  int Best = 0;
  std::size_t BestSum = 0;
  for (std::size_t s = 0; s + 60 < PerSecond.size(); ++s) {
    std::size_t Sum = 0;
    for (std::size_t k = s; k < s + 60; ++k) Sum += PerSecond[k];
    if (Sum > BestSum) {
      BestSum = Sum;
      Best = static_cast<int>(s);
    }
  }
  return Best;
}

void BM_FastForward60Busiest(benchmark::State& State) {
  const TSimOptions O = HeavyRun(3);
  const int From = BusiestMinuteStart(O);
  for (auto _ : State) {
    State.PauseTiming();
    auto G = StartedGame(O);
    TSteerer Steer(O.Steering);
    while (G->PlayedSeconds() < From) {
      Steer.BeforeStep(*G);
      G->Step();
    }
    State.ResumeTiming();
    G->FastForward(60);
    benchmark::DoNotOptimize(G->Figures().Score);
  }
  State.counters["from_second"] = From;
}
BENCHMARK(BM_FastForward60Busiest)->Iterations(10)->Unit(benchmark::kMillisecond);

// Two large asteroids on top of each other. With solid masks the first
// common cell is found near the top; with masks that never meet (one
// covers its left half, the mirrored other the same half, which lands on
// the right) every cell of the 106 x 106 intersection is looked at.
void CollidePair(benchmark::State& State, bool ADisjoint) {
  TGame G(1024, false, 1);
  const TSpriteDef& S = SpriteDef(TSpriteId::spAst1);
  TByteArr Mask(static_cast<std::size_t>(S.W) * S.H, 0);
  for (int r = 0; r < S.H; ++r)
    for (int c = 0; c < S.W; ++c)
      Mask[static_cast<std::size_t>(r) * S.W + c] = ADisjoint ? (c < S.XO) : 1;
  G.SetMask(TSpriteId::spAst1, 0, Mask);
  TInst A, B;
  A.Kind = B.Kind = TObjKind::okAst1;
  A.Sprite = B.Sprite = TSpriteId::spAst1;
  A.X = B.X = 500.25;
  A.Y = B.Y = 300.5;
  A.XScale = 1;
  B.XScale = ADisjoint ? -1 : 1;
  bool Hit = false;
  for (auto _ : State) {
    Hit = G.Collide(A, B);
    benchmark::DoNotOptimize(Hit);
  }
  if (Hit == ADisjoint) State.SkipWithError("unexpected collision result");
}
void BM_CollideAsteroidsOverlapping(benchmark::State& State) { CollidePair(State, false); }
void BM_CollideAsteroidsFullScan(benchmark::State& State) { CollidePair(State, true); }
BENCHMARK(BM_CollideAsteroidsOverlapping);
BENCHMARK(BM_CollideAsteroidsFullScan);

}  // namespace
}  // namespace kometora

BENCHMARK_MAIN();
