#include "UHistory.h"

namespace kometora {

std::string FormatDate(const TDateTime&) { return {}; }
std::string FormatDayMonth(const TDateTime&) { return {}; }
void AppendFileLines(std::vector<std::string>&, const std::string&) {}
bool ParseWhen(const std::string&, const std::string&, TDateTime&) { return false; }
std::vector<TRunRec> ParseRuns(const std::vector<std::string>&) { return {}; }
std::vector<TRunRec> ReadRuns(const std::string&) { return {}; }
std::vector<TRunRec> ReadRunsFile(const std::string&) { return {}; }
std::string SummaryText(const std::vector<TRunRec>&) { return {}; }
std::int32_t NiceStep(std::int32_t) { return 2; }
void DrawChart(TChartCanvas&, const TRect&, const std::string&,
               const std::vector<TRunRec>&, bool, TRgb, double) {}
int RoundEven(double) { return 0; }

}  // namespace kometora
