/*
 * Picks the first and the latest screen test by date and looks up their detail files. ReadDetails
 * does the file reading and FirstAndLatestSheets does the lookup, as separate steps. Both go
 * through FirstAndLatestNames, so the names read and the names looked up come from the same
 * choice.
 */
#include "progress/UTestSheets.h"

#include "searchtest/USearchTestStore.h"
#include "records/UCalendar.h"

namespace kometora {

namespace {

// Only screen tests that are not discarded and have a detail name; any other test has no sheet to
// show.
std::vector<TSummaryRow> ScreenTestsByDate(const std::vector<TSummaryRow>& ATests) {
  std::vector<TSummaryRow> screen;
  for (const TSummaryRow& test : ATests)
    if (test.Kind == TTestKind::tkScreen && !test.Discarded && !test.DetailName.empty())
      screen.push_back(test);
  SortByWhen(screen);
  return screen;
}

std::optional<TDetail> Find(const TDetailsByName& ADetails, const std::string& AName) {
  const auto found = ADetails.find(AName);
  if (found == ADetails.end()) return std::nullopt;
  return found->second;
}

}  // namespace

std::vector<std::string> FirstAndLatestNames(const std::vector<TSummaryRow>& ATests) {
  const std::vector<TSummaryRow> screen = ScreenTestsByDate(ATests);
  std::vector<std::string> names;
  if (!screen.empty()) names.push_back(screen.front().DetailName);
  // With a single screen test only one name is returned, so Latest stays empty.
  if (screen.size() >= 2) names.push_back(screen.back().DetailName);
  return names;
}

TDetailsByName ReadDetails(const std::string& ATestFolder, const std::string& APlayer,
                           const std::vector<std::string>& ANames) {
  const std::string folder = DetailFolder(ATestFolder, APlayer);
  TDetailsByName details;
  for (const std::string& name : ANames)
    if (!details.contains(name))
      if (std::optional<TDetail> detail = ReadDetailFile(folder + name))
        details.emplace(name, std::move(*detail));
  return details;
}

TFirstAndLatest FirstAndLatestSheets(const TDetailsByName& ADetails,
                                     const std::vector<TSummaryRow>& ATests) {
  const std::vector<std::string> names = FirstAndLatestNames(ATests);
  TFirstAndLatest sheets;
  // A name missing from ADetails, e.g. because its file could not be read, leaves that side empty.
  if (!names.empty()) sheets.First = Find(ADetails, names.front());
  if (names.size() >= 2) sheets.Latest = Find(ADetails, names.back());
  return sheets;
}

}  // namespace kometora
