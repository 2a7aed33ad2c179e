// The summary of a player's search tests: one line per test, written like
// the run protocol (UTF-8 with BOM, CR LF, ";", a German header) and with a
// decimal comma, so that German spreadsheets read the measures as numbers.
// Columns: Datum; Uhrzeit; Art; Bogen; the measures of UMeasureTable.h in
// table order; Detaildatei.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "assessment/UCancelMeasures.h"
#include "assessment/UCancelRecord.h"
#include "protocol/UHistory.h"

namespace kometora {

// The header line without its line end.
std::string SummaryHeader();
// The test's line, ending in CR LF.
std::string SummaryLine(const TCancelRecord& ARecord, const TCancelMeasures& AMeasures,
                        const std::string& ADetailName);

struct TSummaryRow {
  TDateTime When;  // local time
  TTestKind Kind = TTestKind::tkScreen;
  TSheetCode Code;
  TCancelMeasures Measures;
  std::string DetailName;  // "2026-12-17_10-30-05.csv"
};

// The rows of a summary file's lines, in order; the header, blank lines and
// lines that are not a test's line are skipped.
std::vector<TSummaryRow> ParseSummary(const std::vector<std::string>& ALines);

}  // namespace kometora
