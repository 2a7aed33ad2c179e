// The data stores: appending a run must not slow down as a protocol grows,
// and loading a player's options reads the player file ten times.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "UProtocol.h"
#include "USettings.h"
#include "UUserManager.h"

namespace {

using namespace kometora;

std::string TempFolder() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "kometora-bench-XXXXXX").string();
  return std::string(::mkdtemp(pattern.data())) + "/";
}

TProtocolEntry SomeRun() {
  TProtocolEntry entry;
  entry.Player = "Anna";
  entry.Started = std::chrono::system_clock::now();
  entry.Minutes = 10;
  entry.PlayedSec = 600;
  entry.Completed = true;
  entry.Score = 1234;
  return entry;
}

// One append to a protocol of state.range(0) lines; the file is cut back to
// that size between appends, outside the timing.
void BM_WriteProtocol(benchmark::State& state) {
  const std::string folder = TempFolder();
  const std::string file = folder + "Protokolle/Anna.csv";
  const TProtocolEntry run = SomeRun();
  WriteProtocolFile(run, file);  // folder, mark and header
  {
    std::ofstream protocol(file, std::ios::binary | std::ios::app);
    for (std::int64_t i = 1; i < state.range(0); ++i) protocol << ProtocolLine(run);
  }
  const auto size = std::filesystem::file_size(file);
  for (auto _ : state) {
    WriteProtocolFile(run, file);
    state.PauseTiming();
    std::filesystem::resize_file(file, size);
    state.ResumeTiming();
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WriteProtocol)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_LoadPlayerOptions(benchmark::State& state) {
  const std::string folder = TempFolder();
  {
    // 200 players with all their options, written in one go.
    std::ofstream ini(folder + "users.ini");
    ini << "[Programm]\nLastUser=Spieler 199\nLautsprecher=normal\n";
    for (int p = 0; p < 200; ++p)
      ini << "[Spieler " << p << "]\nTotalSolvedCount=0\nSound=1\nMotor=1\nBreitbild=1\n"
          << "Minuten=15\nTempo=85\nWandern=2\nSchraeg=1\nNotfall=0\nStereo=1\nUfo=1\n"
          << "Seite=links\nSpiele=" << p << "\n";
  }
  TUserManager users(folder);
  for (auto _ : state) benchmark::DoNotOptimize(LoadPlayerOptions(users, "Spieler 199"));
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadPlayerOptions)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
