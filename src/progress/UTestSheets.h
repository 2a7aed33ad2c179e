// The sheets of the first and the latest screen test, read back from their
// detail files, so that the course can set them side by side. Paper tests
// are left out: their clicks are the therapist's, not the patient's search.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "assessment/UDetailFile.h"
#include "assessment/USummaryFile.h"

namespace kometora {

struct TFirstAndLatest {
  std::optional<TDetail> First;
  std::optional<TDetail> Latest;  // empty when there was only one screen test
};

// The screen tests among ATests (any order; discarded ones left out) read from the player's detail
// folder in ATestFolder ("…/Suchtests/"); a detail file that cannot be read
// leaves its side empty.
TFirstAndLatest FirstAndLatestSheets(const std::string& ATestFolder, const std::string& APlayer,
                                     const std::vector<TSummaryRow>& ATests);

}  // namespace kometora
