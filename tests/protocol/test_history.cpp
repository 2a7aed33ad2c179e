// Reading a player's history back from the protocol and drawing its charts.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "protocol/UHistory.h"
#include "protocol/UProtocol.h"
#include "recording_canvas.h"
#include "temp_folder.h"

namespace kometora {
namespace {

namespace fs = std::filesystem;
using TOpKind = TRecordingCanvas::TOpKind;

// ---------------------------------------------------------------- reading

struct TLineCase {
  // Name labels the case in the trace; Read says whether ParseRuns must yield one run, and
  // Expected is compared only when it does.
  const char* Name;
  std::string Line;
  bool Read;
  TRunRec Expected;
};

TEST(HistoryRead, LinesAreReadOrSkipped) {
  // Each line is parsed on its own. Unreadable numbers become 0 ("x", "1e3") while blanks around a
  // number are skipped (" -3 " is -3), "vollst" counts as completed, hour 24 gives midnight of the
  // same date, and two-digit years up to 29 land in the 2000s while 30 lands in 1930. Bad dates,
  // fewer than nine fields and the header give no run.
  const std::vector<TLineCase> cases = {
      {"nine fields, unreadable time", "01.02.2024;xx;Neglect rechts;10;1:00;60;abgebrochen;5;1",
       true, {{2024, 2, 1, 0, 0, 0}, true, 60, false, 5, 1}},
      {"full line", "14.03.2025;09:05:07;Neglect links;10;10:00;600;vollständig;1234;3;5;210;4;2;ja;1;1;6;100 %;normal;ja;nein;2;7;1;0",
       true, {{2025, 3, 14, 9, 5, 7}, false, 600, true, 1234, 3}},
      {"capital V and R", "14.03.2025;09:05:07;Neglect Rechts;10;0:10;10;Vollständig;7;2",
       true, {{2025, 3, 14, 9, 5, 7}, false, 10, false, 7, 2}},
      {"numbers with blanks and junk", "29.02.2024;23:59:59;rechts; ; 42 ;x;vollst; -3 ;1e3",
       true, {{2024, 2, 29, 23, 59, 59}, true, 0, true, -3, 0}},
      {"hour 24 gives midnight", "31.12.2024;24:00:00;links;1;1;1;vollst;1;1",
       true, {{2024, 12, 31, 0, 0, 0}, false, 1, true, 1, 1}},
      {"header", ProtocolHeader, false, {}},
      {"eight fields", "01.02.2024;10:00:00;links;10;1:00;60;vollständig;5", false, {}},
      {"no leap day", "29.02.2023;10:00:00;links;10;1:00;60;vollständig;5;1", false, {}},
      {"month 13", "01.13.2024;10:00:00;links;10;1:00;60;vollständig;5;1", false, {}},
      {"year 0", "01.01.0000;10:00:00;links;10;1:00;60;vollständig;5;1", false, {}},
      {"short date", "1.2.2024;10:00:00;links;10;1:00;60;vollständig;5;1", false, {}},
      {"separators of several bytes", "01·02·2024;09·05·07;links;10;1:00;60;vollständig;5;1",
       true, {{2024, 2, 1, 9, 5, 7}, false, 60, true, 5, 1}},
      {"empty", "", false, {}},
      // As a spreadsheet saves the file again.
      {"commas, quoted texts", "\"14.03.2025\",\"09:05:07\",\"Neglect rechts\",10,\"10:00\",600,\"vollständig\",1234,3",
       true, {{2025, 3, 14, 9, 5, 7}, true, 600, true, 1234, 3}},
      {"tabs", "14.03.2025\t09:05:07\tNeglect links\t10\t10:00\t600\tabgebrochen\t12\t4",
       true, {{2025, 3, 14, 9, 5, 7}, false, 600, false, 12, 4}},
      {"separator and quotes inside quotes", "01.02.2024,10:00,\"Neglect, \"\"rechts\"\"\",1,1,60,vollst,5,1",
       true, {{2024, 2, 1, 10, 0, 0}, true, 60, true, 5, 1}},
      {"two-digit year 25", "14.03.25,09:05,links,1,1,1,vollst,1,1",
       true, {{2025, 3, 14, 9, 5, 0}, false, 1, true, 1, 1}},
      {"two-digit year 30", "31.12.30,23:59:59,links,1,1,1,vollst,1,1",
       true, {{1930, 12, 31, 23, 59, 59}, false, 1, true, 1, 1}},
      {"two-digit year 29", "01.01.29,00:00:00,links,1,1,1,vollst,1,1",
       true, {{2029, 1, 1, 0, 0, 0}, false, 1, true, 1, 1}},
      {"two letters for a year", "01.01.xx;00:00:00;links;1;1;1;vollst;1;1", false, {}},
      {"a semicolon decides", "01.02.2024;10:00:00;a,b;1;1;60;vollst;5;1",
       true, {{2024, 2, 1, 10, 0, 0}, false, 60, true, 5, 1}},
  };
  for (const TLineCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::vector<TRunRec> runs = ParseRuns({c.Line});
    // ASSERT ends the whole test at the first case with the wrong count, so runs[0] is never read
    // from an empty result.
    ASSERT_EQ(runs.size(), c.Read ? 1u : 0u);
    if (!c.Read) continue;
    EXPECT_EQ(runs[0].When, c.Expected.When);
    EXPECT_EQ(runs[0].Right, c.Expected.Right);
    EXPECT_EQ(runs[0].PlayedSec, c.Expected.PlayedSec);
    EXPECT_EQ(runs[0].Completed, c.Expected.Completed);
    EXPECT_EQ(runs[0].Score, c.Expected.Score);
    EXPECT_EQ(runs[0].Exploded, c.Expected.Exploded);
  }
}

// Writes named files into a temporary folder; Path gives the reading functions the folder's path
// joined to a name.
class HistoryFiles : public ::testing::Test {
 protected:
  void Write(const std::string& AName, const std::string& ABytes) {
    // Binary mode keeps the given bytes, the byte order mark and every CRLF, LF or CR line end, as
    // they stand.
    std::ofstream(FDir / AName, std::ios::binary) << ABytes;
  }
  std::string Path(const std::string& AName) const { return FFolder.Path() + AName; }
  test::TTempFolder FFolder;
  // A reference into FFolder; it depends on FFolder being declared, and so constructed, before it.
  const fs::path& FDir = FFolder.Dir();
};

// A protocol line for day ADay of January 2025 with score AScore and 0 exploded; %.2d pads the
// day, so 3 gives "03.01.2025". AEnd picks the line end, or none with "".
std::string RunLine(int ADay, int AScore, const char* AEnd = "\r\n") {
  char date[16];
  std::snprintf(date, sizeof date, "%.2d.01.2025", ADay);
  return std::string(date) + ";10:00:00;Neglect links;10;1:00;60;vollständig;" +
         std::to_string(AScore) + ";0" + AEnd;
}

TEST_F(HistoryFiles, ProtocolLinesComeBeforePendingLines) {
  Write("Anna.csv", "\xEF\xBB\xBF" + std::string(ProtocolHeader) + "\r\n" +
                        RunLine(1, 10) + RunLine(2, 20));
  // The pending file may have been left by another program with LF or CR.
  Write("Anna_ausstehend.txt", RunLine(3, 30, "\n") + RunLine(4, 40, "\r") +
                                   RunLine(5, 50, ""));
  // Only the protocol's path is given, yet the pending file beside it is read too: two protocol
  // lines, then three pending ones ended by LF, by CR and by nothing, scores 10 to 50 in order.
  const std::vector<TRunRec> runs = ReadRunsFile(Path("Anna.csv"));
  ASSERT_EQ(runs.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(runs[i].Score, 10 * (i + 1));
  // The summary opens with the run count and names the last run's date and score.
  EXPECT_EQ(SummaryText(runs).find("5 Durchgänge"), 0u);
  EXPECT_NE(SummaryText(runs).find("Zuletzt: 05.01.2025, 50 Punkte"), std::string::npos);
}

// A crash between appending the pending lines and deleting the pending file
// leaves them in both files: each run is still counted once.
TEST_F(HistoryFiles, PendingLinesAlreadyInTheProtocolCountOnce) {
  const std::string head = "\xEF\xBB\xBF" + std::string(ProtocolHeader) + "\r\n";
  Write("Anna.csv", head + RunLine(1, 10) + RunLine(2, 20) + RunLine(3, 30));
  Write("Anna_ausstehend.txt", RunLine(2, 20) + RunLine(3, 30) + RunLine(4, 40));
  // Days 2 and 3 are in both files and count once; only day 4 is new, so 4 runs, not 6.
  const std::vector<TRunRec> runs = ReadRunsFile(Path("Anna.csv"));
  ASSERT_EQ(runs.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(runs[i].Score, 10 * (i + 1));
  EXPECT_EQ(SummaryText(runs).find("4 Durchgänge"), 0u);
}

// A protocol saved without a final line end: the next runs get lines of
// their own, and all of them are in the history.
TEST_F(HistoryFiles, AnUnterminatedLastLineAndTwoMoreRunsGiveThreeRuns) {
  // The last run's line has no line end; each later write must start a line of its own.
  Write("Anna.csv", "\xEF\xBB\xBF" + std::string(ProtocolHeader) + "\r\n" + RunLine(1, 10, ""));
  TProtocolEntry entry;
  entry.Player = "Anna";
  entry.Started = std::chrono::system_clock::now();
  for (const int score : {20, 30}) {
    entry.Figures.Score = score;
    // Only the score changes between the two writes; player and start time stay the same.
    ASSERT_TRUE(WriteProtocolFile(entry, Path("Anna.csv")));
  }
  std::ifstream in(Path("Anna.csv"), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The first run's line with its CRLF directly followed by the start of an entry's line shows the
  // appended run did not join the unterminated one.
  EXPECT_NE(text.find(RunLine(1, 10) + ProtocolLine(entry).substr(0, 20)), std::string::npos);
  const std::vector<TRunRec> runs = ReadRunsFile(Path("Anna.csv"));
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].Score, 10);
  EXPECT_EQ(runs[1].Score, 20);
  EXPECT_EQ(runs[2].Score, 30);
}

// The protocol after a round trip through LibreOffice Calc (made by
// calc/make_fixtures.sh): saved with ",", quoted texts, LF, no byte order
// mark, and with "detect special numbers" two-digit years; the mixed file has
// lines appended later in the program's format. All read as the original.
TEST(HistoryCalc, SpreadsheetCopiesReadLikeTheOriginal) {
  const char* remade = std::getenv("KOMETORA_CALC_FIXTURES");
  // KOMETORA_CALC_FIXTURES in the environment, when set, replaces the folder built in, so remade
  // copies can be checked.
  const std::string folder = std::string(remade ? remade : KOMETORA_CALC_FIXTURES) + "/";
  const std::vector<TRunRec> original = ReadRunsFile(folder + "original.csv");
  ASSERT_EQ(original.size(), 4u);
  EXPECT_EQ(original[0].When, (TDateTime{2025, 3, 14, 9, 5, 7}));
  EXPECT_EQ(original[3].When, (TDateTime{1999, 12, 31, 0, 0, 1}));
  const auto same = [](const TRunRec& A, const TRunRec& B) {
    return A.When == B.When && A.Right == B.Right && A.PlayedSec == B.PlayedSec &&
           A.Completed == B.Completed && A.Score == B.Score && A.Exploded == B.Exploded;
  };
  for (const char* name : {"calc_text.csv", "calc_numbers.csv", "mixed.csv"}) {
    SCOPED_TRACE(name);
    const std::vector<TRunRec> runs = ReadRunsFile(folder + name);
    // mixed.csv holds the four original runs plus two appended in the program's format.
    ASSERT_EQ(runs.size(), std::string(name) == "mixed.csv" ? 6u : 4u);
    // The first four runs of each copy must match the original in the six fields that same
    // compares.
    for (std::size_t i = 0; i < original.size(); ++i) EXPECT_TRUE(same(runs[i], original[i])) << i;
    if (runs.size() == 6u) {
      EXPECT_EQ(runs[4].When, (TDateTime{2025, 3, 16, 10, 0, 0}));
      EXPECT_EQ(runs[5].Score, 42);
      EXPECT_NE(SummaryText(runs).find("Zuletzt: 17.03.2025"), std::string::npos);
    }
  }
}

TEST_F(HistoryFiles, MissingOrHeaderOnlyProtocolHasNoRuns) {
  // A missing protocol gives an empty list, not a failure.
  EXPECT_TRUE(ReadRunsFile(Path("Nobody.csv")).empty());
  Write("Bert.csv", "\xEF\xBB\xBF" + std::string(ProtocolHeader) + "\r\n");
  EXPECT_TRUE(ReadRunsFile(Path("Bert.csv")).empty());
  // Only a pending file: its runs still count.
  Write("Cleo_ausstehend.txt", RunLine(9, 90));
  // Cleo.csv does not exist, yet the pending file beside its path still yields one run.
  EXPECT_EQ(ReadRunsFile(Path("Cleo.csv")).size(), 1u);
}

TEST(HistorySummary, Texts) {
  EXPECT_EQ(SummaryText({}), "Noch keine Durchgänge protokolliert.");
  std::vector<TRunRec> runs = {
      {{2025, 1, 2, 8, 0, 0}, false, 200, true, 100, 2},
      {{2025, 1, 3, 8, 0, 0}, true, 100, false, 50, 1},
      {{2025, 1, 4, 8, 0, 0}, false, 59, true, 1234, 7},
  };
  // 200 + 100 + 59 = 359 seconds show as 5 whole minutes; 2 of the 3 runs are completed, and the
  // last run gives the date, score and explosions.
  EXPECT_EQ(SummaryText(runs),
            "3 Durchgänge, davon 2 vollständig, zusammen 5 min.   "
            "Zuletzt: 04.01.2025, 1234 Punkte, 7-mal explodiert");
  // Totals beyond 32 bits are still right.
  std::vector<TRunRec> many(3, TRunRec{{2025, 1, 1, 0, 0, 0}, false, 2000000000, true, 0, 0});
  // 3 × 2000000000 = 6000000000 seconds do not fit 32 bits; divided by 60 they are 100000000
  // minutes.
  EXPECT_NE(SummaryText(many).find("zusammen 100000000 min."), std::string::npos);
}

TEST(HistoryAxis, NiceStepBoundaries) {
  // Pairs of largest value and step at each boundary: up to 10 the step is 2, up to 25 it is 5, up
  // to 50 it is 10, up to 250 it is 50, up to 1000 it is 200, up to 2500 it is 500, up to 5000 it
  // is 1000, and 2000 from there to the largest int.
  const std::vector<std::pair<int, int>> cases = {
      {1, 2},     {10, 2},     {11, 5},      {25, 5},     {26, 10},
      {50, 10},   {51, 50},    {250, 50},    {251, 200},  {1000, 200},
      {1001, 500}, {2500, 500}, {2501, 1000}, {5000, 1000}, {5001, 2000},
      {2147483647, 2000}};
  for (const auto& [max, step] : cases) EXPECT_EQ(NiceStep(max), step) << max;
}

// ---------------------------------------------------------------- drawing

std::vector<TRunRec> Runs(const std::vector<int>& AValues, bool ACompleted = true) {
  std::vector<TRunRec> runs;
  int day = 1;
  // Runs fall on consecutive days from 1 January: run 29 onward is in February, (day - 1) % 28 + 1
  // restarting at 1, so run 30 is on 02.02. Even days are right-side runs; each is played 60 s and
  // exploded v / 10 times.
  for (const int v : AValues)
    runs.push_back({{2025, 1 + (day - 1) / 28, 1 + (day - 1) % 28, 10, 0, 0},
                    day % 2 == 0, 60, ACompleted, v, v / 10}),
        ++day;
  return runs;
}

// The axis labels drawn, bottom to top.
std::vector<std::string> AxisLabels(const TRecordingCanvas& ACanvas) {
  std::vector<std::string> labels;
  for (const auto& op : ACanvas.OfKind(TOpKind::opText))
    if (op.Color == 0x6E6E6E) labels.push_back(op.Text);
  return labels;
}

// The bars: every fill after the white background.
std::vector<TRecordingCanvas::TOp> Bars(const TRecordingCanvas& ACanvas) {
  std::vector<TRecordingCanvas::TOp> fills = ACanvas.OfKind(TOpKind::opFill);
  // The first fill is the chart's white background; dropping it leaves the bars, as long as
  // DrawChart fills the background before anything else.
  fills.erase(fills.begin());
  return fills;
}

TEST(HistoryChart, AxisFollowsTheLargestShownValue) {
  struct TCase {
    std::vector<int> Values;
    std::vector<std::string> Labels;
  };
  const std::vector<TCase> cases = {
      {{0, 0, 0}, {"0", "2"}},
      {{3, 37, 12}, {"0", "10", "20", "30", "40"}},
      {{1234, 5}, {"0", "500", "1000", "1500"}},
      {{5001}, {"0", "2000", "4000", "6000"}},
  };
  for (const TCase& c : cases) {
    TRecordingCanvas canvas;
    DrawChart(canvas, {0, 0, 1000, 328}, ScoreChartTitle, Runs(c.Values), false,
              ScoreBarColor, 1.0);
    EXPECT_EQ(AxisLabels(canvas), c.Labels);
    // Each axis label comes with its own line, so the counts match.
    EXPECT_EQ(canvas.OfKind(TOpKind::opLine).size(), c.Labels.size());
  }
}

TEST(HistoryChart, ZeroValuesGiveFlatBars) {
  TRecordingCanvas canvas;
  DrawChart(canvas, {0, 0, 1000, 328}, ScoreChartTitle, Runs({0, 0}), false,
            ScoreBarColor, 1.0);
  // A zero value still records a bar, with its top equal to its bottom.
  for (const auto& bar : Bars(canvas)) EXPECT_EQ(bar.Y1, bar.Y2);
}

// One run at the design size, worked out by hand with the recording metrics
// (a character 0.6 em wide, a line 1.25 em high, rounded up).
TEST(HistoryChart, GeometryOfOneBar) {
  TRecordingCanvas canvas;
  DrawChart(canvas, {0, 0, 1000, 328}, ScoreChartTitle, Runs({10}), false,
            ScoreBarColor, 1.0);
  const auto title = canvas.FindText(ScoreChartTitle);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(std::make_pair(title->X1, title->Y1), std::make_pair(12, 8));
  EXPECT_TRUE(title->Font.Bold);
  EXPECT_EQ(title->Font.PixelSize, 15);
  EXPECT_EQ(title->Color, 0x282828u);
  // plotTop 19 + 26 = 45, baseline 328 - 30 - 14 = 284, plot 56..982.
  const auto bars = Bars(canvas);
  ASSERT_EQ(bars.size(), 1u);
  // The bar is 50 wide and centred on the plot: (56 + 982) / 2 = 519, and 519 ± 25 gives 494 to
  // 544.
  EXPECT_EQ(bars[0].X1, 494);
  EXPECT_EQ(bars[0].Y1, 45);
  EXPECT_EQ(bars[0].X2, 544);
  EXPECT_EQ(bars[0].Y2, 284);
  EXPECT_EQ(bars[0].Color, ScoreBarColor);
  const auto lines = canvas.OfKind(TOpKind::opLine);
  EXPECT_EQ(lines.front().X1, 56);
  EXPECT_EQ(lines.front().X2, 982);
  EXPECT_EQ(lines.front().Y1, 284);
  std::vector<std::pair<int, int>> tens;  // axis label first, then the value
  for (const auto& op : canvas.OfKind(TOpKind::opText))
    if (op.Text == "10") tens.emplace_back(op.X1, op.Y1);
  // The axis label "10" is 15 wide (2 × 0.6 × 12 = 14.4, rounded up), so it ends at 50, six pixels
  // left of the plot, with y 38 = 45 - 15 / 2 rounded. The value "10" is centred on the bar, 519 -
  // 7 = 512, with its 15-pixel line ending two pixels above the bar's top: 45 - 17 = 28.
  EXPECT_EQ(tens, (std::vector<std::pair<int, int>>{{35, 38}, {512, 28}}));
  const auto date = canvas.FindText("01.01.");
  ASSERT_NE(date, nullptr);
  // "01.01." is 44 wide (6 × 7.2 rounded up), so 519 - 22 = 497, four pixels below the baseline at
  // 284.
  EXPECT_EQ(std::make_pair(date->X1, date->Y1), std::make_pair(497, 288));
  const auto side = canvas.FindText("L");
  ASSERT_NE(side, nullptr);
  // "L" is 8 wide, 519 - 4 = 515, one 15-pixel line under the date: 288 + 15 = 303.
  EXPECT_EQ(std::make_pair(side->X1, side->Y1), std::make_pair(515, 303));
}

TEST(HistoryChart, ShowsTheLast30RunsOldestLeft) {
  std::vector<int> values;
  for (int i = 1; i <= 45; ++i) values.push_back(i);
  TRecordingCanvas canvas;
  DrawChart(canvas, {0, 0, 3000, 328}, ScoreChartTitle, Runs(values), false,
            ScoreBarColor, 1.0);
  const auto bars = Bars(canvas);
  ASSERT_EQ(bars.size(), 30u);
  for (std::size_t i = 1; i < bars.size(); ++i) {
    EXPECT_GT(bars[i].X1, bars[i - 1].X1);
    // Larger values give taller bars, that is a smaller top y.
    EXPECT_LT(bars[i].Y1, bars[i - 1].Y1);  // values rise: taller bars
  }
  std::vector<std::string> values_shown;
  for (const auto& op : canvas.OfKind(TOpKind::opText))
    if (op.Color == 0x323232) values_shown.push_back(op.Text);
  ASSERT_EQ(values_shown.size(), 30u);
  // Of 45 runs the first 15 are dropped, so the values shown run from 16 to 45.
  EXPECT_EQ(values_shown.front(), "16");
  EXPECT_EQ(values_shown.back(), "45");
}

TEST(HistoryChart, AbortedRunsArePale) {
  std::vector<TRunRec> runs = Runs({5, 6, 7});
  runs[1].Completed = false;
  TRecordingCanvas canvas;
  DrawChart(canvas, {0, 0, 1000, 328}, ExplodedChartTitle, runs, true,
            ExplodedBarColor, 1.0);
  const auto bars = Bars(canvas);
  ASSERT_EQ(bars.size(), 3u);
  EXPECT_EQ(bars[0].Color, ExplodedBarColor);
  // The aborted run's bar takes a fixed pale grey instead of the chart's colour.
  EXPECT_EQ(bars[1].Color, 0xD8D8D8u);
  EXPECT_EQ(bars[2].Color, ExplodedBarColor);
}

std::vector<std::string> DateLabels(const TRecordingCanvas& ACanvas) {
  std::vector<std::string> labels;
  for (const auto& op : ACanvas.OfKind(TOpKind::opText))
    if (op.Color == 0x5A5A5A && op.Text.size() == 6) labels.push_back(op.Text);
  return labels;
}

TEST(HistoryChart, DateLabelsThinOutWhenNarrow) {
  std::vector<int> values(30, 1);
  // 400 wide: plot 56..382 = 326, slots 326 / (44 + 10) -> every 5th label
  // plus the last; "26.01." lies 43.5 pixels left of the last label, which
  // is 44 wide, and is left out. Values no longer fit above the bars.
  TRecordingCanvas narrow;
  DrawChart(narrow, {0, 0, 400, 328}, ScoreChartTitle, Runs(values), false,
            ScoreBarColor, 1.0);
  EXPECT_EQ(DateLabels(narrow),
            (std::vector<std::string>{"01.01.", "06.01.", "11.01.", "16.01.",
                                      "21.01.", "02.02."}));
  EXPECT_EQ(Bars(narrow).size(), 30u);
  EXPECT_EQ(narrow.FindText("1"), nullptr);
  TRecordingCanvas wide;
  DrawChart(wide, {0, 0, 2000, 328}, ScoreChartTitle, Runs(values), false,
            ScoreBarColor, 1.0);
  // At 2000 wide every run's date fits.
  EXPECT_EQ(DateLabels(wide).size(), 30u);
}

// Every width of the window and the printed page, at two pixel densities:
// the labels keep apart and the last run always has its label.
TEST(HistoryChart, DateLabelsNeverOverlap) {
  for (const int count : {30, 23, 45}) {
    const std::vector<TRunRec> runs = Runs(std::vector<int>(count, 7));
    for (const double scale : {1.0, 1.5}) {
      // Widths in steps of 3 from 300 to 2400, with 45 runs showing only their last 30.
      for (int width = 300; width <= 2400; width += 3) {
        SCOPED_TRACE(testing::Message() << count << " runs, " << width << " wide, scale " << scale);
        TRecordingCanvas canvas;
        DrawChart(canvas, {0, 0, width, 328}, ScoreChartTitle, runs, false, ScoreBarColor, scale);
        std::vector<std::pair<int, int>> spans;  // left, right
        for (const auto& op : canvas.OfKind(TOpKind::opText))
          if (op.Color == 0x5A5A5A && op.Text.size() == 6)
            spans.emplace_back(op.X1, op.X1 + static_cast<int>(std::ceil(
                                                  op.Text.size() * 0.6 * op.Font.PixelSize)));
        ASSERT_GE(spans.size(), 1u);
        for (std::size_t i = 1; i < spans.size(); ++i)
          ASSERT_LT(spans[i - 1].second, spans[i].first) << "labels " << i - 1 << " and " << i;
        // Whatever the thinning, the last label shown is the last run's date.
        EXPECT_EQ(DateLabels(canvas).back(), FormatDayMonth(runs.back().When));
      }
    }
  }
}

TEST(HistoryChart, NoRunsShowsTheTextCentred) {
  TRecordingCanvas canvas;
  DrawChart(canvas, {100, 50, 1100, 378}, ScoreChartTitle, {}, false,
            ScoreBarColor, 1.0);
  const auto texts = canvas.OfKind(TOpKind::opText);
  // Only two texts, the title first and then the no-runs text, and no lines at all.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1].Text, NoRunsText);
  EXPECT_EQ(texts[1].Color, 0x808080u);
  // 36 characters of 7.2 pixels: 260 wide.
  EXPECT_EQ(std::make_pair(texts[1].X1, texts[1].Y1), std::make_pair(100 + 370, 50 + 164));
  EXPECT_TRUE(canvas.OfKind(TOpKind::opLine).empty());
}

TEST(HistoryChart, FontsScaleWithThePixelDensity) {
  struct TCase {
    double Scale;
    int Title, Text;
  };
  for (const TCase& c : {TCase{1.0, 15, 12}, TCase{1.5, 22, 18}, TCase{6.25, 94, 75}}) {
    TRecordingCanvas canvas;
    DrawChart(canvas, {0, 0, 6000, 2000}, ScoreChartTitle, Runs({1, 2}), false,
              ScoreBarColor, c.Scale);
    const auto texts = canvas.OfKind(TOpKind::opText);
    // The first text is the title and the last a plain text; at scale 6.25 the text is 12 × 6.25 =
    // 75.
    EXPECT_EQ(texts.front().Font.PixelSize, c.Title) << c.Scale;
    EXPECT_EQ(texts.back().Font.PixelSize, c.Text) << c.Scale;
    EXPECT_FALSE(texts.back().Font.Bold);
  }
}

// ---------------------------------------------------------------- the page

// A 600 dpi printer, worked out by hand with the recording metrics.
TEST(HistoryPage, ScalesToThePrinterAndSharesTheHeight) {
  TRecordingCanvas canvas;
  DrawHistoryPage(canvas, 600, 6600, 5100, "Anna", Runs({3, 4}), "summary",
                  "01.02.2025, 10:30");
  const auto texts = canvas.OfKind(TOpKind::opText);
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(texts[0].Text, "Kometora - Verlauf für Anna");
  // The title sits 360 pixels in from the left and the top, the margin kept on every side here.
  EXPECT_EQ(std::make_pair(texts[0].X1, texts[0].Y1), std::make_pair(360, 360));
  EXPECT_EQ(texts[0].Font.PixelSize, 125);
  EXPECT_TRUE(texts[0].Font.Bold);
  EXPECT_EQ(texts[0].Color, 0x000000u);
  EXPECT_EQ(texts[1].Text, "Gedruckt am 01.02.2025, 10:30 Uhr");
  // 157 below the title is the line height of its 125-pixel font: 1.25 × 125 = 156.25, rounded up.
  EXPECT_EQ(std::make_pair(texts[1].X1, texts[1].Y1), std::make_pair(360, 360 + 157));
  EXPECT_EQ(texts[1].Font.PixelSize, 75);
  EXPECT_EQ(texts[2].Text, "summary");
  // 94 is ceil(1.25 × 75), one line of the 75-pixel text under the printed date.
  EXPECT_EQ(texts[2].Y1, 517 + 94);
  // Charts from 611 + 94 + 62 = 767 down, each half of 5100 - 360 - 767.
  std::vector<TRecordingCanvas::TOp> backgrounds;
  for (const auto& op : canvas.OfKind(TOpKind::opFill))
    if (op.Color == 0xFFFFFF) backgrounds.push_back(op);
  ASSERT_EQ(backgrounds.size(), 2u);
  EXPECT_EQ(std::vector<int>({backgrounds[0].X1, backgrounds[0].Y1, backgrounds[0].X2,
                              backgrounds[0].Y2}),
            std::vector<int>({360, 767, 6240, 767 + 1986}));
  EXPECT_EQ(backgrounds[1].Y1, 767 + 1986);
  EXPECT_EQ(backgrounds[1].Y2, 767 + 2 * 1986);
  EXPECT_NE(canvas.FindText(ExplodedChartTitle), nullptr);
  // The same chart title size as at scale 6.25 in the font test.
  EXPECT_EQ(canvas.FindText(ScoreChartTitle)->Font.PixelSize, 94);
}

TEST(HistoryPage, WithoutRunsEveryPartSaysSo) {
  TRecordingCanvas canvas;
  DrawHistoryPage(canvas, 300, 3300, 2550, "Bert", {}, SummaryText({}),
                  "01.02.2025, 10:30");
  int count = 0;
  for (const auto& op : canvas.OfKind(TOpKind::opText)) count += op.Text == NoRunsText;
  // The empty summary is the same text as NoRunsText, so three are the summary plus one in each of
  // the two charts.
  EXPECT_EQ(count, 3);
  EXPECT_NE(canvas.FindText(ScoreChartTitle), nullptr);
  EXPECT_NE(canvas.FindText(ExplodedChartTitle), nullptr);
}

}  // namespace
}  // namespace kometora
