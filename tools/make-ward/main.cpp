// Writes a made-up ward into a data folder: a few patients with months of
// runs and search tests (screen tests with their sheets, one paper test),
// dated up to today, as the program itself stores them. The course's
// windows are shown and tested on it; no real patient's data is needed.
//
// usage: kometora-make-ward DATAFOLDER
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/UFileUtil.h"
#include "platform/UProgramArguments.h"
#include "searchtest/USearchTestStore.h"
#include "players/UUserManager.h"
#include "protocol/UProtocol.h"
#include "records/UDataLayout.h"

namespace {

using namespace kometora;
using Clock = std::chrono::system_clock;

constexpr int TargetsPerHalf = 32;

// A patient's course: how many days back it starts, how often a run
// happens, the side, and the targets found on the left in the first and
// the last test (the right half is found almost whole).
struct TPatient {
  const char* Name;
  int Days;          // since the first run
  int EveryDays;     // between runs; 0: no runs
  bool Right;        // trains for a right-sided neglect
  int Tests;         // screen tests, spread over the course
  int FirstFound;    // targets of the neglected half found in the first test
  int LastFound;
};

// clang-format off
constexpr TPatient Ward[] = {
    // Name            Days  Every Right  Tests First Last
    {"Anna Berger",     110,  2,   false, 6,    6,    27},
    {"Bernd Claasen",    60,  3,   true,  2,    12,   18},
    {"Clara Dorn",       40,  2,   false, 0,    0,    0},
    {"Emil Fuchs",       20,  0,   false, 2,    20,   22},
    {"Frieda Gross",      0,  0,   false, 0,    0,    0},
};
// clang-format on

Clock::time_point DaysAgo(int ADays, int AHour) {
  const auto midnight = std::chrono::floor<std::chrono::days>(Clock::now());
  return midnight - std::chrono::days(ADays) + std::chrono::hours(AHour);
}

// The runs get better over the course, and the tempo rises with them.
TProtocolEntry RunOf(const TPatient& APatient, int ADaysAgo, int AIndex) {
  const double progress = 1.0 - double(ADaysAgo) / std::max(1, APatient.Days);
  TProtocolEntry entry;
  entry.Player = APatient.Name;
  entry.Started = DaysAgo(ADaysAgo, 9 + AIndex % 8);
  entry.Reverse = APatient.Right;
  entry.Minutes = 10;
  entry.Completed = AIndex % 7 != 3;
  entry.PlayedSec = entry.Completed ? 600 : 180 + 20 * (AIndex % 9);
  entry.Tempo = 80 + 10 * int(progress * 5);
  entry.Figures.Passed = int(entry.PlayedSec / 10 * (0.5 + 0.4 * progress));
  entry.Figures.Exploded = int(entry.PlayedSec / 10 * (0.45 - 0.35 * progress)) + AIndex % 3;
  entry.Figures.Score = entry.Figures.Passed * 10 - entry.Figures.Exploded * 5;
  return entry;
}

void WriteRuns(const std::string& AData, const TPatient& APatient) {
  if (APatient.EveryDays == 0) return;
  const std::string protocols = InDataFolder(AData, TDataName::dnProtocols);
  std::ofstream file(PathOf(RecordFile(protocols, APatient.Name)), std::ios::binary);
  file << "\xEF\xBB\xBF" << ProtocolHeader << "\r\n";
  int index = 0;
  for (int day = APatient.Days; day >= 1; day -= APatient.EveryDays)
    file << ProtocolLine(RunOf(APatient, day, index++));
}

// A test that finds ANeglected targets of the neglected half and all but one
// of the other, searching from the good side inward.
TSearchRecord TestOf(const TSheet& ASheet, const TSheetCode& ACode, bool ARight, int ANeglected,
                     Clock::time_point AStarted) {
  TSearchRecord record;
  record.Code = ACode;
  record.Started = AStarted;
  std::vector<const TSymbol*> targets;
  for (const TSymbol& s : ASheet.Symbols)
    if (IsTarget(s)) targets.push_back(&s);
  std::sort(targets.begin(), targets.end(), [ARight](const TSymbol* A, const TSymbol* B) {
    return ARight ? A->X < B->X : A->X > B->X;
  });
  int good = 0, neglected = 0;
  std::int32_t ms = 0;
  for (const TSymbol* s : targets) {
    const bool inNeglected = ARight ? s->X > SheetWidth / 2 : s->X <= SheetWidth / 2;
    int& count = inNeglected ? neglected : good;
    if (count >= (inNeglected ? ANeglected : TargetsPerHalf - 1)) continue;
    ++count;
    record.Clicks.push_back(ClassifyClick(ASheet, record.Clicks, ms += 1500, s->X, s->Y));
  }
  record.TotalMs = ms + 3000;
  return record;
}

void WriteTests(const std::string& AData, const TPatient& APatient) {
  const std::string folder = InDataFolder(AData, TDataName::dnSearchTests);
  const int days = std::max(APatient.Days, 14);
  for (int k = 0; k < APatient.Tests; ++k) {
    const int daysAgo = days - k * (days - 2) / std::max(1, APatient.Tests - 1);
    const int found = APatient.FirstFound +
                      (APatient.LastFound - APatient.FirstFound) * k / std::max(1, APatient.Tests - 1);
    const TSheetCode code{CurrentLayoutVersion, std::uint32_t(1000 + 37 * k + daysAgo)};
    const TSheet sheet = *SheetOf(code);
    TSearchRecord record = TestOf(sheet, code, APatient.Right, found, DaysAgo(daysAgo, 11));
    // The third test was a paper sheet, entered afterwards.
    if (k == 2) {
      record.Kind = TTestKind::tkPaper;
      record.TotalMs.reset();
    }
    StoreSearchTest(folder, APatient.Name, sheet, record);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args = ProgramArguments(argc, argv);
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: kometora-make-ward DATAFOLDER\n");
    return 2;
  }
  std::string data = args[0];
  if (!data.ends_with('/')) data += '/';
  for (const TDataName folder : PlayerFolders)
    std::filesystem::create_directories(PathOf(InDataFolder(data, folder)));
  TUserManager users(data);
  for (const TPatient& patient : Ward) {
    users.SaveUser(patient.Name);
    WriteRuns(data, patient);
    WriteTests(data, patient);
  }
  users.SetLastUser(Ward[0].Name);
  std::printf("%zu patients in %s\n", std::size(Ward), data.c_str());
  return 0;
}
