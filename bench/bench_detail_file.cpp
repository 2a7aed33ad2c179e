// Scoring a detail file of 50 MB (over a million clicks: a long test with
// the same comets clicked again and again), as kometora-score does it: read,
// checked against its sheet, every measure computed; against reading the
// same file's bytes with a plain loop and against cutting it into lines. All
// in one run, so their ratios are what counts.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "searchtest/USearchTestStore.h"
#include "searchtest/USearchMeasures.h"
#include "records/UPendingLines.h"

namespace {

using namespace kometora;

constexpr std::size_t FileBytes = 50u << 20;
constexpr std::size_t ClickLineBytes = 40;  // about: "Klick;123456;123456789;1234;567;erneut;12"
constexpr TSheetCode BenchCode{CurrentLayoutVersion, 20261217};

std::string TempFolder() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "kometora-bench-XXXXXX").string();
  return std::string(::mkdtemp(pattern.data())) + "/";
}

// Clicks on the sheet's targets in a random order, never the same twice in
// a row, a few units off their centres, 1.5 s apart.
TSearchRecord LongRecord(const TSheet& ASheet) {
  std::vector<std::int32_t> targets;
  for (std::size_t i = 0; i < ASheet.Symbols.size(); ++i)
    if (IsTarget(ASheet.Symbols[i])) targets.push_back(static_cast<std::int32_t>(i));
  std::mt19937 random(2026);
  TSearchRecord record{TTestKind::tkScreen, BenchCode, {}, {}, {}};
  std::int32_t previous = -1, ms = 0;
  while (record.Clicks.size() < FileBytes / ClickLineBytes) {
    const std::int32_t target = targets[random() % targets.size()];
    if (target == previous) continue;
    previous = target;
    const TSymbol& s = ASheet.Symbols[target];
    record.Clicks.push_back(
        ClassifyClick(ASheet, {}, ms += 1500, s.X + static_cast<std::int32_t>(random() % 21) - 10, s.Y));
    if (record.Clicks.size() > targets.size()) record.Clicks.back().Hit = TClickHit::chRevisit;
  }
  record.TotalMs = ms + 1000;
  return record;
}

std::string WriteLongFile() {
  const TSheet sheet = *SheetOf(BenchCode);
  const std::string file = TempFolder() + "lang.csv";
  std::ofstream(file, std::ios::binary) << DetailText(sheet, LongRecord(sheet));
  return file;
}

// The floor: every byte of the file, read and touched.
void BM_PlainRead(benchmark::State& AState, const std::string& AFile) {
  std::vector<char> buffer(1 << 16);
  for (auto _ : AState) {
    std::size_t sum = 0;
    std::FILE* in = std::fopen(AFile.c_str(), "rb");
    while (const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), in))
      for (std::size_t i = 0; i < got; ++i) sum += static_cast<unsigned char>(buffer[i]);
    std::fclose(in);
    benchmark::DoNotOptimize(sum);
  }
  AState.counters["MB"] = static_cast<double>(std::filesystem::file_size(AFile)) / (1 << 20);
}

void BM_Lines(benchmark::State& AState, const std::string& AFile) {
  for (auto _ : AState) {
    std::vector<std::string> lines;
    AppendFileLines(lines, AFile);
    benchmark::DoNotOptimize(lines);
  }
}

void BM_Score(benchmark::State& AState, const std::string& AFile) {
  for (auto _ : AState) {
    const TDetailRead read = CheckDetailFile(AFile);
    if (!read.Detail) AState.SkipWithError(read.Refusal.c_str());
    else benchmark::DoNotOptimize(ComputeMeasures(read.Detail->Sheet, read.Detail->Record));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string file = WriteLongFile();
  using TBench = void (*)(benchmark::State&, const std::string&);
  const std::pair<const char*, TBench> benches[] = {
      {"PlainRead", BM_PlainRead}, {"Lines", BM_Lines}, {"Score", BM_Score}};
  for (const auto& [name, run] : benches)
    benchmark::RegisterBenchmark(name, run, file)->Unit(benchmark::kMillisecond)->Iterations(3);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(std::filesystem::path(file).parent_path());
  return 0;
}
