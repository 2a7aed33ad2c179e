// A ward on disk for the course's windows: protocols written line by line
// as the program writes them, and screen tests stored through the search
// test's own store, so that their sheets can be read back and drawn.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "../progress/progress_fixture.h"
#include "searchtest/USearchTestStore.h"
#include "records/UCalendar.h"
#include "protocol/UProtocol.h"
#include "temp_folder.h"

namespace kometora::test {

inline constexpr TDateTime WardToday{2026, 12, 17};

class TWard {
 public:
  TWard() {
    std::filesystem::create_directories(U8Path(Data() + "Protokolle"));
    std::filesystem::create_directories(U8Path(Data() + "Suchtests"));
  }
  std::string Data() const { return FRoot.Path(); }

  // A run ADaysAgo days before today, at 22:00.
  struct TRun {
    int DaysAgo;
    bool Right;
    int PlayedSec;
    bool Completed;
    int Score;
    int Exploded;
    int Passed;
    int Tempo;  // percent
  };

  void Runs(const std::string& APlayer, const std::vector<TRun>& ARuns) {
    std::string text = "\xEF\xBB\xBF" + std::string(ProtocolHeader) + "\r\n";
    for (const TRun& run : ARuns) {
      const std::string date = FormatDate(DateOfDay(DayNumber(WardToday) - run.DaysAgo));
      text += ProtocolText({date.c_str(), "22:00:00", run.Right, run.PlayedSec, run.Completed,
                            run.Score, run.Exploded, run.Passed, run.Tempo}) + "\r\n";
    }
    WriteFile(Data() + "Protokolle/" + APlayer + ".csv", text);
  }

  // The summary lines of a player's tests (no detail files).
  void TestLines(const std::string& APlayer, const std::vector<std::string>& ALines) {
    std::string text = "\xEF\xBB\xBF" + SummaryHeader() + "\r\n";
    for (const std::string& line : ALines) text += line;
    WriteFile(Data() + "Suchtests/" + APlayer + ".csv", text);
  }

  // A test ADays before today that finds the first ALeft targets of the
  // left half and the first ARight of the right half.
  void StoredTest(const std::string& APlayer, int ADays, int ALeft, int ARight,
                  TTestKind AKind = TTestKind::tkScreen) {
    const TSheet sheet = *MakeSheet(4242u + ADays, CurrentLayoutVersion);
    TSearchRecord record;
    record.Kind = AKind;
    record.Code = {CurrentLayoutVersion, 4242u + ADays};
    const TDateTime day = DateOfDay(DayNumber(WardToday) - ADays);
    record.Started = LocalTime(day.Year, day.Month, day.Day, 10);
    int left = 0, right = 0;
    std::int32_t ms = 0;
    for (const TSymbol& s : sheet.Symbols) {
      if (!IsTarget(s)) continue;
      int& found = s.X < SheetWidth / 2 ? left : right;
      if (found >= (s.X < SheetWidth / 2 ? ALeft : ARight)) continue;
      ++found;
      record.Clicks.push_back(ClassifyClick(sheet, record.Clicks, ms += 800, s.X, s.Y));
    }
    record.TotalMs = ms + 1000;
    StoreSearchTest(Data() + "Suchtests/", APlayer, sheet, record);
  }

 private:
  TTempFolder FRoot;
};

}  // namespace kometora::test
