/*
 * Writes and reads the summary table: four lead columns, one column for each MeasureDefs entry in
 * table order, then the detail file name. SummaryHeader and SummaryLine write the columns in the
 * order that ParseRow reads by position, so all three depend on MeasureDefs keeping its order.
 * ParseSummary keeps only the lines whose field count and every value parse.
 */
#include "assessment/USummaryFile.h"

#include "platform/ULocalTime.h"
#include "assessment/UMeasureTable.h"

namespace kometora {

namespace {

const std::string LineEnd = "\r\n";

// The columns before and after the measures.
constexpr const char* LeadHeaders[] = {"Datum", "Uhrzeit", "Art", "Bogen"};
constexpr std::size_t LeadColumns = std::size(LeadHeaders);
constexpr const char* DetailHeader = "Detaildatei";

// The lead columns, the measures and the detail name; with nine measures that is 4 + 9 + 1 = 14.
std::size_t ColumnCount() { return LeadColumns + MeasureDefs().size() + 1; }

// Measures start after the lead columns. Indexing is in range only because ParseRow checked the
// field count first, and the first unreadable measure rejects the row.
bool ReadMeasures(const std::vector<std::string>& AFields, TCancelMeasures& AMeasures) {
  std::size_t column = LeadColumns;
  for (const TMeasureDef& def : MeasureDefs())
    if (!ReadMeasureText(def, AFields[column++], TDecimalMark::dmComma, AMeasures)) return false;
  return true;
}

std::optional<TSummaryRow> ParseRow(const std::vector<std::string>& AFields) {
  // A wrong field count, e.g. from a table written with another measure list, rejects the line
  // before any field is read.
  if (AFields.size() != ColumnCount()) return std::nullopt;
  TSummaryRow row;
  const std::optional<TTestKind> kind = TestKindOf(AFields[2]);
  const std::optional<TSheetCode> code = ParseSheetCode(AFields[3]);
  if (!ParseWhen(AFields[0], AFields[1], row.When) || !kind || !code) return std::nullopt;
  if (!ReadMeasures(AFields, row.Measures)) return std::nullopt;
  row.Kind = *kind;
  row.Code = *code;
  // The detail name is taken as written, without any check.
  row.DetailName = AFields.back();
  return row;
}

}  // namespace

std::string SummaryHeader() {
  std::string header;
  for (const char* lead : LeadHeaders) header += std::string(header.empty() ? "" : ";") + lead;
  for (const TMeasureDef& def : MeasureDefs()) header += std::string(";") + def.Header;
  return header + ";" + DetailHeader;
}

std::string SummaryLine(const TCancelRecord& ARecord, const TCancelMeasures& AMeasures,
                        const std::string& ADetailName) {
  std::string line = FormatLocalTime(ARecord.Started, "%d.%m.%Y") + ";" +
                     FormatLocalTime(ARecord.Started, "%H:%M:%S") + ";" +
                     std::string(TestKindName(ARecord.Kind)) + ";" + FormatSheetCode(ARecord.Code);
  for (const TMeasureDef& def : MeasureDefs())
    line += ";" + MeasureText(def, AMeasures, TDecimalMark::dmComma);
  return line + ";" + ADetailName + LineEnd;
}

std::vector<TSummaryRow> ParseSummary(const std::vector<std::string>& ALines) {
  std::vector<TSummaryRow> rows;
  for (const std::string& line : ALines)
    if (const std::optional<TSummaryRow> row = ParseRow(SplitFields(line))) rows.push_back(*row);
  return rows;
}

}  // namespace kometora
