/*
 * Writes and reads back the detail file of one search test: a BOM, tagged header lines for kind,
 * sheet code, date, time and total, then the symbol table and the click list, each line split by
 * ";" and ending in CR LF. DetailText builds the text from a sheet and a record. ParseDetail
 * splits every line with SplitFields and passes it to a TDetailReader, which dispatches on the
 * first field and fills one TDetail. A click can only name a symbol already read, so symbols must
 * come before clicks.
 */
#include "assessment/UDetailFile.h"

#include <ctime>

#include "protocol/UHistory.h"
#include "platform/ULocalTime.h"
#include "base/UNumberText.h"

namespace kometora {

namespace {

const std::string LineEnd = "\r\n";
const std::string Utf8Bom = "\xEF\xBB\xBF";

// The first field of each line.
constexpr std::string_view KindTag = "Test";
constexpr std::string_view CodeTag = "Bogen";
constexpr std::string_view DateTag = "Datum";
constexpr std::string_view TimeTag = "Uhrzeit";
constexpr std::string_view TotalTag = "Gesamtzeit (ms)";
constexpr std::string_view SymbolTag = "Symbol";
constexpr std::string_view ClickTag = "Klick";
const std::string SymbolHeader = "Symbol;Nr;Art;x;y";
const std::string ClickHeader = "Klick;Nr;Zeit (ms);x;y;Treffer;Ziel";

// One tagged value line, e.g. Line(TotalTag, "5230") gives "Gesamtzeit (ms);5230" plus CR LF.
std::string Line(std::string_view ATag, const std::string& AValue) {
  return std::string(ATag) + ";" + AValue + LineEnd;
}

std::string SymbolLine(std::size_t AIndex, const TSymbol& ASymbol) {
  return std::string(SymbolTag) + ";" + std::to_string(AIndex) + ";" +
         std::string(SymbolKindName(ASymbol.Kind)) + ";" + std::to_string(ASymbol.X) + ";" +
         std::to_string(ASymbol.Y) + LineEnd;
}

// A click without a symbol gets an empty last field, so the line ends in ";" before CR LF; that
// empty field is what ReadClick requires of a misclick.
std::string ClickLine(std::size_t ANumber, const TClick& AClick) {
  return std::string(ClickTag) + ";" + std::to_string(ANumber) + ";" +
         std::to_string(AClick.TimeMs) + ";" + std::to_string(AClick.X) + ";" +
         std::to_string(AClick.Y) + ";" + std::string(ClickHitName(AClick.Hit)) + ";" +
         (AClick.Symbol ? std::to_string(*AClick.Symbol) : std::string()) + LineEnd;
}

// ---- reading ----------------------------------------------------------------

// A whole number as the program writes it; the reader's own value marks
// a text that is none (no field of ours holds it).
constexpr std::int32_t NotANumber = INT32_MIN;

std::optional<std::int32_t> Whole(const std::string& AText) {
  const std::int32_t value = StrToIntDef(AText, NotANumber);
  if (value == NotANumber) return std::nullopt;
  return value;
}

// The moment of a local date and time read back (the system's rules for
// summer time decide the hour that occurs twice).
std::chrono::system_clock::time_point MomentOf(const TDateTime& AWhen) {
  std::tm local{};
  local.tm_year = AWhen.Year - 1900;
  local.tm_mon = AWhen.Month - 1;
  local.tm_mday = AWhen.Day;
  local.tm_hour = AWhen.Hour;
  local.tm_min = AWhen.Minute;
  local.tm_sec = AWhen.Second;
  // With -1, mktime decides for itself whether summer time applies, instead of being told.
  local.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

struct TDetailReader {
  TDetail Detail;
  bool KindSeen = false;
  std::string Date, Time;

  // The header line "Symbol;Nr;Art;x;y" also has five fields, but "Nr" is not a number, so it is
  // dropped here.
  void ReadSymbol(const std::vector<std::string>& F) {
    if (F.size() != 5) return;
    const auto number = Whole(F[1]), x = Whole(F[3]), y = Whole(F[4]);
    const auto kind = SymbolKindOf(F[2]);
    if (!number || !kind || !x || !y) return;
    // A symbol is kept only when its number equals the count read so far, so numbers must run 0,
    // 1, 2 in order. If number 3 is missing, the line numbered 4 meets a count of 3 and is
    // dropped, and so is every later symbol.
    if (static_cast<std::size_t>(*number) != Detail.Sheet.Symbols.size()) return;
    Detail.Sheet.Symbols.push_back({*kind, *x, *y});
  }

  // A hit must name a target of the sheet read so far, a misclick none.
  void ReadClick(const std::vector<std::string>& F) {
    // The header line has seven fields too, but fails on "Zeit (ms)". The click number in F[1] is
    // never checked.
    if (F.size() != 7) return;
    const auto time = Whole(F[2]), x = Whole(F[3]), y = Whole(F[4]);
    const auto hit = ClickHitOf(F[5]);
    const auto target = Whole(F[6]);
    if (!time || !x || !y || !hit) return;
    const auto& symbols = Detail.Sheet.Symbols;
    const bool onTarget = target && *target >= 0 &&
                          static_cast<std::size_t>(*target) < symbols.size() &&
                          IsTarget(symbols[*target]);
    // A misclick needs an empty target field. Any other hit must name a target among the symbols
    // read so far; "7" with five symbols read drops the line.
    if (*hit == TClickHit::chMisclick ? !F[6].empty() : !onTarget) return;
    std::optional<std::size_t> symbol;
    if (onTarget) symbol = static_cast<std::size_t>(*target);
    Detail.Record.Clicks.push_back({*time, *x, *y, *hit, symbol});
  }

  void ReadLine(const std::vector<std::string>& F) {
    // Lines with fewer than two fields are skipped, and so are unknown tags. A repeated tag
    // overwrites the earlier value.
    if (F.size() < 2) return;
    const std::string& tag = F[0];
    if (tag == KindTag) ReadKind(F[1]);
    else if (tag == CodeTag) {
      if (const auto code = ParseSheetCode(F[1])) Detail.Record.Code = *code;
    } else if (tag == DateTag) Date = F[1];
    else if (tag == TimeTag) Time = F[1];
    else if (tag == TotalTag) Detail.Record.TotalMs = Whole(F[1]);
    else if (tag == SymbolTag) ReadSymbol(F);
    else if (tag == ClickTag) ReadClick(F);
  }

  void ReadKind(const std::string& AName) {
    if (const auto kind = TestKindOf(AName)) {
      Detail.Record.Kind = *kind;
      KindSeen = true;
    }
  }
};

}  // namespace

std::string SymbolLines(const TSheet& ASheet) {
  std::string text = SymbolHeader + LineEnd;
  // Symbols are numbered from 0, the index that ReadSymbol checks and that clicks refer to.
  for (std::size_t i = 0; i < ASheet.Symbols.size(); ++i) text += SymbolLine(i, ASheet.Symbols[i]);
  return text;
}

std::string DetailText(const TSheet& ASheet, const TCancelRecord& ARecord) {
  std::string text = Utf8Bom + Line(KindTag, std::string(TestKindName(ARecord.Kind))) +
                     Line(CodeTag, FormatSheetCode(ARecord.Code)) +
                     Line(DateTag, FormatLocalTime(ARecord.Started, "%d.%m.%Y")) +
                     Line(TimeTag, FormatLocalTime(ARecord.Started, "%H:%M:%S")) +
                     Line(TotalTag, ARecord.TotalMs ? std::to_string(*ARecord.TotalMs) : "");
  text += SymbolLines(ASheet) + ClickHeader + LineEnd;
  // Clicks are numbered from 1; the reader ignores these numbers.
  for (std::size_t i = 0; i < ARecord.Clicks.size(); ++i) text += ClickLine(i + 1, ARecord.Clicks[i]);
  return text;
}

std::optional<TDetail> ParseDetail(const std::vector<std::string>& ALines) {
  TDetailReader reader;
  for (const std::string& line : ALines) reader.ReadLine(SplitFields(line));
  // Without a recognised kind or at least one kept symbol there is no detail. A date or time that
  // does not parse only leaves Started at its default.
  if (!reader.KindSeen || reader.Detail.Sheet.Symbols.empty()) return std::nullopt;
  TDateTime when;
  if (ParseWhen(reader.Date, reader.Time, when)) reader.Detail.Record.Started = MomentOf(when);
  return reader.Detail;
}

}  // namespace kometora
