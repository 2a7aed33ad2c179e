// A player's history read back from the protocol: the runs, the summary line
// and the two bar charts, drawn on any TChartCanvas.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/UChartCanvas.h"

namespace kometora {

// A local date and time as read from a protocol line.
struct TDateTime {
  int Year = 0;
  int Month = 0;
  int Day = 0;
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  bool operator==(const TDateTime&) const = default;
};

// "dd.mm.yyyy" and "dd.mm.".
std::string FormatDate(const TDateTime& AWhen);
std::string FormatDayMonth(const TDateTime& AWhen);

struct TRunRec {
  TDateTime When;
  bool Right = false;
  std::int32_t PlayedSec = 0;
  bool Completed = false;
  std::int32_t Score = 0;
  std::int32_t Exploded = 0;
  // Empty where a spreadsheet dropped the columns after the explosions.
  std::optional<std::int32_t> Passed;        // asteroids avoided
  std::optional<std::int32_t> TempoPercent;  // "100 %" read as 100
};

inline constexpr TRgb ScoreBarColor = 0x3080C0;
inline constexpr TRgb ExplodedBarColor = 0xD83030;
inline constexpr const char* ScoreChartTitle =
    "Punkte je Durchgang (blass = abgebrochen)";
inline constexpr const char* ExplodedChartTitle =
    "Explosionen je Durchgang - weniger ist besser";
inline constexpr const char* NoRunsText = "Noch keine Durchgänge protokolliert.";

// Appends the lines of a UTF-8 text file (byte order mark skipped; CR LF, LF
// or CR end a line). A missing or unreadable file leaves AList as it was.
void AppendFileLines(std::vector<std::string>& AList,
                     const std::string& AFileName);
// The same from the text itself.
void AppendTextLines(std::vector<std::string>& AList, std::string_view AText);

// The lines of a file written like the protocol, followed by those of its
// pending file that the file does not hold yet.
std::vector<std::string> LinesWithPending(const std::string& AFile);
// The same with the pending file's name already known.
std::vector<std::string> LinesWithPending(const std::string& AFile,
                                          const std::string& APendingFile);
// The fields of such a line: separated by ";" (or "," or a tab in a line
// without ";", as a spreadsheet saves it), double quotes removed.
std::vector<std::string> SplitFields(const std::string& ALine);

// Day, month, year from ADate and hour, minute, second from ATime at fixed
// character positions; fails without a valid calendar date; an invalid time
// of day gives midnight. A date of 8 characters has a two-digit year
// (30..99: 19xx, 00..29: 20xx), missing seconds count as 0.
bool ParseWhen(std::string_view ADate, std::string_view ATime, TDateTime& AWhen);

// The runs of the protocol lines, in order; lines that are too short or
// carry no valid date are skipped. Fields are separated by ";", or by "," or
// a tab in a line without ";" (as a spreadsheet saves it), and may be
// wrapped in double quotes.
std::vector<TRunRec> ParseRuns(const std::vector<std::string>& ALines);
// The runs of ProtocolFile(APlayer) followed by those of its pending file.
std::vector<TRunRec> ReadRuns(const std::string& APlayer);
// The same for an explicit protocol file.
std::vector<TRunRec> ReadRunsFile(const std::string& AProtocolFile);
// The same with the pending file's name already known.
std::vector<TRunRec> ReadRunsFile(const std::string& AProtocolFile,
                                  const std::string& APendingFile);

// The one-line summary of all runs.
std::string SummaryText(const std::vector<TRunRec>& ARuns);

// Step of the value axis for the largest value AMax.
std::int32_t NiceStep(std::int32_t AMax);

// The runs a chart shows: the last 30.
inline constexpr int ChartRunCount = 30;

// One bar chart of the last 30 runs into ARect, scaled by AScale (pixels
// per inch / 96).
void DrawChart(TChartCanvas& ACanvas, const TRect& ARect,
               const std::string& ATitle, const std::vector<TRunRec>& ARuns,
               bool AUseExploded, TRgb ABarColor, double AScale);

// The printed page: heading, print time (as "dd.mm.yyyy, hh:nn"), the
// summary line AInfo and both charts, scaled to the device's ADpi. APageWidth
// and APageHeight are the printable area in device pixels.
void DrawHistoryPage(TChartCanvas& ACanvas, int ADpi, int APageWidth,
                     int APageHeight, const std::string& APlayer,
                     const std::vector<TRunRec>& ARuns, const std::string& AInfo,
                     const std::string& APrintedAt);

}  // namespace kometora
