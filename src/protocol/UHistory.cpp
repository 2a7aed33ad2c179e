#include "protocol/UHistory.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

#include "platform/UFileUtil.h"
#include "base/UNumberText.h"
#include "protocol/UProtocol.h"

namespace kometora {

namespace {

constexpr TRgb White = 0xFFFFFF;
constexpr TRgb TitleColor = 0x282828;
constexpr TRgb EmptyColor = 0x808080;
constexpr TRgb GridColor = 0xE1E1E1;
constexpr TRgb AxisTextColor = 0x6E6E6E;
constexpr TRgb AbortedBarColor = 0xD8D8D8;
constexpr TRgb ValueColor = 0x323232;
constexpr TRgb DateColor = 0x5A5A5A;
// Least space between two date labels, pixels at 96 dpi: half of what the
// thinning aims for, so that labels never read as one.
constexpr float MinLabelGap = 5;

std::string_view Trim(std::string_view AText) {
  // Blanks and control characters, as the protocol's readers have always
  // treated them.
  while (!AText.empty() && static_cast<unsigned char>(AText.front()) <= ' ') AText.remove_prefix(1);
  while (!AText.empty() && static_cast<unsigned char>(AText.back()) <= ' ') AText.remove_suffix(1);
  return AText;
}

// Byte offset of the character ACharacter (counted from 0) of a UTF-8 text,
// or the text's size when it has fewer characters.
std::size_t CharacterOffset(std::string_view AText, std::size_t ACharacter) {
  std::size_t pos = 0;
  for (std::size_t seen = 0; pos < AText.size(); ++pos) {
    if ((static_cast<unsigned char>(AText[pos]) & 0xC0) == 0x80) continue;
    if (seen++ == ACharacter) return pos;
  }
  return AText.size();
}

// Characters AStart..AStart+ACount-1 (counted from 1), as far as present;
// a separator of several bytes still counts as one character.
int Part(std::string_view AText, std::size_t AStart, std::size_t ACount) {
  // In the usual date or time, all ASCII, a character is a byte.
  const bool ascii = std::none_of(AText.begin(), AText.end(),
                                  [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  if (ascii) return StrToIntDef(AText.substr(std::min(AStart - 1, AText.size()), ACount), 0);
  const std::size_t from = CharacterOffset(AText, AStart - 1);
  const std::size_t to = CharacterOffset(AText, AStart - 1 + ACount);
  return StrToIntDef(AText.substr(from, to - from), 0);
}

// The program writes ";"; a spreadsheet that saved the file again may have
// used "," or a tab instead.
char FieldSeparator(std::string_view ALine) {
  if (ALine.find(';') != std::string_view::npos) return ';';
  if (ALine.find('\t') != std::string_view::npos) return '\t';
  return ',';
}

// The fields of a line that a spreadsheet wrapped in double quotes,
// doubling quotes inside.
std::vector<std::string> SplitQuoted(std::string_view ALine, char ASeparator) {
  std::vector<std::string> fields(1);
  bool quoted = false, atStart = true;
  for (std::size_t i = 0; i < ALine.size(); ++i) {
    const char c = ALine[i];
    if (quoted && c == '"' && i + 1 < ALine.size() && ALine[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"' && (quoted || atStart)) {
      quoted = !quoted;
    } else if (c == ASeparator && !quoted) {
      fields.emplace_back();
      atStart = true;
      continue;
    } else {
      fields.back() += c;
    }
    atStart = false;
  }
  return fields;
}

// Cuts lines into their fields, one line at a time. The program's own lines
// hold no quotes: their fields are views into the line, and reading a whole
// protocol makes no text of its own.
class TFieldCutter {
 public:
  // Valid until the next call, and as long as ALine. Past AUpTo fields the
  // rest of the line is left whole, as one more field.
  const std::vector<std::string_view>& Cut(
      std::string_view ALine, std::size_t AUpTo = std::numeric_limits<std::size_t>::max()) {
    const char separator = FieldSeparator(ALine);
    FFields.clear();
    if (ALine.find('"') != std::string_view::npos) {
      FUnquoted = SplitQuoted(ALine, separator);
      FFields.assign(FUnquoted.begin(), FUnquoted.end());
      return FFields;
    }
    // A plain loop: a search per field costs more than the short fields.
    std::size_t start = 0;
    for (std::size_t i = 0; i < ALine.size(); ++i) {
      if (ALine[i] != separator) continue;
      FFields.push_back(ALine.substr(start, i - start));
      start = i + 1;
      if (FFields.size() == AUpTo) break;
    }
    FFields.push_back(ALine.substr(start));
    return FFields;
  }

 private:
  std::vector<std::string_view> FFields;
  std::vector<std::string> FUnquoted;
};

int FullYear(std::string_view ADate, int AYear) {
  const std::size_t at = CharacterOffset(ADate, 6);  // the seventh character
  const auto digit = [&](std::size_t i) { return std::isdigit(static_cast<unsigned char>(ADate[i])); };
  if (at + 2 != ADate.size() || !digit(at) || !digit(at + 1)) return AYear;
  return AYear + (AYear < 30 ? 2000 : 1900);
}

bool IsLeapYear(int AYear) {
  return (AYear % 4 == 0 && AYear % 100 != 0) || AYear % 400 == 0;
}

int DaysInMonth(int AYear, int AMonth) {
  static constexpr int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return AMonth == 2 && IsLeapYear(AYear) ? 29 : Days[AMonth - 1];
}

std::string TwoDigits(int AValue) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%.2d", AValue);
  return buffer;
}

int Half(int AValue) { return AValue / 2; }

// Hands each line of a UTF-8 text to AOnLine (a leading byte order mark
// skipped; CR LF, LF or CR end a line).
template <class TOnLine>
void ForEachTextLine(std::string_view AText, TOnLine&& AOnLine) {
  if (AText.rfind("\xEF\xBB\xBF", 0) == 0) AText.remove_prefix(3);
  std::size_t start = 0;
  while (start < AText.size()) {
    // A plain search: find_first_of asks memchr once per character.
    const auto at = std::find_if(AText.begin() + static_cast<std::ptrdiff_t>(start), AText.end(),
                                 [](char c) { return c == '\r' || c == '\n'; });
    const std::size_t end =
        at == AText.end() ? std::string_view::npos : static_cast<std::size_t>(at - AText.begin());
    if (end == std::string_view::npos) {
      AOnLine(AText.substr(start));
      return;
    }
    AOnLine(AText.substr(start, end - start));
    start = end + (AText.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
}

}  // namespace

void AppendTextLines(std::vector<std::string>& AList, std::string_view AText) {
  ForEachTextLine(AText, [&](std::string_view ALine) { AList.emplace_back(ALine); });
}

std::string FormatDayMonth(const TDateTime& AWhen) {
  return TwoDigits(AWhen.Day) + "." + TwoDigits(AWhen.Month) + ".";
}

std::string FormatDate(const TDateTime& AWhen) {
  char year[16];
  std::snprintf(year, sizeof year, "%.4d", AWhen.Year);
  return FormatDayMonth(AWhen) + year;
}

void AppendFileLines(std::vector<std::string>& AList,
                     const std::string& AFileName) {
  if (const auto bytes = ReadWholeFile(AFileName)) AppendTextLines(AList, *bytes);
}

bool ParseWhen(std::string_view ADate, std::string_view ATime, TDateTime& AWhen) {
  const int day = Part(ADate, 1, 2);
  const int month = Part(ADate, 4, 2);
  const int year = FullYear(ADate, Part(ADate, 7, 4));
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month))
    return false;
  int hour = Part(ATime, 1, 2);
  int minute = Part(ATime, 4, 2);
  int second = Part(ATime, 7, 2);
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
      second > 59)
    hour = minute = second = 0;
  AWhen = TDateTime{year, month, day, hour, minute, second};
  return true;
}

namespace {

// A line is read when it holds the columns up to the explosions; a
// spreadsheet may have dropped the ones after.
constexpr std::size_t ColumnsRead = ColumnIndex(TProtocolColumn::pcExploded) + 1;
// The columns a run is read from; the ones after are not cut apart.
constexpr std::size_t ColumnsParsed = ColumnIndex(TProtocolColumn::pcTempo) + 1;

using TFields = std::vector<std::string_view>;

std::string_view Cell(const TFields& AFields, TProtocolColumn AColumn) {
  return AFields[ColumnIndex(AColumn)];
}

std::int32_t CellInt(const TFields& AFields, TProtocolColumn AColumn) {
  return StrToIntDef(Trim(Cell(AFields, AColumn)), 0);
}

// A count in a column that a spreadsheet may have dropped; a percentage
// cell keeps its number ("100 %").
std::optional<std::int32_t> OptionalCell(const TFields& AFields, TProtocolColumn AColumn) {
  if (AFields.size() <= ColumnIndex(AColumn)) return std::nullopt;
  std::string_view text = Trim(Cell(AFields, AColumn));
  if (!text.empty() && text.back() == '%') text = Trim(text.substr(0, text.size() - 1));
  constexpr std::int32_t NotANumber = std::numeric_limits<std::int32_t>::min();
  const std::int32_t value = StrToIntDef(text, NotANumber);
  if (value == NotANumber) return std::nullopt;
  return value;
}

// The run of one protocol line; nothing for a line too short or without a
// valid date.
std::optional<TRunRec> ParseRun(std::string_view ALine, TFieldCutter& ACutter) {
  using C = TProtocolColumn;
  const TFields& f = ACutter.Cut(ALine, ColumnsParsed);
  if (f.size() < ColumnsRead) return std::nullopt;
  TRunRec run;
  if (!ParseWhen(Cell(f, C::pcDate), Cell(f, C::pcTime), run.When)) return std::nullopt;
  run.Right = Cell(f, C::pcSide).find(RightSideWord) != std::string_view::npos;
  run.PlayedSec = CellInt(f, C::pcPlayedSec);
  run.Completed = Cell(f, C::pcEnd).rfind(CompletedStem, 0) == 0;
  run.Score = CellInt(f, C::pcScore);
  run.Exploded = CellInt(f, C::pcExploded);
  run.Passed = OptionalCell(f, C::pcPassed);
  run.TempoPercent = OptionalCell(f, C::pcTempo);
  return run;
}

// Hands AOnLine each line of a file written like the protocol, then each
// line of its pending file that the file does not hold yet.
template <class TOnLine>
void ForEachLineWithPending(const std::string& AFile, const std::string& APendingFile,
                            TOnLine&& AOnLine) {
  const std::string protocol = ReadWholeFile(AFile).value_or("");
  ForEachTextLine(protocol, AOnLine);
  if (const auto pending = ReadWholeFile(APendingFile))
    ForEachTextLine(UnmergedPendingText(protocol, *pending), AOnLine);
}

}  // namespace

std::vector<TRunRec> ParseRuns(const std::vector<std::string>& ALines) {
  std::vector<TRunRec> runs;
  TFieldCutter cutter;
  for (const std::string& line : ALines)
    if (const std::optional<TRunRec> run = ParseRun(line, cutter)) runs.push_back(*run);
  return runs;
}

// Pending lines that a crash left in the protocol too are read once, as
// the next write will merge them.
std::vector<std::string> LinesWithPending(const std::string& AFile) {
  return LinesWithPending(AFile, PendingFile(AFile));
}

std::vector<std::string> LinesWithPending(const std::string& AFile,
                                          const std::string& APendingFile) {
  std::vector<std::string> lines;
  ForEachLineWithPending(AFile, APendingFile,
                         [&](std::string_view ALine) { lines.emplace_back(ALine); });
  return lines;
}

std::vector<std::string> SplitFields(const std::string& ALine) {
  TFieldCutter cutter;
  const std::vector<std::string_view>& fields = cutter.Cut(ALine);
  return {fields.begin(), fields.end()};
}

std::vector<TRunRec> ReadRunsFile(const std::string& AProtocolFile) {
  return ReadRunsFile(AProtocolFile, PendingFile(AProtocolFile));
}

// As LinesWithPending, without a text made for each line.
std::vector<TRunRec> ReadRunsFile(const std::string& AProtocolFile,
                                  const std::string& APendingFile) {
  std::vector<TRunRec> runs;
  TFieldCutter cutter;
  ForEachLineWithPending(AProtocolFile, APendingFile, [&](std::string_view ALine) {
    if (const std::optional<TRunRec> run = ParseRun(ALine, cutter)) runs.push_back(*run);
  });
  return runs;
}

std::vector<TRunRec> ReadRuns(const std::string& APlayer) {
  return ReadRunsFile(ProtocolFile(APlayer));
}

std::string SummaryText(const std::vector<TRunRec>& ARuns) {
  if (ARuns.empty()) return NoRunsText;
  std::int64_t completed = 0;
  std::int64_t seconds = 0;  // 64 bits: many long runs must not overflow
  for (const TRunRec& run : ARuns) {
    completed += run.Completed ? 1 : 0;
    seconds += run.PlayedSec;
  }
  const TRunRec& last = ARuns.back();
  std::ostringstream out;
  out << ARuns.size() << " Durchgänge, davon " << completed
      << " vollständig, zusammen " << seconds / 60 << " min.   Zuletzt: "
      << FormatDate(last.When) << ", " << last.Score << " Punkte, "
      << last.Exploded << "-mal explodiert";
  return out.str();
}

std::int32_t NiceStep(std::int32_t AMax) {
  if (AMax <= 10) return 2;
  if (AMax <= 25) return 5;
  if (AMax <= 50) return 10;
  if (AMax <= 250) return 50;
  if (AMax <= 1000) return 200;
  if (AMax <= 2500) return 500;
  if (AMax <= 5000) return 1000;
  return 2000;
}

namespace {

struct TPlot {
  float Left, Top, Right, Baseline, Width, Height;
  std::int64_t AxisMax;  // value units
};

std::int32_t ValueOf(const TRunRec& ARun, bool AUseExploded) {
  return AUseExploded ? ARun.Exploded : ARun.Score;
}

void DrawGrid(TChartCanvas& C, const TPlot& P, std::int64_t AStep, float s) {
  const int halfX = Half(C.TextHeight("X"));
  for (std::int64_t v = 0; v <= P.AxisMax; v += AStep) {
    const float y = P.Baseline - P.Height * static_cast<float>(v) /
                                     static_cast<float>(P.AxisMax);
    C.SetColor(GridColor);
    C.Line(RoundEvenChecked(P.Left), RoundEvenChecked(y), RoundEvenChecked(P.Right), RoundEvenChecked(y));
    const std::string text = std::to_string(v);
    C.SetColor(AxisTextColor);
    C.TextOut(RoundEvenChecked(P.Left - C.TextWidth(text) - 6 * s),
              RoundEvenChecked(y) - halfX, text);
  }
}

void DrawBar(TChartCanvas& C, const TPlot& P, const TRunRec& ARun,
             std::int32_t AValue, float ACx, float ABarWidth, TRgb AColor) {
  const float y = P.Baseline - P.Height * static_cast<float>(AValue) /
                                   static_cast<float>(P.AxisMax);
  C.SetColor(ARun.Completed ? AColor : AbortedBarColor);
  C.FillRect(RoundEvenChecked(ACx - ABarWidth / 2), RoundEvenChecked(y),
             RoundEvenChecked(ACx + ABarWidth / 2), RoundEvenChecked(P.Baseline));
}

// Where a run's date label lies when centred at AX, in the current font.
struct TLabelSpan {
  int Left, Right;
};

TLabelSpan DateLabelSpan(TChartCanvas& C, const TRunRec& ARun, int AX) {
  const int width = C.TextWidth(FormatDayMonth(ARun.When));
  const int left = AX - Half(width);
  return {left, left + width};
}

// The start date of a run under its bar and, below it, its side.
void DrawRunLabel(TChartCanvas& C, const TPlot& P, const TRunRec& ARun, int AX,
                  float s) {
  C.SetColor(DateColor);
  const std::string date = FormatDayMonth(ARun.When);
  const int y = RoundEvenChecked(P.Baseline + 4 * s);
  C.TextOut(AX - Half(C.TextWidth(date)), y, date);
  const std::string side = ARun.Right ? "R" : "L";
  C.TextOut(AX - Half(C.TextWidth(side)), y + C.TextHeight("Xg"), side);
}

}  // namespace

void DrawChart(TChartCanvas& ACanvas, const TRect& ARect,
               const std::string& ATitle, const std::vector<TRunRec>& ARuns,
               bool AUseExploded, TRgb ABarColor, double AScale) {
  TChartCanvas& C = ACanvas;
  const float s = static_cast<float>(AScale);
  C.SetColor(White);
  C.FillRect(ARect.Left, ARect.Top, ARect.Right, ARect.Bottom);

  C.SetFont({"Segoe UI", true, RoundEvenChecked(15 * AScale)});
  C.SetColor(TitleColor);
  C.TextOut(ARect.Left + RoundEvenChecked(12 * AScale), ARect.Top + RoundEvenChecked(8 * AScale),
            ATitle);
  const int th = C.TextHeight("Xg");
  C.SetFont({"Segoe UI", false, RoundEvenChecked(12 * AScale)});

  const std::size_t count = ARuns.size();
  const std::size_t first = count > ChartRunCount ? count - ChartRunCount : 0;
  const int n = static_cast<int>(count - first);
  if (n == 0) {
    C.SetColor(EmptyColor);
    C.TextOut(ARect.Left + Half(ARect.Width() - C.TextWidth(NoRunsText)),
              ARect.Top + Half(ARect.Height()), NoRunsText);
    return;
  }

  std::int32_t vmax = 1;
  for (std::size_t i = first; i < count; ++i)
    vmax = std::max(vmax, ValueOf(ARuns[i], AUseExploded));
  const std::int64_t step = NiceStep(vmax);
  TPlot P{};
  P.AxisMax = (vmax + step - 1) / step * step;

  const int hXg = C.TextHeight("Xg");
  P.Left = static_cast<float>(ARect.Left + C.TextWidth("00000")) + 20 * s;
  P.Top = static_cast<float>(ARect.Top + th) + 26 * s;
  P.Right = static_cast<float>(ARect.Right) - 18 * s;
  P.Baseline = static_cast<float>(ARect.Bottom - 2 * hXg) - 14 * s;
  P.Width = std::max(P.Right - P.Left, 10.0f);
  P.Height = std::max(P.Baseline - P.Top, 10.0f);
  DrawGrid(C, P, step, s);

  const float perRun = P.Width / static_cast<float>(n);
  const float barWidth = std::min(50 * s, perRun * 0.6f);
  const float slots = std::max(
      P.Width / (static_cast<float>(C.TextWidth("00.00.")) + 10 * s), 1.0f);
  const int labelEvery =
      std::max(1, static_cast<int>(std::ceil(static_cast<float>(n) / slots)));
  const bool showValues = perRun > static_cast<float>(C.TextWidth("0000") + 2);
  const auto centre = [&P, n](int AJ) {
    return P.Left + P.Width * (static_cast<float>(AJ) + 0.5f) / static_cast<float>(n);
  };
  const TLabelSpan last = DateLabelSpan(C, ARuns.back(), RoundEvenChecked(centre(n - 1)));

  for (int j = 0; j < n; ++j) {
    const TRunRec& run = ARuns[first + j];
    const std::int32_t v = ValueOf(run, AUseExploded);
    const float cx = centre(j);
    DrawBar(C, P, run, v, cx, barWidth, ABarColor);
    const int x = RoundEvenChecked(cx);
    if (showValues) {
      const float y = P.Baseline - P.Height * static_cast<float>(v) /
                                       static_cast<float>(P.AxisMax);
      const std::string text = std::to_string(v);
      C.SetColor(ValueColor);
      C.TextOut(x - Half(C.TextWidth(text)),
                RoundEvenChecked(y) - C.TextHeight("X") - RoundEvenChecked(2 * AScale), text);
    }
    // The last run is always labelled; a thinned label too close to it
    // would run into it and is left out.
    const bool thinned = j % labelEvery == 0 && j != n - 1;
    if (j == n - 1 ||
        (thinned && DateLabelSpan(C, run, x).Right + MinLabelGap * s <=
                        static_cast<float>(last.Left)))
      DrawRunLabel(C, P, run, x, s);
  }
}

void DrawHistoryPage(TChartCanvas& ACanvas, int ADpi, int APageWidth,
                     int APageHeight, const std::string& APlayer,
                     const std::vector<TRunRec>& ARuns, const std::string& AInfo,
                     const std::string& APrintedAt) {
  TChartCanvas& C = ACanvas;
  const double s = ADpi / 96.0;
  const int m = RoundEvenChecked(ADpi * 0.6);  // six tenths of an inch
  C.SetColor(0x000000);
  C.SetFont({"Segoe UI", true, RoundEvenChecked(20 * s)});
  C.TextOut(m, m, "Kometora - Verlauf für " + APlayer);
  int y = m + C.TextHeight("Xg");
  C.SetFont({"Segoe UI", false, RoundEvenChecked(12 * s)});
  C.TextOut(m, y, "Gedruckt am " + APrintedAt + " Uhr");
  y += C.TextHeight("Xg");
  C.TextOut(m, y, AInfo);
  const int top = y + C.TextHeight("Xg") + RoundEvenChecked(10 * s);
  const int chartHeight = Half(APageHeight - m - top);
  DrawChart(C, {m, top, APageWidth - m, top + chartHeight}, ScoreChartTitle,
            ARuns, false, ScoreBarColor, s);
  DrawChart(C, {m, top + chartHeight, APageWidth - m, top + 2 * chartHeight},
            ExplodedChartTitle, ARuns, true, ExplodedBarColor, s);
}

}  // namespace kometora
