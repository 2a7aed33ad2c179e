// The data stores: appending a run must not slow down as a protocol grows,
// and listing players and loading a player's options grow with the player
// file no more than linearly.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "protocol/UProtocol.h"
#include "settings/USettings.h"
#include "players/UUserManager.h"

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
  entry.Figures.Score = 1234;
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

// A player file of state.range(0) players with all their options.
std::string PlayerFolder(std::int64_t APlayers) {
  const std::string folder = TempFolder();
  std::ofstream ini(folder + "users.ini");
  ini << "[Programm]\nLastUser=Spieler 199\nLautsprecher=normal\n";
  for (std::int64_t p = 0; p < APlayers; ++p)
    ini << "[Spieler " << p << "]\nTotalSolvedCount=0\nSound=1\nMotor=1\nBreitbild=1\n"
        << "Minuten=15\nTempo=85\nWandern=2\nSchraeg=1\nNotfall=0\nStereo=1\nUfo=1\n"
        << "Seite=links\nSpiele=" << p << "\n";
  return folder;
}

// The welcome dialog's list; the 10,000 row should cost about 50 times the
// 200 row (the file is 50 times larger).
void BM_ListPlayers(benchmark::State& state) {
  const std::string folder = PlayerFolder(state.range(0));
  const TUserManager users(folder);
  for (auto _ : state) benchmark::DoNotOptimize(users.GetUsers());
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ListPlayers)->Arg(200)->Arg(10000)->Unit(benchmark::kMillisecond);

// The options of a player in the middle of the file.
void BM_LoadPlayerOptions(benchmark::State& state) {
  const std::string folder = PlayerFolder(state.range(0));
  const TUserManager users(folder);
  const std::string player = "Spieler " + std::to_string(state.range(0) / 2);
  for (auto _ : state) benchmark::DoNotOptimize(LoadPlayerOptions(users, player));
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadPlayerOptions)->Arg(200)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
