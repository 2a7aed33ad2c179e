/*
 * Builds the overview's CSV from one table of columns, each pairing a German header with a
 * function that turns a row into its shown text. The header and every row line walk the same
 * table, so their fields always match in count and order. The file is the byte order mark, the
 * header, then one line per row, each ended by CR LF, and it replaces its target atomically.
 */
#include "progress/UOverviewExport.h"

#include <array>
#include <string_view>

#include "platform/UFileUtil.h"
#include "searchtest/UMeasureTable.h"
#include "base/UNumberText.h"

namespace kometora {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view LineEnd = "\r\n";
constexpr char Separator = ';';

const std::string NoValue(NoValueText);

template <typename T>
std::string CountText(const std::optional<T>& AValue) {
  // A count is written in plain decimal digits; an empty figure gives the no-value mark.
  return AValue ? std::to_string(*AValue) : NoValue;
}

std::string DateText(const std::optional<TDateTime>& AValue) {
  return AValue ? FormatDate(*AValue) : NoValue;
}

using R = TOverviewRow;

struct TOverviewColumn {
  const char* Header;
  std::string (*Text)(const R&);
};

// The window's columns are these, in this order (UOverviewModel.cpp).
constexpr std::array<TOverviewColumn, OverviewColumnCount> Columns = {{
    {"Name",                                [](const R& A) { return A.Name; }},
    {"Seite",                               [](const R& A) { return SideText(A.RightNeglect); }},
    {"Letztes Training",                    [](const R& A) { return DateText(A.LastTraining); }},
    {"Minuten 7 Tage",                      [](const R& A) { return CountText(A.MinutesLast7); }},
    {"Minuten 28 Tage",                     [](const R& A) { return CountText(A.MinutesLast28); }},
    {"Durchgänge",                          [](const R& A) { return CountText(A.Runs); }},
    {"Letzter Suchtest",                    [](const R& A) { return DateText(A.LastTest); }},
    {"Gefunden",                            [](const R& A) { return CountText(A.LastFound); }},
    {"CoC horizontal",                      [](const R& A) { return CocText(A.LastCoc); }},
    {"CoC-Änderung Bildschirm (+ = besser)", [](const R& A) { return CocChangeText(A.ScreenChange); }},
    {"CoC-Änderung Papier (+ = besser)",    [](const R& A) { return CocChangeText(A.PaperChange); }},
}};

// A name holding the separator or a quote is quoted, as spreadsheets read it.
std::string Field(const std::string& AText) {
  // Only text holding the separator, a quote or a line end is quoted, with each inner quote
  // doubled: a"b;c becomes "a""b;c".
  if (AText.find_first_of(";\"\r\n") == std::string::npos) return AText;
  std::string quoted = "\"";
  for (char c : AText) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string RowLine(const R& ARow) {
  std::string line;
  for (std::size_t i = 0; i < Columns.size(); ++i) {
    // The separator goes before every field but the first, so 11 columns give 10 separators.
    if (i > 0) line += Separator;
    line += Field(Columns[i].Text(ARow));
  }
  return line;
}

}  // namespace

std::string SideText(const std::optional<bool>& ARightNeglect) {
  if (!ARightNeglect) return NoValue;
  return *ARightNeglect ? "rechts" : "links";
}

std::string OverviewHeader() {
  std::string header;
  for (std::size_t i = 0; i < Columns.size(); ++i) {
    if (i > 0) header += Separator;
    // Headers are not passed through Field; none of them holds a separator or a quote.
    header += Columns[i].Header;
  }
  return header;
}

std::string OverviewCsv(const std::vector<TOverviewRow>& ARows) {
  // An empty row list still gives the mark, the header and one line end.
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
