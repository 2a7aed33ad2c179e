// The stored search tests through this system's own file system (the
// Windows build runs it under Wine): the detail and summary files as
// written and read back, the player's file name, and the odd files that a
// shared data folder may hold in their place.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "searchtest/USearchTestStore.h"
#include "searchtest/USearchMeasures.h"
#include "platform/UFileUtil.h"
#include "records/UFields.h"
#include "searchtest/UMeasureTable.h"
#include "held_file.h"
#include "local_time.h"
#include "temp_folder.h"

namespace kometora {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

// The UTF-8 byte order mark that the detail text and the summary file are expected to begin with;
// Lines skips it and the expected file contents put it in front.
const std::string Bom = "\xEF\xBB\xBF";

// The entries of a folder but the lock file that the Windows side keeps in
// a folder it locks.
std::vector<std::string> Names(const std::string& AFolder) {
  // Lists entry names sorted, so that ExpectOnly compares sets of names and not the order the file
  // system returns them in.
  std::vector<std::string> names;
  std::error_code error;
  // The error_code overload makes a missing or unreadable folder give an empty list instead of
  // throwing.
  for (const auto& entry : fs::directory_iterator(test::U8Path(AFolder), error)) {
    // Taken as u8string so that names such as "Jörg_ A_B_" come back as UTF-8 bytes on both Linux
    // and Windows.
    const std::u8string name = entry.path().filename().u8string();
    if (name != u8".kometora-lock") names.emplace_back(name.begin(), name.end());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Splits text on CR LF after an optional leading byte order mark; a trailing piece with no CR LF
// after it is not returned. Example: Bom + "a\r\nb\r\n" gives {"a", "b"}.
std::vector<std::string> Lines(const std::string& AText) {
  std::vector<std::string> lines;
  // rfind at position 0 is a starts-with test: it returns 0 only when the text begins with the
  // mark.
  std::size_t start = AText.rfind(Bom, 0) == 0 ? Bom.size() : 0;
  for (std::size_t end; (end = AText.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(AText.substr(start, end - start));
  return lines;
}

// A test of the sheet of seed 77: the left half's targets, a misclick and a revisit.
class SearchTestFiles : public ::testing::Test {
 protected:
  // FRecord is set by its member initializer before this runs, so the sheet is made from its seed
  // 77 and layout version. Note the argument order of MakeSheet: seed first, then version.
  void SetUp() override {
    FSheet = MakeSheet(FRecord.Code.Seed, FRecord.Code.Version).value();
    // A fixed start makes DetailFileName and every summary line the same on each run.
    FRecord.Started = std::chrono::system_clock::from_time_t(1765963805);
    std::int32_t time = 0;
    // Each target in the left half of the bands is clicked 700 ms after the one before, 3 units
    // right of and 2 above its centre; so the first click comes at 700 ms, which clickAt below
    // repeats.
    for (const TSymbol& symbol : FSheet.Symbols)
      if (IsTarget(symbol) && BandOf(symbol.X) < SheetBands / 2)
        Click(time += 700, symbol.X + 3, symbol.Y - 2);
    // A click at (1,1) in the corner, 500 ms later; OlderPaperFilesWithRevisitsStillRead asserts
    // that it is classified as a misclick.
    Click(time += 500, 1, 1);
    // The first click's exact point once more, 400 ms later; it is classified as a revisit, as
    // asserted later.
    Click(time += 400, FRecord.Clicks.front().X, FRecord.Clicks.front().Y);
    // The whole test is taken to end 2000 ms after the last click.
    FRecord.TotalMs = time + 2000;
  }

  void Click(std::int32_t ATimeMs, std::int32_t AX, std::int32_t AY) {
    // ClassifyClick is given the clicks so far, so calls must follow the time order; a point
    // already found only becomes a revisit because the earlier find is in the list.
    FRecord.Clicks.push_back(ClassifyClick(FSheet, FRecord.Clicks, ATimeMs, AX, AY));
  }

  TStoreResult Store(const std::string& APlayer = "Anna") {
    return StoreSearchTest(FFolder, APlayer, FSheet, FRecord);
  }

  // The line expected for the first store of FRecord; a second store of the same record names its
  // detail file with "_2" instead.
  std::string SummaryLineOfTest() const {
    return SummaryLine(FRecord, ComputeMeasures(FSheet, FRecord), DetailFileName(FRecord.Started));
  }

  // Nothing of ours outside the given names: no temporary copies.
  void ExpectOnly(const std::string& AFolder, const std::vector<std::string>& ANames) {
    EXPECT_EQ(Names(AFolder), ANames) << AFolder;
  }

  // FRoot is declared before FFolder, so its path exists when FFolder is built from it; the
  // Suchtests folder itself is not created here, and each store must make it.
  test::TTempFolder FRoot;
  std::string FFolder = FRoot.Path() + "Suchtests/";
  TSheet FSheet;
  TSearchRecord FRecord{TTestKind::tkScreen, {CurrentLayoutVersion, 77}, {}, {}, {}};
};

// The detail text is checked by its form and then by reading it back field for field.
TEST_F(SearchTestFiles, DetailReadsBackAsWritten) {
  const std::string text = DetailText(FSheet, FRecord);
  ASSERT_EQ(text.rfind(Bom, 0), 0u);
  // The first line feed must directly follow a carriage return, which holds only if lines end in
  // CR LF.
  EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1) << "CR LF";
  const std::vector<std::string> lines = Lines(text);
  // Four leading lines, two single lines, one line per symbol, one more line, then one line per
  // click; the clicks are the last lines.
  EXPECT_EQ(lines.size(), 4 + 1 + 1 + FSheet.Symbols.size() + 1 + FRecord.Clicks.size());
  EXPECT_EQ(lines.front(), "Test;Bildschirm");
  EXPECT_EQ(lines[1], "Bogen;" + FormatSheetCode(FRecord.Code));
  const std::optional<TDetail> back = ParseDetail(lines);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Sheet.Symbols, FSheet.Symbols);
  EXPECT_EQ(back->Record.Clicks, FRecord.Clicks);
  EXPECT_EQ(back->Record.Kind, FRecord.Kind);
  EXPECT_EQ(back->Record.Code, FRecord.Code);
  EXPECT_EQ(back->Record.TotalMs, FRecord.TotalMs);
  EXPECT_EQ(back->Record.Started, FRecord.Started);
}

// Lines of other kinds are skipped; everything else must be whole and the
// sheet's, or the file is refused with its reason.
TEST_F(SearchTestFiles, CorruptDetailFilesAreRefused) {
  const std::vector<std::string> good = Lines(DetailText(FSheet, FRecord));
  // symbol0 = 4 + 1 + 1 is the index of the first symbol line; click1 is the index of the first
  // click line, since clicks end the file.
  const std::size_t symbol0 = 6, click1 = good.size() - FRecord.Clicks.size();
  ASSERT_EQ(good[symbol0].rfind("Symbol;0;", 0), 0u);
  // The first click must be a find, since the click lines built below name its target.
  ASSERT_EQ(FRecord.Clicks[0].Hit, TClickHit::chTarget);
  const TSymbol& firstTarget = FSheet.Symbols[*FRecord.Clicks[0].Symbol];
  const std::string target0 = std::to_string(*FRecord.Clicks[0].Symbol);
  // Builds a replacement for the first click line: number 1 at 700 ms, as in SetUp, with the given
  // point and the first click's target.
  const auto clickAt = [&](std::int32_t AX, std::int32_t AY) {
    return "Klick;1;700;" + std::to_string(AX) + ";" + std::to_string(AY) + ";Ziel;" + target0;
  };
  // The index of the first symbol that is no target, for a find that names a non-target symbol.
  const std::string star = std::to_string(std::find_if(FSheet.Symbols.begin(), FSheet.Symbols.end(),
                                                       [](const TSymbol& S) { return !IsTarget(S); }) -
                                          FSheet.Symbols.begin());
  // One unit to the right: "Symbol;3;Stein;1234;567" becomes "…;1235;567".
  const auto Moved = [](const std::string& ALine) {
    std::vector<std::string> f = SplitFields(ALine);
    return f[0] + ";" + f[1] + ";" + f[2] + ";" + std::to_string(std::stoi(f[3]) + 1) + ";" + f[4];
  };
  struct TRow {
    const char* Name;
    std::function<void(std::vector<std::string>&)> Change;
    // Refusal is a C string; an empty one means the changed lines must still read.
    const char* Refusal;  // a part of the reason; empty: read as written
  };
  const TRow rows[] = {
      {"lines of other kinds", [](auto& L) { L.insert(L.begin() + 6, {"", "Unsinn;;;", "Notiz;frei"}); }, ""},
      {"a find at one symbol size", [&](auto& L) { L[click1] = clickAt(firstTarget.X + SymbolSize, firstTarget.Y); }, ""},
      {"cut inside the symbols", [&](auto& L) { L.resize(symbol0 + 120); }, "Die Symbolliste bricht nach 120 von 192"},
      {"cut before the symbols", [&](auto& L) { L.resize(symbol0); }, "bricht nach 0 von 192"},
      {"one bad symbol line", [&](auto& L) { L[symbol0 + 40] = "Symbol;40;Komet;x;1"; }, "Zeile 47: Symbol unlesbar"},
      {"a symbol line missing", [&](auto& L) { L.erase(L.begin() + symbol0 + 40); }, "Zeile 47: Symbol unlesbar"},
      {"a symbol moved", [&](auto& L) { L[symbol0 + 3] = Moved(L[symbol0 + 3]); }, "nicht die des Bogens 100-000-2D3"},
      {"another sheet's code", [&](auto& L) { L[1] = "Bogen;" + FormatSheetCode({CurrentLayoutVersion, 78}); }, "nicht die des Bogens"},
      {"no code", [&](auto& L) { L.erase(L.begin() + 1); }, "Der Bogencode fehlt"},
      {"no kind", [&](auto& L) { L.erase(L.begin()); }, "Die Testart fehlt"},
      {"a find far from its target", [&](auto& L) { L[click1] = clickAt(firstTarget.X + SymbolSize, firstTarget.Y + 1); }, "liegt nicht bei seinem Ziel"},
      {"a find on a star", [&](auto& L) { L[click1] = "Klick;1;700;1;1;Ziel;" + star; }, "Klick unlesbar"},
      {"a find beyond the sheet", [&](auto& L) { L[click1] = "Klick;1;700;1;1;Ziel;9999"; }, "Klick unlesbar"},
      {"a misclick naming a target", [&](auto& L) { L[click1] = "Klick;1;700;1;1;Fehlklick;" + target0; }, "Klick unlesbar"},
      {"a click line missing", [&](auto& L) { L.erase(L.begin() + click1); }, "Klick unlesbar oder nicht in der Reihenfolge"},
      {"a click cut short", [&](auto& L) { L.back() = L.back().substr(0, 12); }, "Klick unlesbar"},
  };
  for (const TRow& row : rows) {
    std::vector<std::string> lines = good;
    row.Change(lines);
    const TDetailRead read = ReadDetail(lines);
    // Tests for an empty Refusal string by its first character.
    if (*row.Refusal == 0) {
      ASSERT_TRUE(read.Detail) << row.Name << ": " << read.Refusal;
      EXPECT_EQ(read.Detail->Sheet.Symbols, FSheet.Symbols) << row.Name;
      EXPECT_EQ(read.Detail->Record.Clicks.size(), FRecord.Clicks.size()) << row.Name;
    } else {
      EXPECT_FALSE(read.Detail) << row.Name;
      // Only a part of the reason has to match, so wording around it may change.
      EXPECT_NE(read.Refusal.find(row.Refusal), std::string::npos) << row.Name << ": " << read.Refusal;
    }
  }
  // A first line that is not the kind line gets this whole fixed reason.
  EXPECT_EQ(ReadDetail({"Unsinn;1", "x"}).Refusal, "Keine Detaildatei eines Suchtests.");
}

// Paper sheets entered by earlier versions kept the therapist's second
// clicks and stray clicks as revisits and misclicks; such files still read.
TEST_F(SearchTestFiles, OlderPaperFilesWithRevisitsStillRead) {
  // A paper test has no total time, but its clicks keep the misclick and the revisit made in
  // SetUp.
  FRecord.Kind = TTestKind::tkPaper;
  FRecord.TotalMs.reset();
  ASSERT_EQ(FRecord.Clicks.back().Hit, TClickHit::chRevisit);
  ASSERT_EQ(FRecord.Clicks[FRecord.Clicks.size() - 2].Hit, TClickHit::chMisclick);
  const std::optional<TDetail> back = ParseDetail(Lines(DetailText(FSheet, FRecord)));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Record.Clicks, FRecord.Clicks);
}

// The line as a spreadsheet and a script see it, written out by hand.
const std::string Header =
    "Datum;Uhrzeit;Art;Bogen;CoC horizontal;CoC vertikal;Gefunden links;Gefunden rechts;"
    "Übersehen links;Übersehen rechts;Fehlklicks;Erneut markiert;Erneut sofort;Erneut später;"
    "Erster Fund x;Erster Fund y;Erster Fund Quadrant;Dauer (s);Q-Wert;Kreuzungsrate;"
    "Abstand standardisiert;Best R;Gesamtzeit (s);Detaildatei";
// The 24 fields of Header, filled by hand: German dates, decimal commas, four decimals, and empty
// fields where a measure is not set (Q-Wert and Abstand standardisiert).
const std::string Line =
    "17.12.2026;10:30:05;Bildschirm;100-000-2D3;-0,4219;0,0500;30;2;2;30;1;1;0;1;0,0000;1,0000;"
    "oben links;61,2000;;0,2500;;0,9000;95,0000;2026-12-17_10-30-05.csv";

TEST(SummaryFile, ALineIsWrittenAsThisLiteralAndReadsBack) {
  // TotalMs 95000 appears as "95,0000" in the Gesamtzeit field.
  TSearchRecord record{TTestKind::tkScreen, {CurrentLayoutVersion, 77}, {}, {}, 95000};
  // LocalTime is used so that the date and time written in the line are 17.12.2026 10:30:05 in any
  // time zone.
  record.Started = test::LocalTime(2026, 12, 17, 10, 30, 5);
  TSearchMeasures m;
  // -0.42186 is rounded to four places: it is written as "-0,4219" and reads back as -0.4219, as
  // checked below.
  m.CocX = -0.42186;
  m.CocY = 0.05;
  m.FoundLeft = 30, m.FoundRight = 2, m.MissedLeft = 2, m.MissedRight = 30;
  m.Misclicks = 1, m.Revisits = 1, m.RevisitsImmediate = 0, m.RevisitsDelayed = 1;
  m.FirstXcal = 0.0, m.FirstYcal = 1.0, m.FirstQuadrant = TQuadrant::quUpperLeft;
  m.DurationSec = 61.2, m.IntersectionRate = 0.25, m.BestR = 0.9, m.TotalSec = 95.0;
  EXPECT_EQ(SummaryLine(record, m, "2026-12-17_10-30-05.csv"), Line + "\r\n");
  // The written header adds three discard columns to the older Header.
  EXPECT_EQ(SummaryHeader(), Header + ";Verworfen;Verworfen am;Grund");
  // A file with the older header and no discard columns still reads.
  const std::vector<TSummaryRow> rows = ParseSummary({Header, Line});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].When, (TDateTime{2026, 12, 17, 10, 30, 5}));
  EXPECT_EQ(rows[0].Code, (TSheetCode{CurrentLayoutVersion, 77}));
  EXPECT_EQ(rows[0].DetailName, "2026-12-17_10-30-05.csv");
  EXPECT_FALSE(rows[0].Discarded);
  EXPECT_DOUBLE_EQ(*rows[0].Measures.CocX, -0.4219);
  EXPECT_EQ(rows[0].Measures.FoundRight, 2);
  // The empty Q-Wert field reads back as no value.
  EXPECT_FALSE(rows[0].Measures.QScore);
}

// A file of the older header with two tests: the second is discarded and
// restored; only its line and the header change.
TEST(SummaryFile, ADiscardMarksOneLineAndARestoreTakesItOff) {
  const std::string bom = "\xEF\xBB\xBF";
  // Line with another date and detail name: substr skips the 10 characters of "17.12.2026" and
  // drops the last 23, the length of "2026-12-17_10-30-05.csv", since 10 + (size - 33) = size -
  // 23.
  const std::string other = "16.12.2026" + Line.substr(10, Line.size() - 33) +
                            "2026-12-16_10-30-05.csv";
  const std::string older = bom + Header + "\r\n" + other + "\r\n" + Line + "\r\n";
  // ParseSummary also reads a line with no header before it.
  const TSummaryRow test = ParseSummary({Line})[0];
  const TDiscard mark{{2026, 12, 18, 9, 5, 0}, TDiscardReason::drInterrupted};
  const std::optional<std::string> discarded = SummaryWithDiscard(older, test, mark);
  ASSERT_TRUE(discarded);
  // Only the header and the discarded line change; the other line gets no empty discard fields.
  EXPECT_EQ(*discarded, bom + Header + ";Verworfen;Verworfen am;Grund\r\n" + other + "\r\n" +
                            Line + ";ja;18.12.2026 09:05:00;unterbrochen\r\n");
  const std::vector<TSummaryRow> rows = ParseSummary(Lines(*discarded));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_FALSE(rows[0].Discarded);
  EXPECT_EQ(rows[1].Discarded, mark);
  // KeptTests leaves out discarded rows, so only the 16 December test remains.
  ASSERT_EQ(KeptTests(rows).size(), 1u);
  EXPECT_EQ(KeptTests(rows)[0].DetailName, "2026-12-16_10-30-05.csv");
  const std::optional<std::string> restored = SummaryWithDiscard(*discarded, test, std::nullopt);
  ASSERT_TRUE(restored);
  // After the restore the header keeps the three discard columns, and the line loses its suffix.
  EXPECT_EQ(*restored, bom + SummaryHeader() + "\r\n" + other + "\r\n" + Line + "\r\n");
  TSummaryRow elsewhere = test;
  elsewhere.DetailName = "2026-12-17_10-30-05_2.csv";
  // A row that differs only in DetailName matches no line, so the match depends on the detail
  // name.
  EXPECT_FALSE(SummaryWithDiscard(older, elsewhere, mark)) << "no line of that test";
}

TEST_F(SearchTestFiles, SummaryReaderSkipsBadLines) {
  const std::string line = SummaryLineOfTest();
  // The summary line ends in CR LF; these two characters are cut off.
  const std::string good = line.substr(0, line.size() - 2);
  const std::vector<std::string> fields = SplitFields(good);
  const auto with = [&](std::size_t AField, const std::string& AText) {
    std::vector<std::string> changed = fields;
    changed[AField] = AText;
    std::string text;
    for (const std::string& field : changed) text += (text.empty() ? "" : ";") + field;
    return text;
  };
  // Field 16 is the first find's quadrant, which one of the lines below replaces.
  ASSERT_EQ(fields[16], "oben links");
  // Only the two plain good lines pass. Each other line has a single defect: empty, one field too
  // many, one too few, no 31 February, an unknown kind, a bad sheet code, a decimal point, an
  // empty count, an unknown quadrant, or a broken discard mark.
  const std::vector<std::string> lines = {
      SummaryHeader(), good, "", good + ";zuviel", good.substr(0, good.rfind(';')),
      with(0, "31.02.2026"), with(2, "Fernseher"), with(3, "AAA-AAA-AAA"),
      with(4, "-0.5"), with(6, ""), with(16, "Mitte"), good,
      good + ";ja;18.12.2026;unterbrochen",          // no time
      good + ";ja;18.12.2026 09:05:00;",             // no reason
      good + ";nein;18.12.2026 09:05:00;unterbrochen",
      good + ";;;unterbrochen", good + ";ja;18.12.2026 09:05:00"};
  EXPECT_EQ(ParseSummary(lines).size(), 2u);
  // Three empty discard fields mean not discarded.
  EXPECT_EQ(ParseSummary({good + ";;;"}).size(), 1u) << "filled up by a spreadsheet";
  const std::vector<TSummaryRow> later = ParseSummary({good + ";ja;18.12.2026 09:05:00;müde"});
  ASSERT_EQ(later.size(), 1u) << "a reason of a later version";
  // A reason this version does not know reads as drOther and keeps the date and time.
  EXPECT_EQ(later[0].Discarded,
            (TDiscard{{2026, 12, 18, 9, 5, 0}, TDiscardReason::drOther}));
}

TEST_F(SearchTestFiles, StoresDetailAndSummaryBesideEachOther) {
  // The same record is stored twice; the second detail file gets the "_2" suffix instead of
  // overwriting the first.
  const TStoreResult first = Store();
  ASSERT_TRUE(first.Stored) << first.Message;
  const TStoreResult second = Store();
  ASSERT_TRUE(second.Stored) << second.Message;
  // The first 19 characters of the detail name, the date and time part, shared by both files.
  const std::string stem = DetailFileName(FRecord.Started).substr(0, 19);
  ExpectOnly(FFolder, {"Anna", "Anna.csv"});
  ExpectOnly(FFolder + "Anna", {stem + ".csv", stem + "_2.csv"});
  EXPECT_EQ(first.DetailFile, FFolder + "Anna/" + stem + ".csv");
  EXPECT_EQ(ReadFile(first.DetailFile), DetailText(FSheet, FRecord));
  // The first ".csv" in the summary line is the detail name at its end, so replace changes only
  // that name.
  EXPECT_EQ(ReadFile(FFolder + "Anna.csv"), Bom + SummaryHeader() + "\r\n" + SummaryLineOfTest() +
                                              SummaryLineOfTest().replace(
                                                  SummaryLineOfTest().find(".csv"), 4, "_2.csv"));
  const std::vector<TSummaryRow> rows = ReadSearchTests(FFolder, "Anna");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].DetailName, stem + "_2.csv");
  const std::optional<TDetail> detail = ReadDetailFile(FFolder + "Anna/" + rows[1].DetailName);
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->Record.Clicks, FRecord.Clicks);
}

// One player in any letter case, on a file system that tells cases apart:
// the tests typed as "anna" join Anna's summary and detail folder.
TEST_F(SearchTestFiles, OnePlayerInAnyLetterCaseHasOneSummary) {
  ASSERT_TRUE(Store("Anna").Stored);
  // The first spelling named the folder and the summary; later spellings are stored under them,
  // with no new entries.
  ASSERT_TRUE(Store("anna").Stored);
  ASSERT_TRUE(Store("ANNA").Stored);
  ExpectOnly(FFolder, {"Anna", "Anna.csv"});
  EXPECT_EQ(ReadSearchTests(FFolder, "aNNa").size(), 3u);
  EXPECT_EQ(Names(FFolder + "Anna").size(), 3u);
}

// The protocol's name rule: the characters a file name cannot hold become "_".
TEST_F(SearchTestFiles, PlayerNamesFollowTheProtocolsRule) {
  // ':', '/' and '?' each become '_'; the space and 'ö' stay.
  ASSERT_TRUE(Store("Jörg: A/B?").Stored);
  ExpectOnly(FFolder, {"Jörg_ A_B_", "Jörg_ A_B_.csv"});
  // Reading with the name as typed finds the stored test, so the same rule is applied when
  // reading.
  EXPECT_EQ(ReadSearchTests(FFolder, "Jörg: A/B?").size(), 1u);
  // An empty player name is refused.
  EXPECT_FALSE(Store("").Stored);
}

// A folder in the summary file's place: the line waits in the pending file,
// is read from there, and goes first into the summary once it can be written.
TEST_F(SearchTestFiles, ASummaryThatCannotBeWrittenKeepsThePendingLine) {
  // A folder named like the summary file keeps it from being written.
  fs::create_directories(test::U8Path(FFolder + "Anna.csv"));
  const TStoreResult result = Store();
  ASSERT_TRUE(result.Stored) << result.Message;
  // The pending file holds exactly the line, CR LF included.
  EXPECT_EQ(ReadFile(FFolder + "Anna_ausstehend.txt"), SummaryLineOfTest());
  EXPECT_EQ(ReadSearchTests(FFolder, "Anna").size(), 1u);
  fs::remove(test::U8Path(FFolder + "Anna.csv"));
  const std::string first = SummaryLineOfTest();
  // Five seconds later, so the second test has its own detail name.
  FRecord.Started += std::chrono::seconds(5);
  ASSERT_TRUE(Store().Stored);
  // Once the line is merged, the pending file is gone.
  ExpectOnly(FFolder, {"Anna", "Anna.csv"});
  EXPECT_EQ(ReadFile(FFolder + "Anna.csv"),
            Bom + SummaryHeader() + "\r\n" + first + SummaryLineOfTest());
  EXPECT_EQ(ReadSearchTests(FFolder, "Anna").size(), 2u);
}

// A discard reaches a line still waiting in the pending file; while the
// summary cannot be written anew, it is refused and nothing changes.
TEST_F(SearchTestFiles, ADiscardTakesInThePendingLineOrIsRefusedWhole) {
  ASSERT_TRUE(Store().Stored);
  FRecord.Started += std::chrono::seconds(5);
  fs::rename(test::U8Path(FFolder + "Anna.csv"), test::U8Path(FFolder + "Anna.bak"));
  fs::create_directories(test::U8Path(FFolder + "Anna.csv"));
  // The summary is moved aside and replaced by a folder, so the second test's line waits in the
  // pending file.
  ASSERT_TRUE(Store().Stored);
  const std::vector<TSummaryRow> before = ReadSearchTests(FFolder, "Anna");
  // Only the pending line is read while the summary is a folder.
  ASSERT_EQ(before.size(), 1u) << "the second test waits";
  const TDiscard mark{{2026, 12, 18, 9, 5, 0}, TDiscardReason::drByMistake};
  const TStoreResult refused = MarkDiscarded(FFolder, "Anna", before[0], mark);
  EXPECT_FALSE(refused.Stored);
  EXPECT_EQ(refused.Message.rfind("Der Suchtest kann gerade nicht geändert werden.", 0), 0u);
  // The refused discard left the pending line as it was.
  EXPECT_EQ(ReadFile(FFolder + "Anna_ausstehend.txt"), SummaryLineOfTest());
  fs::remove(test::U8Path(FFolder + "Anna.csv"));
  fs::rename(test::U8Path(FFolder + "Anna.bak"), test::U8Path(FFolder + "Anna.csv"));
  // The summary is back: its line and the pending line are read together.
  const std::vector<TSummaryRow> both = ReadSearchTests(FFolder, "Anna");
  ASSERT_EQ(both.size(), 2u);
  const std::string waiting = ReadFile(FFolder + "Anna.csv");
  {
    // While held exists, the discard must fail without touching the summary.
    const test::THeldFile held(FFolder + "Anna.csv");  // a spreadsheet would save over it
    ASSERT_TRUE(held.Held());
    EXPECT_FALSE(MarkDiscarded(FFolder, "Anna", both[1], mark).Stored);
  }
  EXPECT_EQ(ReadFile(FFolder + "Anna.csv"), waiting);
  // With the summary free, the discard first takes in the pending line and then marks it.
  const TStoreResult marked = MarkDiscarded(FFolder, "Anna", both[1], mark);
  ASSERT_TRUE(marked.Stored) << marked.Message;
  ExpectOnly(FFolder, {"Anna", "Anna.csv"});
  const std::vector<TSummaryRow> after = ReadSearchTests(FFolder, "Anna");
  ASSERT_EQ(after.size(), 2u);
  EXPECT_FALSE(after[0].Discarded);
  EXPECT_EQ(after[1].Discarded, mark);
  ASSERT_TRUE(MarkDiscarded(FFolder, "Anna", both[1], std::nullopt).Stored);
  EXPECT_EQ(KeptTests(ReadSearchTests(FFolder, "Anna")).size(), 2u);
}

// A spreadsheet holds the summary open: the line waits beside it.
TEST_F(SearchTestFiles, AHeldSummaryKeepsThePendingLine) {
  // The first store writes the summary; the second finds it held.
  ASSERT_TRUE(Store().Stored);
  const std::string before = ReadFile(FFolder + "Anna.csv");
  FRecord.Started += std::chrono::seconds(5);
  {
    const test::THeldFile held(FFolder + "Anna.csv");
    ASSERT_TRUE(held.Held());
    const TStoreResult result = Store();
    ASSERT_TRUE(result.Stored) << result.Message;
  }
  // The held summary is not changed; the store reports success because the line waits beside it.
  EXPECT_EQ(ReadFile(FFolder + "Anna.csv"), before);
  EXPECT_EQ(ReadFile(FFolder + "Anna_ausstehend.txt"), SummaryLineOfTest());
  EXPECT_EQ(ReadSearchTests(FFolder, "Anna").size(), 2u);
}

// A file in the place of the player's folder, or of the whole folder:
// nothing is stored, and the window gets a German message that names it.
TEST_F(SearchTestFiles, AFileInAFoldersPlaceRefusesTheTest) {
  // Two cases: a file where the player's folder belongs, and a file where the Suchtests folder
  // belongs (no trailing slash).
  for (const std::string& blocked : {FFolder + "Anna", FRoot.Path() + "Suchtests"}) {
    // Clears everything from the case before.
    fs::remove_all(test::U8Path(FFolder));
    fs::create_directories(test::U8Path(FolderOf(blocked)));
    WriteFile(blocked, "fremd");
    const TStoreResult result = Store();
    EXPECT_FALSE(result.Stored) << blocked;
    EXPECT_EQ(result.Message.rfind("Der Suchtest kann nicht gespeichert werden:\n", 0), 0u)
        << result.Message;
    // The file in the folder's place keeps its content.
    EXPECT_EQ(ReadFile(blocked), "fremd");
  }
}

// Links in place of the player's folder and of the summary: the test is
// refused or its line waits, and nothing is written where they lead.
TEST_F(SearchTestFiles, LinksAreNeverWrittenThrough) {
  const std::string outside = FRoot.Path() + "outside/";
  fs::create_directories(test::U8Path(outside));
  WriteFile(outside + "Anna.csv", "fremd");
  fs::create_directories(test::U8Path(FFolder));
  // A folder link as the player's folder and a file link as the summary, both leading into
  // outside.
  if (!test::MakeSymbolicLink(outside, FFolder + "Anna", true) ||
      !test::MakeSymbolicLink(outside + "Anna.csv", FFolder + "Anna.csv", false))
    GTEST_SKIP() << "no symbolic links here";
  // With a link as the player's folder, nothing is stored.
  EXPECT_FALSE(Store().Stored);
  // Removes only the folder link, not what it leads to; the summary link stays.
  fs::remove(test::U8Path(FFolder + "Anna"));
  const TStoreResult result = Store();
  ASSERT_TRUE(result.Stored) << result.Message;
  // The detail goes into a new real folder, and the line waits because the summary is a link.
  EXPECT_EQ(ReadFile(FFolder + "Anna_ausstehend.txt"), SummaryLineOfTest());
  // outside still holds only its own file, with its content unchanged.
  ExpectOnly(outside, {"Anna.csv"});
  EXPECT_EQ(ReadFile(outside + "Anna.csv"), "fremd");
}

}  // namespace
}  // namespace kometora
