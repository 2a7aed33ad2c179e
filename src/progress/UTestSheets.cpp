#include "progress/UTestSheets.h"

#include "assessment/UAssessmentStore.h"
#include "records/UCalendar.h"

namespace kometora {

namespace {

std::vector<TSummaryRow> ScreenTestsByDate(const std::vector<TSummaryRow>& ATests) {
  std::vector<TSummaryRow> screen;
  for (const TSummaryRow& test : ATests)
    if (test.Kind == TTestKind::tkScreen && !test.Discarded && !test.DetailName.empty())
      screen.push_back(test);
  SortByWhen(screen);
  return screen;
}

}  // namespace

TFirstAndLatest FirstAndLatestSheets(const std::string& ATestFolder, const std::string& APlayer,
                                     const std::vector<TSummaryRow>& ATests) {
  const std::vector<TSummaryRow> screen = ScreenTestsByDate(ATests);
  if (screen.empty()) return {};
  const std::string folder = DetailFolder(ATestFolder, APlayer);
  TFirstAndLatest sheets;
  sheets.First = ReadDetailFile(folder + screen.front().DetailName);
  if (screen.size() >= 2) sheets.Latest = ReadDetailFile(folder + screen.back().DetailName);
  return sheets;
}

}  // namespace kometora
