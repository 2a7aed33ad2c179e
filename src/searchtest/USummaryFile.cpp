/*
 * Writes and reads a player's summary lines, separated by semicolons: date, time, kind, sheet
 * code, the measures in MeasureDefs order, the detail file's name, and three discard columns on
 * discarded tests only. SummaryLine makes a new test's line, and ParseSummary turns lines back
 * into rows, dropping every line that does not parse. SummaryWithDiscard rewrites one test's line
 * within a whole file's text to mark or restore it. It also upgrades a header written before
 * discarding existed. KeptTests then leaves out the discarded rows.
 */
#include "searchtest/USummaryFile.h"

#include <cstdio>
#include <utility>

#include "searchtest/UMeasureTable.h"
#include "records/UFields.h"

namespace kometora {

namespace {

// Every line this code writes ends in CR LF; Bare strips either ending when reading.
const std::string LineEnd = "\r\n";
const std::string Utf8Bom = "\xEF\xBB\xBF";

// The columns before and after the measures.
constexpr const char* LeadHeaders[] = {"Datum", "Uhrzeit", "Art", "Bogen"};
// ParseRow reads date, time, kind and code at fields 0 to 3; the measures start right after.
constexpr std::size_t LeadColumns = std::size(LeadHeaders);
constexpr const char* DetailHeader = "Detaildatei";
// Written for a discarded test only, after the detail file's name.
constexpr const char* DiscardHeaders[] = {"Verworfen", "Verworfen am", "Grund"};
constexpr std::size_t DiscardColumns = std::size(DiscardHeaders);
constexpr std::string_view DiscardedWord = "ja";

constexpr std::pair<TDiscardReason, std::string_view> ReasonNames[] = {
    {TDiscardReason::drByMistake, "aus Versehen gestartet"},
    {TDiscardReason::drInterrupted, "unterbrochen"},
    {TDiscardReason::drEnteredWrongly, "falsch eingetragen"},
    {TDiscardReason::drOther, "anderer Grund"},
};

// A kept test's columns; a discarded one has DiscardColumns more.
std::size_t ColumnCount() { return LeadColumns + MeasureDefs().size() + 1; }

// ACount must not exceed the number of fields; WithDiscard passes ColumnCount only for a line that
// IsLineOf has already parsed.
std::string Joined(const std::vector<std::string>& AFields, std::size_t ACount) {
  std::string line;
  for (std::size_t k = 0; k < ACount; ++k) line += (k == 0 ? "" : ";") + AFields[k];
  return line;
}

// Reads one field per measure definition, in the order SummaryLine writes them, and fails on the
// first one that does not read.
bool ReadMeasures(const std::vector<std::string>& AFields, TSearchMeasures& AMeasures) {
  std::size_t column = LeadColumns;
  for (const TMeasureDef& def : MeasureDefs())
    if (!ReadMeasureText(def, AFields[column++], TDecimalMark::dmComma, AMeasures)) return false;
  return true;
}

std::optional<TDiscardReason> ReasonOf(std::string_view AName) {
  for (const auto& [reason, name] : ReasonNames)
    if (name == AName) return reason;
  return std::nullopt;
}

// "17.12.2026 10:30:05".
std::string WhenText(const TDateTime& AWhen) {
  char time[16];
  // %.2d pads each part to two digits, so 9 becomes "09".
  std::snprintf(time, sizeof time, "%.2d:%.2d:%.2d", AWhen.Hour, AWhen.Minute, AWhen.Second);
  return FormatDate(AWhen) + " " + time;
}

// The three columns after the detail file: all empty (a spreadsheet fills a
// kept test's line up to the header's width) or "ja", a valid moment and a
// reason; one not on our list (a later version's) reads as "anderer Grund",
// so that a discarded test never counts again.
bool ReadDiscard(const std::vector<std::string>& AFields, std::optional<TDiscard>& AMark) {
  // A line has exactly ColumnCount fields (kept) or three more; with six measures that is 11 or
  // 14, and any other count is refused.
  const std::size_t first = ColumnCount();
  if (AFields.size() == first) return true;
  if (AFields.size() != first + DiscardColumns) return false;
  const std::string& flag = AFields[first];
  const std::string& when = AFields[first + 1];
  const std::string& reason = AFields[first + 2];
  // An empty flag is only accepted with empty moment and reason columns.
  if (flag.empty()) return when.empty() && reason.empty();
  // The moment is split at its first blank into the date and time parts that ParseWhen takes.
  const std::size_t blank = when.find(' ');
  TDiscard mark;
  if (flag != DiscardedWord || blank == std::string::npos || reason.empty() ||
      !ParseWhen(std::string_view(when).substr(0, blank),
                 std::string_view(when).substr(blank + 1), mark.When))
    return false;
  mark.Reason = ReasonOf(reason).value_or(TDiscardReason::drOther);
  // AMark is set only when every check passed, so a refused line leaves it untouched.
  AMark = mark;
  return true;
}

std::optional<TSummaryRow> ParseRow(const std::vector<std::string>& AFields) {
  // Too few fields is refused before any field is indexed; date, time, kind and code are checked
  // before the measures and discard columns.
  if (AFields.size() < ColumnCount()) return std::nullopt;
  TSummaryRow row;
  const std::optional<TTestKind> kind = TestKindOf(AFields[2]);
  const std::optional<TSheetCode> code = ParseSheetCode(AFields[3]);
  if (!ParseWhen(AFields[0], AFields[1], row.When) || !kind || !code) return std::nullopt;
  if (!ReadMeasures(AFields, row.Measures) || !ReadDiscard(AFields, row.Discarded))
    return std::nullopt;
  row.Kind = *kind;
  row.Code = *code;
  // The detail file's name is the last kept column, whether or not discard columns follow.
  row.DetailName = AFields[ColumnCount() - 1];
  return row;
}

// The header as it was before tests could be discarded.
std::string KeptHeader() {
  std::string header;
  for (const char* lead : LeadHeaders) header += std::string(header.empty() ? "" : ";") + lead;
  for (const TMeasureDef& def : MeasureDefs()) header += std::string(";") + def.Header;
  return header + ";" + DetailHeader;
}

// A line without its line end, whether CR LF or a spreadsheet's LF.
std::string Bare(std::string ALine) {
  while (!ALine.empty() && (ALine.back() == '\n' || ALine.back() == '\r')) ALine.pop_back();
  return ALine;
}

// Matches on moment, kind, sheet code and detail name, not on measures or discard state, so a line
// already marked is still found and can be restored.
bool IsLineOf(const std::string& ALine, const TSummaryRow& ATest) {
  const std::optional<TSummaryRow> row = ParseRow(SplitFields(ALine));
  return row && row->When == ATest.When && row->Kind == ATest.Kind && row->Code == ATest.Code &&
         row->DetailName == ATest.DetailName;
}

// ALine (a test's line) with its discard columns set to AMark, or cut off.
std::string WithDiscard(const std::string& ALine, const std::optional<TDiscard>& AMark) {
  const std::vector<std::string> fields = SplitFields(ALine);
  // Cutting to ColumnCount drops any earlier discard columns before the new ones are added.
  std::string line = Joined(fields, ColumnCount());
  if (AMark)
    line += ";" + std::string(DiscardedWord) + ";" + WhenText(AMark->When) + ";" +
            std::string(DiscardReasonName(AMark->Reason));
  return line;
}

}  // namespace

std::string_view DiscardReasonName(TDiscardReason AReason) {
  for (const auto& [reason, name] : ReasonNames)
    if (reason == AReason) return name;
  // Empty for a reason not in ReasonNames.
  return {};
}

std::string SummaryHeader() {
  std::string header = KeptHeader();
  // The header always names the discard columns, even though kept lines stop at the detail file.
  for (const char* discard : DiscardHeaders) header += std::string(";") + discard;
  return header;
}

std::string SummaryLine(const TSearchRecord& ARecord, const TSearchMeasures& AMeasures,
                        const std::string& ADetailName) {
  std::string line = StoredDate(ARecord.Started) + ";" + StoredTime(ARecord.Started) + ";" +
                     std::string(TestKindName(ARecord.Kind)) + ";" + FormatSheetCode(ARecord.Code);
  for (const TMeasureDef& def : MeasureDefs())
    line += ";" + MeasureText(def, AMeasures, TDecimalMark::dmComma);
  // A new test's line has no discard columns, the width ReadDiscard accepts as kept.
  return line + ";" + ADetailName + LineEnd;
}

std::vector<TSummaryRow> ParseSummary(const std::vector<std::string>& ALines) {
  std::vector<TSummaryRow> rows;
  for (const std::string& line : ALines)
    if (const std::optional<TSummaryRow> row = ParseRow(SplitFields(line))) rows.push_back(*row);
  return rows;
}

TSummaryRow SummaryRowOf(const TSearchRecord& ARecord, const TSearchMeasures& AMeasures,
                         const std::string& ADetailName) {
  std::string line = SummaryLine(ARecord, AMeasures, ADetailName);
  // The line end is cut first, or it would stay in the last field and so in DetailName.
  line.resize(line.size() - LineEnd.size());
  // A round trip through the stored text makes the row equal to what ParseSummary reads back
  // later; a line that does not parse gives a default row.
  return ParseRow(SplitFields(line)).value_or(TSummaryRow{});
}

std::optional<std::string> SummaryWithDiscard(const std::string& AText, const TSummaryRow& ATest,
                                              const std::optional<TDiscard>& AMark) {
  std::string text;
  bool found = false;
  for (std::size_t start = 0; start < AText.size();) {
    std::size_t end = AText.find('\n', start);
    // Each line keeps its own ending; a last line without one runs to the end of the text.
    end = end == std::string::npos ? AText.size() : end + 1;
    std::string line = AText.substr(start, end - start);
    // A leading Utf8Bom is kept in front of the rewritten line, and lines that do not match are
    // passed on unchanged.
    const std::string bom = line.rfind(Utf8Bom, 0) == 0 ? Utf8Bom : "";
    const std::string bare = Bare(line.substr(bom.size()));
    // Only the first line, and only when it is the old header, is replaced; a current header stays
    // as it is.
    if (start == 0 && bare == KeptHeader()) {
      line = bom + SummaryHeader() + LineEnd;
    } else if (IsLineOf(bare, ATest)) {
      // Every matching line is rewritten, so two identical lines are both marked.
      line = bom + WithDiscard(bare, AMark) + LineEnd;
      found = true;
    }
    text += line;
    start = end;
  }
  // Nothing when no line matched, so the caller refuses rather than writing an unchanged file.
  if (!found) return std::nullopt;
  return text;
}

std::vector<TSummaryRow> KeptTests(const std::vector<TSummaryRow>& ATests) {
  std::vector<TSummaryRow> kept;
  for (const TSummaryRow& test : ATests)
    if (!test.Discarded) kept.push_back(test);
  return kept;
}

}  // namespace kometora
