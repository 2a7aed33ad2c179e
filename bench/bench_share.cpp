// The data folder on a file share against a local one: storing a run (under
// the lock every PC sees), reading the overview's data of a small ward, and
// a plain append of the same bytes without any lock, each on both folders
// in one run, so that their ratios are what counts. bench_share.py sets up
// the share and hands both folders in:
//   KOMETORA_BENCH_LOCAL, KOMETORA_BENCH_SHARE  folders ending in "/"
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "progress/UOverview.h"
#include "protocol/UProtocol.h"

namespace {

using namespace kometora;

constexpr int WardPlayers = 20;
constexpr int RunsPerPlayer = 100;
constexpr TDateTime Today{2026, 12, 17};

TProtocolEntry SomeRun(const std::string& APlayer) {
  TProtocolEntry entry;
  entry.Player = APlayer;
  entry.Started = std::chrono::system_clock::now();
  entry.Minutes = 10;
  entry.PlayedSec = 600;
  entry.Completed = true;
  entry.Figures.Score = 1234;
  return entry;
}

std::string PlayerName(int AIndex) { return "Patient " + std::to_string(1000 + AIndex); }

// The ward's protocols written in one piece each, as the store would have
// left them after RunsPerPlayer runs.
std::vector<std::string> MakeWard(const std::string& AFolder) {
  std::filesystem::create_directories(AFolder + "Protokolle");
  std::vector<std::string> players;
  for (int p = 0; p < WardPlayers; ++p) {
    players.push_back(PlayerName(p));
    std::ofstream file(AFolder + "Protokolle/" + players.back() + ".csv", std::ios::binary);
    file << "\xEF\xBB\xBF" << ProtocolHeader << "\r\n";
    for (int r = 0; r < RunsPerPlayer; ++r) file << ProtocolLine(SomeRun(players.back()));
  }
  return players;
}

void BM_StoreRun(benchmark::State& state, const std::string& AFolder) {
  const std::string file = AFolder + "Protokolle/Anna.csv";
  const TProtocolEntry run = SomeRun("Anna");
  for (auto _ : state)
    if (!WriteProtocolFile(run, file)) state.SkipWithError("the run was not stored");
}

// The same bytes appended to a file of their own and flushed, without the
// lock, the pending file or the checks around them. Opened as the store
// opens a protocol: smbnetfs fails an open for writing only, and one that
// would create the file, with EIO.
void BM_PlainAppend(benchmark::State& state, const std::string& AFolder) {
  const std::string file = AFolder + "Protokolle/plain.csv";
  const std::string line = ProtocolLine(SomeRun("Anna"));
  std::ofstream(file, std::ios::binary).close();
  for (auto _ : state) {
    const int fd = ::open(file.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
    const bool ok = fd >= 0 && ::write(fd, line.data(), line.size()) ==
                                   static_cast<ssize_t>(line.size()) && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!ok) state.SkipWithError("plain append failed");
  }
}

void BM_ReadOverview(benchmark::State& state, const std::string& AFolder) {
  const std::string ward = AFolder + "Station/";
  const std::vector<std::string> players = MakeWard(ward);
  for (auto _ : state) benchmark::DoNotOptimize(ReadOverview(ward, players, Today));
  state.counters["players"] = WardPlayers;
}

std::string FolderFromEnvironment(const char* AName) {
  const char* value = std::getenv(AName);
  return value == nullptr ? std::string() : std::string(value);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const std::pair<const char*, std::string> places[] = {
      {"local", FolderFromEnvironment("KOMETORA_BENCH_LOCAL")},
      {"share", FolderFromEnvironment("KOMETORA_BENCH_SHARE")}};
  for (const auto& [name, folder] : places) {
    if (folder.empty()) {
      std::fprintf(stderr, "run through bench_share (bench_share.py): no %s folder\n", name);
      return 2;
    }
    const std::string suffix = std::string("/") + name;
    benchmark::RegisterBenchmark(("BM_StoreRun" + suffix).c_str(), BM_StoreRun, folder)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_PlainAppend" + suffix).c_str(), BM_PlainAppend, folder)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_ReadOverview" + suffix).c_str(), BM_ReadOverview, folder)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
