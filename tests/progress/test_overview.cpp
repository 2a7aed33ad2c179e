// The overview over a generated ward: players with runs and tests, with
// only one of them, with files that hold nothing readable; and the CSV
// export of the rows.
#include <gtest/gtest.h>

#include <filesystem>

#include "progress/UCalendar.h"
#include "progress/UOverviewExport.h"
#include "protocol/UProtocol.h"
#include "held_file.h"
#include "progress_fixture.h"
#include "temp_folder.h"

namespace kometora {
namespace {

namespace fs = std::filesystem;
using test::ProtocolText;
using test::TestText;

constexpr TDateTime Today{2026, 12, 17};
constexpr const char* Bom = "\xEF\xBB\xBF";

// A run that many days before today, played for ASeconds.
std::string RunDaysAgo(int ADays, int ASeconds, bool ACompleted = true) {
  const std::string date = FormatDate(DateOfDay(DayNumber(Today) - ADays));
  return ProtocolText({date.c_str(), "22:00:00", ADays % 2 == 0, ASeconds, ACompleted, 100, 1, 1, 100});
}

class OverviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(FData + "Protokolle");
    fs::create_directories(FData + "Suchtests");
  }
  void Protocol(const std::string& APlayer, const std::vector<std::string>& ALines) {
    WriteLines(FData + "Protokolle/" + APlayer + ".csv", ProtocolHeader, ALines);
  }
  void Tests(const std::string& APlayer, const std::vector<std::string>& ALines) {
    WriteLines(FData + "Suchtests/" + APlayer + ".csv", SummaryHeader(), ALines);
  }
  static void WriteLines(const std::string& AFile, const std::string& AHeader,
                         const std::vector<std::string>& ALines) {
    std::string text = Bom + AHeader + "\r\n";
    for (const std::string& line : ALines) text += line + (line.ends_with("\r\n") ? "" : "\r\n");
    test::WriteFile(AFile, text);
  }

  test::TTempFolder FRoot;
  std::string FData = FRoot.Path();
};

// What the rows must say, as the export writes them. Anna's latest run was
// for a right neglect, so her CoC rising from -0,5 is an improvement; Dora's
// left neglect improves as her CoC falls, her screen and paper tests each
// compared with their own kind, and her latest test found nothing.
constexpr const char* ExpectedCsv =
    "\xEF\xBB\xBF"
    "Name;Seite;Letztes Training;Minuten 7 Tage;Minuten 28 Tage;Durchgänge;Letzter Suchtest;"
    "Gefunden;CoC horizontal;CoC-Änderung Bildschirm (+ = besser);"
    "CoC-Änderung Papier (+ = besser)\r\n"
    "Anna;rechts;17.12.2026;15;36;5;01.12.2026;64;+0,100;+0,600;—\r\n"
    "Bert;rechts;01.12.2025;0;0;1;—;—;—;—;—\r\n"
    "Cora;—;—;0;0;0;10.12.2026;50;-0,250;—;—\r\n"
    "Dora;links;16.12.2026;0;0;1;10.12.2026;0;—;+0,300;-0,050\r\n"
    "Leer;—;—;0;0;0;—;—;—;—;—\r\n"
    "Kaputt;—;—;—;—;—;—;—;—;—;—\r\n"
    "Fehlt;—;—;0;0;0;—;—;—;—;—\r\n"
    "\"Eva; Maria\";rechts;17.12.2026;1;1;1;—;—;—;—;—\r\n";

TEST_F(OverviewTest, WardWithOddFilesGivesEmptyCells) {
  // The aborted run's five minutes count with the others.
  Protocol("Anna", {RunDaysAgo(0, 600), RunDaysAgo(6, 300, false), RunDaysAgo(7, 1200),
                    RunDaysAgo(27, 60), RunDaysAgo(28, 600)});
  Tests("Anna", {TestText(2026, 12, 1, 0.1, 32, 32), TestText(2026, 9, 1, -0.5, 10, 30)});
  Protocol("Bert", {ProtocolText({"01.12.2025", "23:59:00", true, 600, false, 5, 1, 1, 100})});
  Protocol("Cora", {});
  Tests("Cora", {TestText(2026, 12, 10, -0.25, 20, 30)});
  Protocol("Dora", {RunDaysAgo(1, 20)});
  constexpr TTestKind Paper = TTestKind::tkPaper;
  Tests("Dora", {TestText(2026, 9, 1, 0.4, 10, 30), TestText(2026, 10, 1, 0.3, 12, 30, Paper),
                 TestText(2026, 11, 1, 0.1, 20, 30), TestText(2026, 12, 1, 0.35, 11, 30, Paper),
                 TestText(2026, 12, 10, std::nullopt, 0, 0)});
  test::WriteFile(FData + "Protokolle/Leer.csv", "");
  Protocol("Kaputt", {"\xFF\xFE;;", "32.13.2026;10:00:00;x;1;1;1;1;1;1", "Datum"});
  Tests("Kaputt", {"17.12.2026;10:00:00;Papier;kein Code"});
  Protocol("Eva; Maria", {RunDaysAgo(0, 59)});
  const std::vector<std::string> players = {"Anna", "Bert", "Cora", "Dora", "Leer", "Kaputt",
                                            "Fehlt", "Eva; Maria"};
  const std::vector<TOverviewRow> rows = ReadOverview(FData, players, Today);
  EXPECT_EQ(OverviewCsv(rows), ExpectedCsv);
  // Nothing to read (never trained, never tested) is not the same as
  // nothing readable.
  using S = TDataState;
  const std::pair<S, S> states[] = {{S::dsRead, S::dsRead},     {S::dsRead, S::dsNone},
                                    {S::dsNone, S::dsRead},     {S::dsRead, S::dsRead},
                                    {S::dsNone, S::dsNone},
                                    {S::dsUnreadable, S::dsUnreadable}, {S::dsNone, S::dsNone},
                                    {S::dsRead, S::dsNone}};
  ASSERT_EQ(rows.size(), std::size(states));
  for (std::size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(std::pair(rows[i].Training, rows[i].Testing), states[i]) << rows[i].Name;

  // A spreadsheet holding the files open changes nothing that can be read.
  const test::THeldFile held(FData + "Protokolle/Anna.csv");
  const test::THeldFile heldTests(FData + "Suchtests/Anna.csv");
  const std::string export_file = FData + "Übersicht.csv";
  ASSERT_TRUE(WriteOverviewCsv(export_file, ReadOverview(FData, players, Today)));
  EXPECT_EQ(test::ReadFile(export_file), ExpectedCsv);
}

// Played seconds no run can have are broken lines: they neither end the
// reading (the minutes' sum once overflowed) nor count; a player with
// nothing else reads as unreadable, and the other rows stay.
TEST_F(OverviewTest, ImpossibleRunsAreBrokenLines) {
  const std::vector<std::string> absurd(100, RunDaysAgo(1, 2147483647));
  Protocol("Absurd", absurd);
  std::vector<std::string> mixed = absurd;
  mixed.push_back(RunDaysAgo(1, 600));
  mixed.push_back(RunDaysAgo(1, -60));
  mixed.push_back(RunDaysAgo(2, ImpossibleRunSec));
  mixed.push_back(RunDaysAgo(2, ImpossibleRunSec - 1));
  Protocol("Gemischt", mixed);
  Protocol("Anna", {RunDaysAgo(0, 120)});
  const std::vector<TOverviewRow> rows = ReadOverview(FData, {"Absurd", "Gemischt", "Anna"}, Today);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].Training, TDataState::dsUnreadable);
  EXPECT_FALSE(rows[0].MinutesLast7 || rows[0].Runs);
  EXPECT_EQ(rows[1].Runs, 2);
  EXPECT_EQ(rows[1].MinutesLast7, 10 + 1440);  // 86,999 s: 1449.98 minutes
  EXPECT_EQ(rows[2].MinutesLast7, 2);
  EXPECT_EQ(ReadPlayerProgress(FData, "Gemischt").Runs.size(), 2u);
}

// The pending lines of both files count as the history counts them, also
// in a pending file that another system spelt in other letter case.
// The window reads on a worker and may close before the ward is read.
TEST_F(OverviewTest, ReadingTellsEachRowAndStopsWhenToldTo) {
  for (const char* player : {"Anna", "Bert", "Cora"}) Protocol(player, {RunDaysAgo(1, 120)});
  std::vector<std::size_t> told;
  const std::vector<TOverviewRow> rows =
      ReadOverview(FData, {"Anna", "Bert", "Cora"}, Today, [&told](std::size_t ARows) {
        told.push_back(ARows);
        return ARows < 2;
      });
  EXPECT_EQ(told, (std::vector<std::size_t>{1, 2}));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].Name, "Bert");
}

TEST_F(OverviewTest, PendingLinesAreRead) {
  Protocol("Anna", {RunDaysAgo(1, 120)});
  test::WriteFile(FData + "Protokolle/ANNA_ausstehend.txt", RunDaysAgo(0, 60) + "\r\n");
  test::WriteFile(FData + "Suchtests/Anna_ausstehend.txt",
                  TestText(2026, 12, 16, 0.5, 1, 2));
  const TOverviewRow row = ReadOverview(FData, {"Anna"}, Today).at(0);
  EXPECT_EQ(row.Runs, 2);
  EXPECT_EQ(row.MinutesLast7, 3);
  EXPECT_EQ(row.LastTraining, Today);
  EXPECT_EQ(row.LastCoc, 0.5);
}

// Files first written as "Anna" are Anna's however the list spells her,
// also where the file system tells letter cases apart.
TEST_F(OverviewTest, APlayerInOtherLetterCaseFindsHerFiles) {
  Protocol("Anna", {RunDaysAgo(0, 600), RunDaysAgo(1, 600)});
  Tests("Anna", {TestText(2026, 12, 1, 0.1, 32, 32)});
  const std::vector<TOverviewRow> rows = ReadOverview(FData, {"aNNA"}, Today);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Runs, 2);
  EXPECT_EQ(rows[0].Testing, TDataState::dsRead);
}

}  // namespace
}  // namespace kometora
