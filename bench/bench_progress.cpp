// The overview of a ward: 300 players with 500 runs and 20 tests each, read
// into overview rows, against reading the same files' bytes with a plain
// loop; both in one run, so their ratio is what counts. Beside it, one
// player's course (500 runs, 20 stored screen tests) shown for each period
// in turn, from what the window read once, against the same change when it
// also reads the period's two sheets from their detail files.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "searchtest/USearchTestStore.h"
#include "progress/UOverview.h"
#include "progress/UProgressCourse.h"
#include "protocol/UProtocol.h"

namespace {

using namespace kometora;

// The ward has 300 players, each with a protocol and a tests file, so the overview and the plain
// read both go through 600 files.
constexpr int WardPlayers = 300;
constexpr int RunsPerPlayer = 500;
constexpr int TestsPerPlayer = 20;
// The day handed to the overview and the course as "today"; the files themselves are stamped back
// from the system clock at the time they are written.
constexpr TDateTime Today{2026, 12, 17};

// mkdtemp fills in the XXXXXX of the pattern in place and returns that same buffer; the trailing
// slash lets callers append file and folder names directly.
std::string TempFolder() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "kometora-bench-XXXXXX").string();
  return std::string(::mkdtemp(pattern.data())) + "/";
}

std::string PlayerName(int AIndex) { return "Patient " + std::to_string(1000 + AIndex); }

// Every figure follows from the index alone, so each player gets the same runs. For index 5:
// Reverse on, 305 played seconds, not completed (5 % 5 == 0), score 1035, 5 exploded, 45 passed.
TProtocolEntry RunOf(int AIndex, std::chrono::system_clock::time_point AStarted) {
  TProtocolEntry entry;
  entry.Started = AStarted;
  entry.Reverse = AIndex % 2 == 1;
  entry.Minutes = 10;
  entry.PlayedSec = 300 + AIndex % 300;
  entry.Completed = AIndex % 5 != 0;
  entry.Figures.Score = 1000 + 7 * AIndex;
  entry.Figures.Exploded = AIndex % 9;
  entry.Figures.Passed = 40 + AIndex % 20;
  return entry;
}

// Only the summary line is built here, with CocX rising by 0.02 per test (index 19 gives -0.12).
// StoreTest below is the one that writes a detail file.
std::string TestLineOf(int AIndex, std::chrono::system_clock::time_point AStarted) {
  TSearchRecord record;
  record.Started = AStarted;
  record.Code = {CurrentLayoutVersion, static_cast<std::uint32_t>(AIndex)};
  record.TotalMs = 90000;
  TSearchMeasures measures;
  measures.CocX = -0.5 + AIndex * 0.02;
  measures.CocY = 0.01;
  measures.FoundLeft = 10 + AIndex;
  measures.FoundRight = 30;
  measures.DurationSec = 80.5;
  return SummaryLine(record, measures, DetailFileName(AStarted));
}

// Runs are 6 hours apart and end 6 hours before now, so run 0 lies 3000 hours back. Tests are a
// week apart, and the last one is one week old.
void WritePlayer(const std::string& AData, const std::string& APlayer) {
  const auto now = std::chrono::system_clock::now();
  std::ofstream protocol(AData + "Protokolle/" + APlayer + ".csv", std::ios::binary);
  protocol << "\xEF\xBB\xBF" << ProtocolHeader << "\r\n";
  for (int i = 0; i < RunsPerPlayer; ++i)
    protocol << ProtocolLine(RunOf(i, now - std::chrono::hours(6 * (RunsPerPlayer - i))));
  std::ofstream tests(AData + "Suchtests/" + APlayer + ".csv", std::ios::binary);
  tests << "\xEF\xBB\xBF" << SummaryHeader() << "\r\n";
  for (int i = 0; i < TestsPerPlayer; ++i)
    tests << TestLineOf(i, now - std::chrono::hours(24 * 7 * (TestsPerPlayer - i)));
}

struct TWard {
  std::string Data;
  std::vector<std::string> Players;
  // Protocol then tests file for each player, in player order; only the plain read uses this list.
  std::vector<std::string> Files;  // every file the overview reads
};

TWard MakeWard() {
  TWard ward{TempFolder(), {}, {}};
  std::filesystem::create_directories(ward.Data + "Protokolle");
  std::filesystem::create_directories(ward.Data + "Suchtests");
  for (int p = 0; p < WardPlayers; ++p) {
    ward.Players.push_back(PlayerName(p));
    WritePlayer(ward.Data, ward.Players.back());
    ward.Files.push_back(ward.Data + "Protokolle/" + ward.Players.back() + ".csv");
    ward.Files.push_back(ward.Data + "Suchtests/" + ward.Players.back() + ".csv");
  }
  return ward;
}

// The floor: every byte of the files, read and touched.
void BM_PlainRead(benchmark::State& AState, const TWard& AWard) {
  std::vector<char> buffer(1 << 16);
  for (auto _ : AState) {
    std::size_t sum = 0;
    for (const std::string& file : AWard.Files) {
      std::FILE* in = std::fopen(file.c_str(), "rb");
      while (const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), in))
        for (std::size_t i = 0; i < got; ++i) sum += static_cast<unsigned char>(buffer[i]);
      std::fclose(in);
    }
    benchmark::DoNotOptimize(sum);
  }
}

void BM_Overview(benchmark::State& AState, const TWard& AWard) {
  for (auto _ : AState) benchmark::DoNotOptimize(ReadOverview(AWard.Data, AWard.Players, Today));
}

// A screen test that finds AFound targets, stored with its detail file.
void StoreTest(const std::string& AData, const std::string& APlayer, int AIndex, int AFound,
               std::chrono::system_clock::time_point AStarted) {
  const std::uint32_t seed = 7000u + static_cast<std::uint32_t>(AIndex);
  const TSheet sheet = *MakeSheet(seed, CurrentLayoutVersion);
  TSearchRecord record;
  record.Code = {CurrentLayoutVersion, seed};
  record.Started = AStarted;
  std::int32_t ms = 0;
  for (const TSymbol& s : sheet.Symbols)
    if (IsTarget(s) && static_cast<int>(record.Clicks.size()) < AFound)
      record.Clicks.push_back(ClassifyClick(sheet, record.Clicks, ms += 700, s.X, s.Y));
  record.TotalMs = ms + 1000;
  StoreSearchTest(AData + "Suchtests/", APlayer, sheet, record);
}

struct TCoursePlayer {
  std::string Data;
  std::string Player = "Verlauf";
};

// The course player goes into the ward's folder but not into ward.Players, so the overview never
// reads it. Its runs match a ward player's, and its 20 stored tests find 20 to 39 targets.
TCoursePlayer MakeCoursePlayer(const std::string& AData) {
  TCoursePlayer course{AData};
  const auto now = std::chrono::system_clock::now();
  std::ofstream protocol(AData + "Protokolle/" + course.Player + ".csv", std::ios::binary);
  protocol << "\xEF\xBB\xBF" << ProtocolHeader << "\r\n";
  for (int i = 0; i < RunsPerPlayer; ++i)
    protocol << ProtocolLine(RunOf(i, now - std::chrono::hours(6 * (RunsPerPlayer - i))));
  for (int i = 0; i < TestsPerPlayer; ++i)
    StoreTest(AData, course.Player, i, 20 + i,
              now - std::chrono::hours(24 * 7 * (TestsPerPlayer - i)) + std::chrono::minutes(i));
  return course;
}

// Each iteration shows the next period, as the window's choice does.
template <typename TChange>
void PeriodLoop(benchmark::State& AState, TChange AChange) {
  // Cycles through Periods and wraps back to the first, so every period is shown in turn however
  // many iterations run.
  std::size_t next = 0;
  for (auto _ : AState) {
    benchmark::DoNotOptimize(AChange(Periods[next]));
    next = (next + 1) % std::size(Periods);
  }
}

void BM_PeriodChange(benchmark::State& AState, const TCoursePlayer& ACourse) {
  // Both the progress and the course sheets are read once, before timing starts, so each iteration
  // only costs CourseOf.
  const TPlayerProgress progress = ReadPlayerProgress(ACourse.Data, ACourse.Player);
  const TDetailsByName sheets =
      ReadCourseSheets(progress, ACourse.Data + "Suchtests/", ACourse.Player, Today);
  PeriodLoop(AState, [&](TPeriod APeriod) { return CourseOf(progress, sheets, Today, APeriod); });
}

// The change as it was when each period read its first and latest sheet.
void BM_PeriodChangeReadingSheets(benchmark::State& AState, const TCoursePlayer& ACourse) {
  const TPlayerProgress progress = ReadPlayerProgress(ACourse.Data, ACourse.Player);
  // Each iteration also reads the detail files of the first and latest test in the period, which
  // is the cost BM_PeriodChange avoids.
  PeriodLoop(AState, [&](TPeriod APeriod) {
    const TDetailsByName sheets =
        ReadDetails(ACourse.Data + "Suchtests/", ACourse.Player,
                    FirstAndLatestNames(TestsInPeriod(progress.Tests, Today, APeriod)));
    return CourseOf(progress, sheets, Today, APeriod);
  });
}

}  // namespace

int main(int argc, char** argv) {
  // Both fixtures are built before benchmark::Initialize, so writing the files is never timed.
  const TWard ward = MakeWard();
  const TCoursePlayer course = MakeCoursePlayer(ward.Data);
  benchmark::RegisterBenchmark("PlainRead", BM_PlainRead, ward)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Overview", BM_Overview, ward)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("PeriodChange", BM_PeriodChange, course)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("PeriodChangeReadingSheets", BM_PeriodChangeReadingSheets, course)
      ->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // This also removes the course player's files, since they were written into the ward's folder.
  std::filesystem::remove_all(ward.Data);
  return 0;
}
