// The sheets of the first and the latest screen test, read back from their
// detail files, so that the course can set them side by side. Paper tests
// are left out: their clicks are the therapist's, not the patient's search.
// The files are read apart from the choice, so that a course shown for one
// period after another reads each of them once.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "searchtest/UDetailFile.h"
#include "searchtest/USummaryFile.h"

namespace kometora {

struct TFirstAndLatest {
  std::optional<TDetail> First;
  std::optional<TDetail> Latest;  // empty when there was only one screen test
};

// Detail files read back, by their name in the player's detail folder; a
// file that could not be read is not among them.
using TDetailsByName = std::map<std::string, TDetail>;

// The detail names of the first and the latest screen test among ATests
// (any order; discarded ones left out): none, one, or the two in that order.
std::vector<std::string> FirstAndLatestNames(const std::vector<TSummaryRow>& ATests);
// The detail files ANames from the player's detail folder in ATestFolder
// ("…/Suchtests/").
TDetailsByName ReadDetails(const std::string& ATestFolder, const std::string& APlayer,
                           const std::vector<std::string>& ANames);
// The sheets of the first and the latest screen test among ATests, from
// ADetails; a detail that is not there leaves its side empty.
TFirstAndLatest FirstAndLatestSheets(const TDetailsByName& ADetails,
                                     const std::vector<TSummaryRow>& ATests);

}  // namespace kometora
