/*
 * Writes a search test's detail file and reads one back. The text is a UTF-8 byte-order mark
 * followed by semicolon-separated lines, each ending in CRLF: kind, code, date, time and total
 * time, then a symbol list and a click list, each under its own header row. ReadDetail passes each
 * line's fields to TDetailReader, which keeps only the first refusal together with its line
 * number. FileRefusal then requires that the kind and code were seen and that the symbols read are
 * the stored code's sheet. A click can only name a symbol that was read before it, so the symbol
 * lines must come first.
 */
#include "searchtest/UDetailFile.h"

#include <algorithm>
#include <ctime>

#include "records/UDateTime.h"
#include "records/UFields.h"
#include "base/UNumberText.h"

namespace kometora {

namespace {

const std::string LineEnd = "\r\n";
// Put only at the front of DetailText's whole text; SymbolLines leaves it out.
const std::string Utf8Bom = "\xEF\xBB\xBF";

// The first field of each line.
constexpr std::string_view KindTag = "Test";
constexpr std::string_view CodeTag = "Bogen";
constexpr std::string_view DateTag = "Datum";
constexpr std::string_view TimeTag = "Uhrzeit";
constexpr std::string_view TotalTag = "Gesamtzeit (ms)";
constexpr std::string_view SymbolTag = "Symbol";
constexpr std::string_view ClickTag = "Klick";
// The second field of each header row is HeaderNumber, which the reader uses to recognise the row
// and skip it.
const std::string SymbolHeader = "Symbol;Nr;Art;x;y";
const std::string ClickHeader = "Klick;Nr;Zeit (ms);x;y;Treffer;Ziel";

std::string Line(std::string_view ATag, const std::string& AValue) {
  return std::string(ATag) + ";" + AValue + LineEnd;
}

// Symbols are numbered from 0, and a click line's last field names its target by that number.
std::string SymbolLine(std::size_t AIndex, const TSymbol& ASymbol) {
  return std::string(SymbolTag) + ";" + std::to_string(AIndex) + ";" +
         std::string(SymbolKindName(ASymbol.Kind)) + ";" + std::to_string(ASymbol.X) + ";" +
         std::to_string(ASymbol.Y) + LineEnd;
}

// Clicks are numbered from 1. The target field is empty when the click has no symbol, and the
// reader demands this for misclicks.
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

// StrToIntDef returns the default for a text it cannot parse, so a field holding exactly INT32_MIN
// also reads as no number.
std::optional<std::int32_t> Whole(const std::string& AText) {
  const std::int32_t value = StrToIntDef(AText, NotANumber);
  if (value == NotANumber) return std::nullopt;
  return value;
}

// The second field of a header line ("Symbol;Nr;…", "Klick;Nr;…").
constexpr std::string_view HeaderNumber = "Nr";

struct TDetailReader {
  TDetail Detail;
  bool KindSeen = false;
  bool CodeSeen = false;
  std::string Date, Time;
  std::string Refusal;  // the first reason found
  std::size_t LineNumber = 0;

  void Refuse(const std::string& AWhy) {
    if (Refusal.empty()) Refusal = "Zeile " + std::to_string(LineNumber) + ": " + AWhy;
  }

  // Symbols stand in their order, each line whole: a gap or a damaged line
  // would shift every later symbol's name.
  void ReadSymbol(const std::vector<std::string>& F) {
    // ReadLine has already dropped lines with fewer than two fields, so F[1] exists here.
    if (F[1] == HeaderNumber) return;
    const std::optional<TSymbol> symbol = SymbolOf(F);
    if (!symbol) return Refuse("Symbol unlesbar oder nicht in der Reihenfolge.");
    Detail.Sheet.Symbols.push_back(*symbol);
  }

  // The symbol of the next number.
  std::optional<TSymbol> SymbolOf(const std::vector<std::string>& F) const {
    if (F.size() != 5) return std::nullopt;
    const auto number = Whole(F[1]), x = Whole(F[3]), y = Whole(F[4]);
    const auto kind = SymbolKindOf(F[2]);
    // With three symbols already read, the next line must carry number 3. A negative number
    // becomes a huge size_t and fails the comparison.
    if (!number || static_cast<std::size_t>(*number) != Detail.Sheet.Symbols.size() || !kind ||
        !x || !y)
      return std::nullopt;
    return TSymbol{*kind, *x, *y};
  }

  // The click of the next number; a hit names a target, a misclick none.
  std::optional<TClick> ClickOf(const std::vector<std::string>& F) const {
    if (F.size() != 7) return std::nullopt;
    const auto number = Whole(F[1]), time = Whole(F[2]), x = Whole(F[3]), y = Whole(F[4]);
    const auto hit = ClickHitOf(F[5]);
    // With four clicks already read, the next line must carry number 5.
    if (!number || static_cast<std::size_t>(*number) != Detail.Record.Clicks.size() + 1 || !time ||
        !x || !y || !hit)
      return std::nullopt;
    TClick click{*time, *x, *y, *hit, std::nullopt};
    // A misclick with any text in its target field is refused rather than ignored.
    if (*hit == TClickHit::chMisclick) return F[6].empty() ? std::optional(click) : std::nullopt;
    click.Symbol = NamedTarget(F[6]);
    return click.Symbol ? std::optional(click) : std::nullopt;
  }

  // The target a hit names: a comet among the symbols read so far.
  std::optional<std::size_t> NamedTarget(const std::string& AField) const {
    const auto target = Whole(AField);
    const std::vector<TSymbol>& symbols = Detail.Sheet.Symbols;
    // The sign is checked before the cast, so -1 cannot wrap around into a valid index.
    if (!target || *target < 0 || static_cast<std::size_t>(*target) >= symbols.size() ||
        !IsTarget(symbols[*target]))
      return std::nullopt;
    return static_cast<std::size_t>(*target);
  }

  void ReadClick(const std::vector<std::string>& F) {
    if (F[1] == HeaderNumber) return;
    const std::optional<TClick> click = ClickOf(F);
    if (!click) return Refuse("Klick unlesbar oder nicht in der Reihenfolge.");
    // Only a hit is checked against its target's position; a misclick has no position to match.
    if (click->Symbol && !WithinReach(Detail.Sheet.Symbols[*click->Symbol], click->X, click->Y))
      return Refuse("Klick liegt nicht bei seinem Ziel.");
    Detail.Record.Clicks.push_back(*click);
  }

  void ReadCode(const std::string& AText) {
    const auto code = ParseSheetCode(AText);
    if (!code) return Refuse("Bogencode ungültig.");
    Detail.Record.Code = *code;
    CodeSeen = true;
  }

  void ReadLine(const std::vector<std::string>& F) {
    // Counts every line, including short and unknown ones, from 1, so refusals cite the line as it
    // appears in the file.
    ++LineNumber;
    if (F.size() < 2) return;
    const std::string& tag = F[0];
    // Lines with unknown tags are ignored, and a repeated tag overwrites the earlier value. An
    // empty total reads as no total, which matches how an absent total is written.
    if (tag == KindTag) ReadKind(F[1]);
    else if (tag == CodeTag) ReadCode(F[1]);
    else if (tag == DateTag) Date = F[1];
    else if (tag == TimeTag) Time = F[1];
    else if (tag == TotalTag) Detail.Record.TotalMs = Whole(F[1]);
    else if (tag == SymbolTag) ReadSymbol(F);
    else if (tag == ClickTag) ReadClick(F);
  }

  void ReadKind(const std::string& AName) {
    // An unknown kind name is ignored rather than refused, so it later surfaces as "Die Testart
    // fehlt".
    if (const auto kind = TestKindOf(AName)) {
      Detail.Record.Kind = *kind;
      KindSeen = true;
    }
  }
};

// Why the symbols read are not the sheet of the stored code; empty when they are.
std::string SheetRefusal(const TDetail& ADetail) {
  const std::vector<TSymbol>& read = ADetail.Sheet.Symbols;
  // Called only once CodeSeen holds; .value() throws std::bad_optional_access if SheetOf gives no
  // sheet for the code.
  const std::vector<TSymbol> sheet = SheetOf(ADetail.Record.Code).value().Symbols;
  if (read == sheet) return {};
  // A list that matches the start of the sheet is reported as cut short, for example after 40 of
  // 64 symbols.
  if (read.size() < sheet.size() && std::equal(read.begin(), read.end(), sheet.begin()))
    return "Die Symbolliste bricht nach " + std::to_string(read.size()) + " von " +
           std::to_string(sheet.size()) + " Symbolen ab.";
  return "Die Symbole sind nicht die des Bogens " + FormatSheetCode(ADetail.Record.Code) + ".";
}

// The file-wide reason to refuse what the lines gave; empty when there is none.
std::string FileRefusal(const TDetailReader& AReader) {
  if (!AReader.Refusal.empty()) return AReader.Refusal;
  // With neither a kind nor any symbols, the text is taken not to be a detail file at all.
  if (!AReader.KindSeen && AReader.Detail.Sheet.Symbols.empty())
    return "Keine Detaildatei eines Suchtests.";
  if (!AReader.KindSeen) return "Die Testart fehlt.";
  if (!AReader.CodeSeen) return "Der Bogencode fehlt.";
  return SheetRefusal(AReader.Detail);
}

}  // namespace

std::string SymbolLines(const TSheet& ASheet) {
  std::string text = SymbolHeader + LineEnd;
  for (std::size_t i = 0; i < ASheet.Symbols.size(); ++i) text += SymbolLine(i, ASheet.Symbols[i]);
  return text;
}

std::string DetailText(const TSheet& ASheet, const TSearchRecord& ARecord) {
  std::string text = Utf8Bom + Line(KindTag, std::string(TestKindName(ARecord.Kind))) +
                     Line(CodeTag, FormatSheetCode(ARecord.Code)) +
                     Line(DateTag, StoredDate(ARecord.Started)) +
                     Line(TimeTag, StoredTime(ARecord.Started)) +
                     Line(TotalTag, ARecord.TotalMs ? std::to_string(*ARecord.TotalMs) : "");
  text += SymbolLines(ASheet) + ClickHeader + LineEnd;
  for (std::size_t i = 0; i < ARecord.Clicks.size(); ++i) text += ClickLine(i + 1, ARecord.Clicks[i]);
  return text;
}

TDetailRead ReadDetail(const std::vector<std::string>& ALines) {
  TDetailReader reader;
  for (const std::string& line : ALines) reader.ReadLine(SplitFields(line));
  // Refusals are checked in a fixed order: a line refusal first, then a missing kind, a missing
  // code, and finally a wrong sheet.
  std::string refusal = FileRefusal(reader);
  if (!refusal.empty()) return {std::nullopt, std::move(refusal)};
  TDateTime when;
  // A date or time that does not parse leaves Started unset without refusing the file.
  if (ParseWhen(reader.Date, reader.Time, when)) reader.Detail.Record.Started = MomentOf(when);
  return {std::move(reader.Detail), {}};
}

std::optional<TDetail> ParseDetail(const std::vector<std::string>& ALines) {
  // Drops the refusal reason, so a caller can only tell that reading failed.
  return ReadDetail(ALines).Detail;
}

}  // namespace kometora
