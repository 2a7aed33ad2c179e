#include "progress/UOverviewExport.h"

#include <array>
#include <string_view>

#include "platform/UFileUtil.h"
#include "assessment/UMeasureTable.h"

namespace kometora {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view LineEnd = "\r\n";
constexpr char Separator = ';';
constexpr std::string_view CocKey = "coc_x";

// The CoC written as the search tests' summary writes it.
std::string CocText(const std::optional<double>& AValue) {
  TCancelMeasures measures;
  measures.CocX = AValue;
  for (const TMeasureDef& def : MeasureDefs())
    if (def.Key == CocKey) return MeasureText(def, measures, TDecimalMark::dmComma);
  return {};
}

std::string CountText(const std::optional<std::int64_t>& AValue) {
  return AValue ? std::to_string(*AValue) : std::string();
}

std::string DateText(const std::optional<TDateTime>& AValue) {
  return AValue ? FormatDate(*AValue) : std::string();
}

using R = TOverviewRow;

struct TOverviewColumn {
  const char* Header;
  std::string (*Text)(const R&);
};

constexpr std::array<TOverviewColumn, 8> Columns = {{
    {"Name",              [](const R& A) { return A.Name; }},
    {"Letztes Training",  [](const R& A) { return DateText(A.LastTraining); }},
    {"Minuten 7 Tage",    [](const R& A) { return CountText(A.MinutesLast7); }},
    {"Minuten 28 Tage",   [](const R& A) { return CountText(A.MinutesLast28); }},
    {"Durchgänge",        [](const R& A) { return CountText(A.Runs); }},
    {"Letzter Suchtest",  [](const R& A) { return DateText(A.LastTest); }},
    {"CoC horizontal",    [](const R& A) { return CocText(A.LastCoc); }},
    {"CoC seit erstem Test", [](const R& A) { return CocText(A.CocChange); }},
}};

// A name holding the separator or a quote is quoted, as spreadsheets read it.
std::string Field(const std::string& AText) {
  if (AText.find_first_of(";\"\r\n") == std::string::npos) return AText;
  std::string quoted = "\"";
  for (char c : AText) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string RowLine(const R& ARow) {
  std::string line;
  for (std::size_t i = 0; i < Columns.size(); ++i) {
    if (i > 0) line += Separator;
    line += Field(Columns[i].Text(ARow));
  }
  return line;
}

}  // namespace

std::string OverviewHeader() {
  std::string header;
  for (std::size_t i = 0; i < Columns.size(); ++i) {
    if (i > 0) header += Separator;
    header += Columns[i].Header;
  }
  return header;
}

std::string OverviewCsv(const std::vector<TOverviewRow>& ARows) {
  std::string bytes(ByteOrderMark);
  bytes += OverviewHeader();
  bytes += LineEnd;
  for (const TOverviewRow& row : ARows) {
    bytes += RowLine(row);
    bytes += LineEnd;
  }
  return bytes;
}

bool WriteOverviewCsv(const std::string& AFileName, const std::vector<TOverviewRow>& ARows) {
  return ReplaceFileAtomically(AFileName, OverviewCsv(ARows));
}

}  // namespace kometora
