// The summary of a player's search tests: one line per test, written like
// the run protocol (UTF-8 with BOM, CR LF, ";", a German header) and with a
// decimal comma, so that German spreadsheets read the measures as numbers.
// Columns: Datum; Uhrzeit; Art; Bogen; the measures of UMeasureTable.h in
// table order; Detaildatei; then, for a discarded test only, Verworfen;
// Verworfen am; Grund. A kept test's line ends after Detaildatei, as lines
// always did, so that every older file reads alike and older copies of the
// program still read every kept test.
#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "searchtest/USearchMeasures.h"
#include "searchtest/USearchRecord.h"
#include "records/UDateTime.h"

namespace kometora {

// Why a test was discarded, as the therapist chooses it from a list.
enum class TDiscardReason { drByMistake, drInterrupted, drEnteredWrongly, drOther };

inline constexpr std::array<TDiscardReason, 4> DiscardReasons = {
    TDiscardReason::drByMistake, TDiscardReason::drInterrupted,
    TDiscardReason::drEnteredWrongly, TDiscardReason::drOther};

// The German words, in the file and in the windows: "aus Versehen gestartet" …
std::string_view DiscardReasonName(TDiscardReason AReason);

// A discarded test stays in its files, with when and why it was discarded.
struct TDiscard {
  TDateTime When;  // local time
  TDiscardReason Reason = TDiscardReason::drOther;
  bool operator==(const TDiscard&) const = default;
};

// The header line without its line end.
std::string SummaryHeader();
// The test's line, ending in CR LF.
std::string SummaryLine(const TSearchRecord& ARecord, const TSearchMeasures& AMeasures,
                        const std::string& ADetailName);

struct TSummaryRow {
  TDateTime When;  // local time
  TTestKind Kind = TTestKind::tkScreen;
  TSheetCode Code;
  TSearchMeasures Measures;
  std::string DetailName;  // "2026-12-17_10-30-05.csv"
  std::optional<TDiscard> Discarded;
};

// The rows of a summary file's lines, in order; the header, blank lines and
// lines that are not a test's line are skipped.
std::vector<TSummaryRow> ParseSummary(const std::vector<std::string>& ALines);

// The row that SummaryLine's line reads back as.
TSummaryRow SummaryRowOf(const TSearchRecord& ARecord, const TSearchMeasures& AMeasures,
                         const std::string& ADetailName);

// A summary file's whole text with the line of ATest (found by its date,
// time, kind, sheet and detail file) marked as discarded by AMark, or its
// mark taken off when there is none. Every other byte stays as it was; an
// older header gains the discard columns. Nothing when no line is ATest's.
std::optional<std::string> SummaryWithDiscard(const std::string& AText, const TSummaryRow& ATest,
                                              const std::optional<TDiscard>& AMark);

// The tests that count: those not discarded, in their order.
std::vector<TSummaryRow> KeptTests(const std::vector<TSummaryRow>& ATests);

}  // namespace kometora
